#!/usr/bin/env bash
# Times gathering an address file through the file worker (BM_GatherAddressFile: the in-memory OS, the
# buffered reader, the seen-address set, one record per new address) against
#   awk '!seen[tolower($0)]++'
# on the same files in the same run, and prints, per file size, both times and their ratio.
# Usage: bench/awk_compare.sh   (builds the release preset first)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target solvane_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark writes the files it generates into $SOLVANE_BENCH_FILES, so awk reads the same bytes.
SOLVANE_BENCH_FILES="$work" build/release/bench/solvane_bench \
  --benchmark_filter='^BM_GatherAddressFile/' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json"

# The median real time, in milliseconds, of each size: "<lines> <ms>".
awk '
  /"name": "BM_GatherAddressFile\/[0-9]+_median"/ {
    match($0, /\/[0-9]+_/); lines = substr($0, RSTART + 1, RLENGTH - 2); want = 1; next
  }
  want && /"real_time":/ { gsub(/[^0-9.e+-]/, "", $2); time = $2 + 0; next }
  want && /"time_unit":/ {
    unit = $2; gsub(/[",]/, "", unit)
    scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1
    printf "%s %.1f\n", lines, time * scale; want = 0
  }
' "$work/bench.json" >"$work/solvane.txt"

# The best of three awk runs, in milliseconds.
awk_ms() {
  local best="" start end ms run
  for run in 1 2 3; do
    start=$(date +%s%N)
    awk '!seen[tolower($0)]++' "$1" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [[ -z $best || $ms -lt $best ]]; then best=$ms; fi
  done
  echo "$best"
}

printf "%10s %14s %10s %8s   (%s)\n" lines "file worker ms" "awk ms" ratio "$(readlink -f "$(command -v awk)")"
while read -r lines solvane_ms; do
  awk_time=$(awk_ms "$work/addresses_$lines.txt")
  awk -v l="$lines" -v s="$solvane_ms" -v a="$awk_time" \
    'BEGIN { printf "%10d %14.1f %10d %8.2f\n", l, s, a, (a > 0 ? s / a : 0) }'
done <"$work/solvane.txt"
