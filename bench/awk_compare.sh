#!/usr/bin/env bash
# Times awk '!seen[tolower($0)]++', the shell's way of dropping duplicate addresses, on the address
# files that a run of solvane_bench wrote (SOLVANE_BENCH_FILES), and awk -F, '!seen[tolower($1)]++' on
# its data files, so BM_GatherAddressFile, BM_GatherDataFile and awk are measured on the same bytes in
# the same run. Prints one tab-separated line per file: "awk <lines> <best ms of 3>" and
# "awk-data <rows> <best ms of 3>".
#   bench/awk_compare.sh FOLDER
set -euo pipefail

folder=${1:?usage: bench/awk_compare.sh FOLDER}

# best_ms FILE AWK-ARGUMENTS...
best_ms() {
  local best="" start end us file=$1
  shift
  for _ in 1 2 3; do
    start=$(date +%s%N)
    awk "$@" "$file" >/dev/null
    end=$(date +%s%N)
    us=$(( (end - start) / 1000 ))
    if [[ -z $best || $us -lt $best ]]; then best=$us; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

shopt -s nullglob
for file in "$folder"/addresses_*.txt; do
  lines=${file##*/addresses_}
  printf 'awk\t%s\t%s\n' "${lines%.txt}" "$(best_ms "$file" '!seen[tolower($0)]++')"
done
for file in "$folder"/people_*.csv; do
  rows=${file##*/people_}
  printf 'awk-data\t%s\t%s\n' "${rows%.csv}" "$(best_ms "$file" -F, '!seen[tolower($1)]++')"
done
