#!/usr/bin/env bash
# solvane on inputs large in one direction, each a whole process measured with /usr/bin/time: a 100 MB
# text body with macros sent into the Outbox to 20 people (peak memory over the body's size; the goal is
# at most about 4), a 100 MB subject holding a macro to the same 20 (its time and peak memory), and
# preview of a data file whose header has 100,000 columns (its time). Prints tab-separated lines:
#   large-body <copies> <body bytes> <seconds> <max RSS kB>
#   large-subject <copies> <subject bytes> <seconds> <max RSS kB>
#   wide-header <columns> <file bytes> <seconds> <max RSS kB>
#   bench/large_input.sh path/to/solvane
set -euo pipefail

usage="usage: bench/large_input.sh path/to/solvane"
solvane=$(realpath "${1:?$usage}")
python=/usr/bin/python3
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-large.XXXXXX")
trap 'rm -rf "$work"' EXIT
copies=20
mebibytes=100
columns=100000

for n in $(seq 1 "$copies"); do echo "person$n@example.com"; done >"$work/people.txt"

# Writes the messages and the data file: line by line as a mail program writes them, lines of 76.
"$python" - "$work" "$mebibytes" "$columns" <<'PYTHON'
import sys
work, size, columns = sys.argv[1], int(sys.argv[2]) * 1000 * 1000, int(sys.argv[3])
line = "Dear <%RECIPIENT_EMAIL_ADDRESS%>, here is the line that repeats, with some more text.\r\n"
head = "From: Tessa Marsh <tessa@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
with open(f"{work}/body.eml", "w", newline="") as out:
    out.write(head + "Subject: A long letter for <%RECIPIENT_EMAIL_ADDRESS%>\r\n\r\n")
    out.write(line * (size // len(line)))
words = "many words of a subject "
with open(f"{work}/subject.eml", "w", newline="") as out:
    out.write(head + "Subject: For <%RECIPIENT_EMAIL_ADDRESS%>, " + words * (size // len(words)) + "\r\n\r\nHello.\r\n")
with open(f"{work}/wide.csv", "w", newline="") as out:
    out.write("Email," + ",".join(f"Column {n}" for n in range(1, columns)) + "\r\n")
    out.write("ann@example.com," + ",".join("v" for _ in range(1, columns)) + "\r\n")
with open(f"{work}/short.eml", "w", newline="") as out:
    out.write(head + "Subject: For <%COLUMN_1%>\r\n\r\nHello <%COLUMN_99999%>.\r\n")
PYTHON

# Runs solvane with the arguments given and prints "<seconds>\t<max RSS kB>".
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$solvane" "$@" >/dev/null 2>"$work/run.log" \
    || { cat "$work/run.log" >&2; exit 1; }
  tail -n 1 "$work/time" | tr ' ' '\t'
}

echo "large_input: a ${mebibytes} MB body to $copies people into the Outbox" >&2
figures=$(measure send "$work/body.eml" --to-file "$work/people.txt" --store "$work/store" --data-dir "$work/data" --yes)
rm -rf "$work/store" "$work/data"
printf 'large-body\t%s\t%s\t%s\n' "$copies" "$(stat -c %s "$work/body.eml")" "$figures"

echo "large_input: a ${mebibytes} MB subject to $copies people into the Outbox" >&2
figures=$(measure send "$work/subject.eml" --to-file "$work/people.txt" --store "$work/store" --data-dir "$work/data" --yes)
rm -rf "$work/store" "$work/data"
printf 'large-subject\t%s\t%s\t%s\n' "$copies" "$(stat -c %s "$work/subject.eml")" "$figures"

echo "large_input: preview of a data file with $columns columns" >&2
figures=$(measure preview "$work/short.eml" --data "$work/wide.csv" -n 1)
printf 'wide-header\t%s\t%s\t%s\n' "$columns" "$(stat -c %s "$work/wide.csv")" "$figures"
