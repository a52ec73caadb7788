#!/usr/bin/env bash
# solvane next to the bare operations it is made of, in the same run, each timed as a whole process
# (start to exit), for two messages: a plain one, and an HTML one with an inline picture and a 1 MB PDF
# attachment (bench/make_html_message.py).
#   - COUNT copies into the Outbox, next to bare_outbox_write: the same bytes (one delivered copy) written
#     COUNT times with the Outbox's own system calls (an unnamed file linked into place, one syncfs at the
#     end). Goal: solvane within 1.3x of it.
#   - COUNT copies over SMTP to a loopback server that counts and discards them, next to one curl sending
#     the same delivered copy to each address in turn over one connection to the same server. Goal: solvane
#     within 1.2x of it.
#   - solvane's peak memory (max RSS) for 1,000 and for 100,000 copies of the plain message into the
#     Outbox. Goal: flat, the larger run needing about what the smaller one needs.
# The copies are deleted after each measurement, so the disk holds at most one run's copies at a time.
# The Outbox pairs are run twice each, in alternating order, and keep their better rates.
# A message that solvane refuses is reported as refused, with its reason, beside the bare figure for the
# message's own bytes.
#
# Prints one tab-separated line per figure:
#   send <outbox|smtp> <message> <copies> <bytes per copy> <solvane messages/s, or "refused"> <bare messages/s> [reason]
#   memory <copies> <max RSS kB> <copies> <max RSS kB>
#
#   bench/cli_compare.sh path/to/solvane path/to/bare_outbox_write [COUNT]
set -euo pipefail

usage="usage: bench/cli_compare.sh path/to/solvane path/to/bare_outbox_write [COUNT]"
solvane=$(realpath "${1:?$usage}")
bare_writer=$(realpath "${2:?$usage}")
count=${3:-10000}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3  # Debian's; the message and the server need only its standard library
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-bench.XXXXXX")
server=""

cleanup() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
per_second() { awk -v n="$1" -v s="$2" -v e="$3" 'BEGIN { printf "%.0f", n / (e - s) }'; }
say() { echo "cli_compare: $*" >&2; }
tab() { local IFS=$'\t'; echo "$*"; }

# Removes a run's files and flushes their removal, so that it is not paid for by the next run's flush.
discard() {
  rm -rf "$@"
  sync -f "$work"
}

addresses() {
  [[ -f "$work/addresses-$1.txt" ]] || seq 0 $(($1 - 1)) | sed 's/.*/person&@example.com/' >"$work/addresses-$1.txt"
  echo "$work/addresses-$1.txt"
}

cat >"$work/plain.eml" <<'MESSAGE'
From: Tessa Marsh <tessa@example.org>
Subject: Spring offer for <%RECIPIENT_FIRST_NAME%>
Content-Type: text/plain; charset=utf-8

Dear <%RECIPIENT_FULL_NAME%>,

your spring offer is ready; we will send it to <%RECIPIENT_EMAIL_ADDRESS%>.

Kind regards,
Tessa
MESSAGE
"$python" "$here/make_html_message.py" >"$work/html.eml"

# Sends MESSAGE to the first COPIES addresses, with the remaining options (the store, --smtp ...).
# Succeeds when every copy was sent; returns 2 when solvane refused the message as input, leaving its
# reason in $work/refusal; any other outcome ends the benchmark.
send() {
  local message=$1 copies=$2 status=0
  shift 2
  "$solvane" send "$message" --to-file "$(addresses "$copies")" --data-dir "$work/data" --yes "$@" \
    >/dev/null 2>"$work/send.log" || status=$?
  if [[ $status -eq 2 ]]; then
    sed -n "s|^solvane: error: $message: ||p" "$work/send.log" | tail -n 1 >"$work/refusal"
    [[ -s "$work/refusal" ]] || cat "$work/send.log" >"$work/refusal"
  elif [[ $status -ne 0 ]]; then
    cat "$work/send.log" >&2
    exit 1
  fi
  return "$status"
}

# The larger of two rates.
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }

# Into the Outbox, and bare_outbox_write with one delivered copy (or, when solvane refused the message,
# with the message itself), which the SMTP comparison then sends too. Each is run twice, in the order
# solvane, bare, bare, solvane, and keeps its better rate: writing gigabytes leaves the disk busy for the
# run after, which the order shares out evenly.
outbox() {
  local name=$1 rate=refused bare_rate=0 reason="" round
  for round in 1 2; do
    if ((round == 1)); then
      outbox_solvane "$name"
      outbox_bare "$name"
    else
      outbox_bare "$name"
      outbox_solvane "$name"
    fi
  done
  tab send outbox "$name" "$count" "$(stat -c %s "$work/$name.sample")" "$rate" "$bare_rate" "$reason"
}

