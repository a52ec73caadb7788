#!/usr/bin/env bash
# The peak memory (max RSS) of `solvane preview -n 3` of each data file that a run of solvane_bench
# wrote (SOLVANE_BENCH_FILES), beside the file's size: a data file's text is held once, so the goal is
# at most twice the file. Prints one tab-separated line per file: "preview-memory <rows> <bytes> <max RSS kB>".
#   bench/preview_memory.sh FOLDER path/to/solvane
set -euo pipefail

usage="usage: bench/preview_memory.sh FOLDER path/to/solvane"
folder=${1:?$usage}
solvane=$(realpath "${2:?$usage}")
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-preview.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/offer.eml" <<'MESSAGE'
From: Tessa Marsh <tessa@example.org>
Subject: An offer for <%RECIPIENT_FIRST_NAME%> of <%COMPANY%>
Content-Type: text/plain; charset=utf-8

Dear <%RECIPIENT_FULL_NAME%>,

your invoice of <%AMOUNT%> EUR is due on <%DUE%>.
MESSAGE

shopt -s nullglob
for file in "$folder"/people_*.csv; do
  rows=${file##*/people_}
  echo "preview_memory: solvane preview of $file" >&2
  /usr/bin/time -f %M -o "$work/rss" "$solvane" preview "$work/offer.eml" --data "$file" -n 3 \
    >/dev/null 2>"$work/preview.log" || { cat "$work/preview.log" >&2; exit 1; }
  printf 'preview-memory\t%s\t%s\t%s\n' "${rows%.csv}" "$(stat -c %s "$file")" "$(tail -n 1 "$work/rss")"
done
