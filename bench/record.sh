#!/usr/bin/env bash
# The performance record: runs solvane_bench once (JSON), awk on the address files that run wrote,
# solvane preview on its data files (bench/preview_memory.sh, their peak memory), solvane on inputs large
# in one direction (bench/large_input.sh: a 100 MB body and subject, a header of 100,000 columns), and solvane against the
# bare Outbox writes and bare curl (bench/cli_compare.sh, which also measures its peak memory), then prints
# one Markdown table of every figure next to what it is compared with in the same run, headed by the
# machine it ran on. bare_outbox_write is found beside solvane_bench.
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
echo "record: solvane preview of the same data files" >&2
"$here/preview_memory.sh" "$work/files" "$solvane" >>"$work/compare.txt"
echo "record: solvane on a large body, a large subject and a wide data file" >&2
"$here/large_input.sh" "$solvane" >>"$work/compare.txt"
echo "record: solvane against bare Outbox writes and bare curl" >&2
"$here/cli_compare.sh" "$solvane" "$(dirname "$bench")/bare_outbox_write" >>"$work/compare.txt"

machine="$(nproc) CPUs, $(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(date '+%Y-%m-%d')"

"$python" - "$work/bench.json" "$work/compare.txt" "$machine" <<'PYTHON'
import json, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
by_name = {run["name"]: run for run in runs}
# Tab-separated lines, each "<kind> <fields...>" (see awk_compare.sh and cli_compare.sh).
compare = {}
for line in open(sys.argv[2]):
    kind, *fields = line.rstrip("\n").split("\t")
    compare.setdefault(kind, []).append(fields)

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(run):
    return run["real_time"] * TO_MS[run["time_unit"]]

def time_text(value_ms):
    if value_ms < 1:
        return f"{value_ms * 1000:,.1f} µs"
    return f"{value_ms:,.1f} ms" if value_ms < 1000 else f"{value_ms / 1000:,.2f} s"

def size_text(nbytes):
    return f"{nbytes / 1e6:,.1f} MB" if nbytes >= 1e6 else f"{nbytes / 1e3:,.1f} kB" if nbytes >= 1e3 else f"{nbytes:,} B"

def count(text):
    return f"{int(text):,}"

rows = []
# Families with a row of their own below, and the runs shown as another's comparison; any other
# benchmark still gets its time, so the table never drops one.
compared = set()
SHOWN = ("BM_SeenAddressSet", "BM_GatherAddressFile", "BM_GatherDataFile", "BM_MacroTemplateColumns", "BM_ReplaceMacrosHtml100K", "BM_MacroTemplateHtml100K",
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

awk = {int(lines): float(best) for lines, best in compare.get("awk", [])}
for run in family("BM_GatherAddressFile"):
    lines = int(run["name"].split("/")[1])
    row(run["name"], f"{lines:,} lines, {int(run['records']):,} records", time_text(ms(run)),
        "awk '!seen[tolower($0)]++'", time_text(awk[lines]) if lines in awk else "—",
        ms(run) / awk[lines] if awk.get(lines) else None)

awk_data = {int(lines): float(best) for lines, best in compare.get("awk-data", [])}
for run in family("BM_GatherDataFile"):
    lines = int(run["name"].split("/")[1])
    row(run["name"], f"{lines:,}-row, 10-column data file, {int(run['records']):,} records", time_text(ms(run)),
        "awk -F, '!seen[tolower($1)]++'", time_text(awk_data[lines]) if lines in awk_data else "—",
        ms(run) / awk_data[lines] if awk_data.get(lines) else None)

for lines, nbytes, kb in compare.get("preview-memory", []):
    row("solvane preview", f"peak memory (max RSS), -n 3 of the {count(lines)}-row, 10-column data file",
        f"{int(kb) / 1024:.1f} MiB", "the file's size", f"{int(nbytes) / 1048576:.1f} MiB", int(kb) * 1024 / int(nbytes))

def seconds_text(text):
    return time_text(float(text) * 1000)

for copies, nbytes, seconds, kb in compare.get("large-body", []):
    row("solvane send (outbox)", f"peak memory (max RSS), a {size_text(int(nbytes))} plain body with macros to {count(copies)} people",
        f"{int(kb) / 1024:.1f} MiB", "the body's size", f"{int(nbytes) / 1048576:.1f} MiB", int(kb) * 1024 / int(nbytes))
    row("solvane send (outbox)", f"time, a {size_text(int(nbytes))} plain body with macros to {count(copies)} people",
        seconds_text(seconds))
for copies, nbytes, seconds, kb in compare.get("large-subject", []):
    row("solvane send (outbox)", f"time, a {size_text(int(nbytes))} subject with a macro to {count(copies)} people",
        seconds_text(seconds), "peak memory (max RSS)", f"{int(kb) / 1024:.1f} MiB")
for columns, nbytes, seconds, kb in compare.get("wide-header", []):
    row("solvane preview", f"time, -n 1 of a data file with {count(columns)} columns ({size_text(int(nbytes))})",
        seconds_text(seconds), "peak memory (max RSS)", f"{int(kb) / 1024:.1f} MiB")

five = by_name.get("BM_MacroTemplateColumns/0")
for run in family("BM_MacroTemplateColumns"):
    columns = int(run["name"].split("/")[1])
    if columns == 0:
        continue
    row(run["name"], f"10K-unit HTML body, 5 built-ins and {columns} column macros, copies per second",
        f"{run['items_per_second']:,.0f}/s", "the five built-ins alone" if five else "—",
        f"{five['items_per_second']:,.0f}/s" if five else "—",
        five["items_per_second"] / run["items_per_second"] if five else None)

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


WHERE = {"outbox": ("into the Outbox", "the same writes, bare (bare_outbox_write)"),
         "smtp": ("over SMTP to loopback", "bare curl, one connection")}
MESSAGE = {"plain": "plain message", "html": "HTML message with an inline PNG and a 1 MB PDF"}
for transport, message, copies, nbytes, solvane, bare, *reason in compare.get("send", []):
    what, against = WHERE[transport]
    what = f"{count(copies)} copies of the {MESSAGE[message]} ({size_text(int(nbytes))}) {what}, messages per second"
    if solvane == "refused":
        row(f"solvane send ({transport})", what, f"refused: {reason[0]}", f"{against}, on the message as given",
            f"{float(bare):,.0f}/s")
    else:
        row(f"solvane send ({transport})", what, f"{float(solvane):,.0f}/s", against, f"{float(bare):,.0f}/s",
            float(bare) / float(solvane))

for small, small_kb, large, large_kb in compare.get("memory", []):
    row("solvane send (outbox)", f"peak memory (max RSS), {count(large)} copies of the plain message",
        f"{int(large_kb) / 1024:.1f} MiB", f"{count(small)} copies", f"{int(small_kb) / 1024:.1f} MiB",
        int(large_kb) / int(small_kb))

print(f"Measured on {sys.argv[3]}. Ratio: solvane's time (or memory) over the comparison's; above 1 is slower.")
print()
print("| benchmark | what | solvane | compared with | its figure | ratio |")
print("|---|---|--:|---|--:|--:|")
for cells in rows:
    print("| " + " | ".join(cell.replace("|", "\\|") for cell in cells) + " |")
PYTHON
