#!/usr/bin/env bash
# The performance record: runs solvane_bench once (JSON), awk on the address files that run wrote, and
# solvane against bare file writes and bare curl, then prints one Markdown table of every figure next to
# what it is compared with in the same run, headed by the machine it ran on.
#   bench/record.sh path/to/solvane_bench path/to/solvane [solvane_bench options...]
set -euo pipefail

bench=$(realpath "${1:?usage: bench/record.sh path/to/solvane_bench path/to/solvane [options...]}")
solvane=$(realpath "${2:?usage: bench/record.sh path/to/solvane_bench path/to/solvane [options...]}")
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3  # Debian's; the table needs only its standard library
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-record.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "record: solvane_bench" >&2
mkdir "$work/files"
SOLVANE_BENCH_FILES="$work/files" "$bench" --benchmark_format=json "$@" >"$work/bench.json"
echo "record: awk on the same address files" >&2
"$here/awk_compare.sh" "$work/files" >"$work/compare.txt"
echo "record: solvane against bare file writes and bare curl" >&2
"$here/cli_compare.sh" "$solvane" >>"$work/compare.txt"

machine="$(nproc) CPUs, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date '+%Y-%m-%d')"

"$python" - "$work/bench.json" "$work/compare.txt" "$machine" <<'PYTHON'
import json, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
by_name = {run["name"]: run for run in runs}
compare = {}
for line in open(sys.argv[2]):
    kind, *values = line.split()
    compare.setdefault(kind, []).append([float(value) for value in values])

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(run):
    return run["real_time"] * TO_MS[run["time_unit"]]

def time_text(value_ms):
    if value_ms < 1:
        return f"{value_ms * 1000:,.1f} µs"
    return f"{value_ms:,.1f} ms" if value_ms < 1000 else f"{value_ms / 1000:,.2f} s"

def count(text):
    return f"{int(text):,}"

rows = []
# Families with a row of their own below, and the runs shown as another's comparison; any other
# benchmark still gets its time, so the table never drops one.
compared = set()
SHOWN = ("BM_SeenAddressSet", "BM_GatherAddressFile", "BM_ReplaceMacrosHtml100K", "BM_MacroTemplateHtml100K",
         "BM_PersonalizeItemHtml100K", "BM_ReplaceMacrosScaling", "BM_SendWindowTicks", "BM_SendWindowOverHeadlessUi")

def row(benchmark, what, figure, against="—", other="—", ratio=None):
    rows.append((benchmark, what, figure, against, other, "—" if ratio is None else f"{ratio:.2f}"))

def family(prefix):
    return [run for run in runs if run["name"].startswith(prefix + "/")]

for run in family("BM_SeenAddressSet"):
    _, addresses, buckets = run["name"].split("/")
    other = by_name.get(f"BM_UnorderedSet/{addresses}")
    compared.add(other["name"] if other else None)
    row(run["name"], f"{count(addresses)} addresses, {count(buckets)} buckets", time_text(ms(run)),
        "std::unordered_set", time_text(ms(other)) if other else "—", ms(run) / ms(other) if other else None)

awk = {int(lines): best for lines, best in compare.get("awk", [])}
for run in family("BM_GatherAddressFile"):
    lines = int(run["name"].split("/")[1])
    row(run["name"], f"{lines:,} lines, {int(run['records']):,} records", time_text(ms(run)),
        "awk '!seen[tolower($0)]++'", time_text(awk[lines]) if lines in awk else "—",
        ms(run) / awk[lines] if awk.get(lines) else None)

def copies(run):
    return f"{run['items_per_second']:,.0f}/s"

sequential = by_name.get("BM_ReplaceMacrosHtml100K")
if sequential:
    row(sequential["name"], "100K-unit HTML body, copies per second", copies(sequential))
if "BM_MacroTemplateHtml100K" in by_name:
    run = by_name["BM_MacroTemplateHtml100K"]
    row(run["name"], "100K-unit HTML body compiled once, copies per second", copies(run),
        "ReplaceMacros" if sequential else "—", copies(sequential) if sequential else "—",
        sequential["items_per_second"] / run["items_per_second"] if sequential else None)
if "BM_PersonalizeItemHtml100K" in by_name:
    run = by_name["BM_PersonalizeItemHtml100K"]
    row(run["name"], "100K-unit HTML body, copies per second", copies(run))

for run in family("BM_ReplaceMacrosScaling"):
    row(run["name"], f"{count(run['name'].split('/')[1])}-unit HTML body", time_text(ms(run)))
if "BM_ReplaceMacrosScaling_BigO" in by_name:
    fit = by_name["BM_ReplaceMacrosScaling_BigO"]
    rms = by_name["BM_ReplaceMacrosScaling_RMS"]["rms"]
    row("BM_ReplaceMacrosScaling", f"fitted O({fit['big_o']})",
        f"{fit['real_coefficient']:.2f} {fit['time_unit']} × N", "the fit's RMS error", f"{rms * 100:.0f} %")

for run in runs:
    name = run["name"].split("/")[0]
    if name not in ("BM_SendWindowTicks", "BM_SendWindowOverHeadlessUi"):
        continue
    row(name, "copies sent, messages per second", f"{run['messages_per_s']:,.0f}/s",
        "bare host calls", f"{run['bare_messages_per_s']:,.0f}/s", run["overhead_ratio"])
    row(name, "peak heap", f"{run['peak_heap_MiB']:.1f} MiB",
        "bare host calls", f"{run['bare_peak_heap_MiB']:.1f} MiB", run["peak_heap_MiB"] / run["bare_peak_heap_MiB"])

for run in runs:
    if run["run_type"] == "iteration" and run["name"].split("/")[0] not in SHOWN and run["name"] not in compared:
        row(run["name"], "time", time_text(ms(run)))

for kind, what, against in (("outbox", "into the Outbox", "bare file writes"),
                            ("smtp", "over SMTP to loopback", "bare curl, one connection")):
    for recipients, solvane, bare in compare.get(kind, []):
        row(f"solvane send ({kind})", f"{recipients:,.0f} recipients {what}, messages per second", f"{solvane:,.0f}/s",
            against, f"{bare:,.0f}/s", bare / solvane)

print(f"Measured on {sys.argv[3]}. Ratio: solvane's time (or memory) over the comparison's; above 1 is slower.")
print()
print("| benchmark | what | solvane | compared with | its figure | ratio |")
print("|---|---|--:|---|--:|--:|")
for cells in rows:
    print("| " + " | ".join(cell.replace("|", "\\|") for cell in cells) + " |")
PYTHON