# One run of solvane into the Outbox, for outbox(): sets rate (or reason) and the sample.
outbox_solvane() {
  local name=$1 start end status=0
  [[ $rate == refused && -n $reason ]] && return
  say "$count copies of the $name message into the Outbox"
  discard "$work/store"
  start=$(now)
  send "$work/$name.eml" "$count" --store "$work/store" || status=$?
  end=$(now)
  if [[ $status -eq 0 ]]; then
    rate=$(best "${rate/refused/0}" "$(per_second "$count" "$start" "$end")")
    cp "$(find "$work/store/Outbox" -name '*.eml' -print -quit)" "$work/$name.sample"
  else
    reason=$(<"$work/refusal")
    say "solvane refused the $name message: $reason"
    cp "$work/$name.eml" "$work/$name.sample"
  fi
  discard "$work/store"
}

# One run of bare_outbox_write, for outbox(): sets bare_rate.
outbox_bare() {
  local name=$1 start end
  say "$count bare writes of the same bytes"
  mkdir "$work/bare"
  start=$(now)
  "$bare_writer" "$work/$name.sample" "$work/bare" "$count"
  end=$(now)
  discard "$work/bare"
  bare_rate=$(best "$bare_rate" "$(per_second "$count" "$start" "$end")")
}

# The server's line for the connection that just ended: "<messages> <bytes>".
last_connection() {
  local lines=$1
  for _ in $(seq 100); do
    if [[ $(wc -l <"$work/sink.log") -gt $lines ]]; then
      tail -n 1 "$work/sink.log"
      return
    fi
    sleep 0.1
  done
  say "the SMTP server logged no end of the connection"
  exit 1
}

# Checks that the last connection carried every copy: one connection, COUNT messages.
check_delivered() {
  local messages bytes
  read -r messages bytes < <(last_connection "$1")
  if [[ $messages -ne $count ]]; then
    say "$2: the server got $messages messages on its last connection, not $count"
    exit 1
  fi
}

smtp() {
  local name=$1 rate=refused reason="" start end status=0 lines
  say "$count copies of the $name message over SMTP"
  lines=$(wc -l <"$work/sink.log")
  start=$(now)
  send "$work/$name.eml" "$count" --store "$work/store" --smtp "smtp://127.0.0.1:$port" || status=$?
  end=$(now)
  if [[ $status -eq 0 ]]; then
    rate=$(per_second "$count" "$start" "$end")
    check_delivered "$lines" solvane
  else
    reason=$(<"$work/refusal")
  fi
  discard "$work/store"

  say "$count bare curl submissions of the same bytes over one connection"
  "$python" - "$port" "$work/$name.sample" "$count" >"$work/curl.config" <<'PYTHON'
import sys
port, sample, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
groups = (f'url = "smtp://127.0.0.1:{port}"\nmail-from = "tessa@example.org"\n'
          f'mail-rcpt = "person{n}@example.com"\nupload-file = "{sample}"\nsilent' for n in range(count))
print("\nnext\n".join(groups))
PYTHON
  lines=$(wc -l <"$work/sink.log")
  start=$(now)
  curl --config "$work/curl.config" >/dev/null
  end=$(now)
  check_delivered "$lines" curl
  tab send smtp "$name" "$count" "$(stat -c %s "$work/$name.sample")" "$rate" \
    "$(per_second "$count" "$start" "$end")" "$reason"
}

outbox plain
outbox html

touch "$work/sink.log"
"$python" "$here/smtp_discard_sink.py" "$work/port" "$work/sink.log" &
server=$!
for _ in $(seq 100); do
  [[ -f "$work/port" ]] && break
  sleep 0.1
done
port=$(<"$work/port")
smtp plain
smtp html

# Peak memory: the same message into the Outbox, a hundred times as many copies.
memory=(memory)
for copies in 1000 100000; do
  say "peak memory of $copies copies into the Outbox"
  /usr/bin/time -f %M -o "$work/rss" "$solvane" send "$work/plain.eml" --to-file "$(addresses "$copies")" \
    --data-dir "$work/data" --store "$work/store" --yes >/dev/null 2>"$work/send.log" \
    || { cat "$work/send.log" >&2; exit 1; }
  memory+=("$copies" "$(tail -n 1 "$work/rss")")
  discard "$work/store"
done
tab "${memory[@]}"
