#!/usr/bin/env bash
# solvane next to the bare operations it is made of, in the same run: COUNT recipients into the Outbox
# next to COUNT bare file writes of the same message, and COUNT recipients over SMTP to a loopback
# server next to COUNT bare curl submissions over one connection to the same server. Prints, for each
# pair, the messages per second of solvane and of the bare operation.
#   bench/cli_compare.sh path/to/solvane [COUNT]
set -euo pipefail

solvane=$(realpath "${1:?usage: bench/cli_compare.sh path/to/solvane [COUNT]}")
count=${2:-10000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
python=/usr/bin/python3  # Debian's, which sees python3-aiosmtpd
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

cat >"$work/message.eml" <<'MESSAGE'
From: Tessa Marsh <tessa@example.org>
Subject: Spring offer for <%RECIPIENT_FIRST_NAME%>
Content-Type: text/plain; charset=utf-8

Dear <%RECIPIENT_FULL_NAME%>,

your spring offer is ready; we will send it to <%RECIPIENT_EMAIL_ADDRESS%>.

Kind regards,
Tessa
MESSAGE
"$python" -c "import sys
for n in range(int(sys.argv[1])): print(f'person{n}@example.com')" "$count" >"$work/addresses.txt"

send() {
  "$solvane" send "$work/message.eml" --to-file "$work/addresses.txt" --data-dir "$work/data" --yes "$@" \
    >/dev/null 2>"$work/send.log" || { cat "$work/send.log" >&2; exit 1; }
}

# Into the Outbox, then the same number of bare writes of one of the delivered files.
start=$(now)
send --store "$work/outbox-store"
end=$(now)
outbox_rate=$(per_second "$count" "$start" "$end")
sample=$(find "$work/outbox-store/Outbox" -name '*.eml' -print -quit)
mkdir "$work/bare"
bare_seconds=$("$python" - "$sample" "$work/bare" "$count" <<'PYTHON'
import os, sys, time
data = open(sys.argv[1], "rb").read()
folder, count = sys.argv[2], int(sys.argv[3])
start = time.monotonic()
for n in range(count):
    fd = os.open(os.path.join(folder, "%06d.eml" % n), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    os.write(fd, data)
    os.close(fd)
print(time.monotonic() - start)
PYTHON
)
bare_write_rate=$(awk -v n="$count" -v s="$bare_seconds" 'BEGIN { printf "%.0f", n / s }')

# Over SMTP to aiosmtpd on loopback (the tests' handler, which stores every message).
port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir "$work/inbox" "$work/bare-inbox"
PYTHONPATH="$root/tests/cli" "$python" -m aiosmtpd -n -l "127.0.0.1:$port" -c smtp_sink.Sink "$work/inbox" &
server=$!
for _ in $(seq 100); do
  if "$python" -c "import socket, sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])))" "$port" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
start=$(now)
send --store "$work/smtp-store" --smtp "smtp://127.0.0.1:$port"
end=$(now)
smtp_rate=$(per_second "$count" "$start" "$end")

# The bare submissions: one curl, one connection, the same message to each address in turn.
"$python" - "$port" "$sample" "$count" >"$work/curl.config" <<'PYTHON'
import sys
port, sample, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
groups = (f'url = "smtp://127.0.0.1:{port}"\nmail-from = "tessa@example.org"\n'
          f'mail-rcpt = "person{n}@example.com"\nupload-file = "{sample}"\nsilent' for n in range(count))
print("\nnext\n".join(groups))
PYTHON
start=$(now)
curl --config "$work/curl.config" >/dev/null
end=$(now)
curl_rate=$(per_second "$count" "$start" "$end")

# One line per pair: "<pair> <recipients> <solvane messages/s> <bare messages/s>".
echo "outbox $count $outbox_rate $bare_write_rate"
echo "smtp $count $smtp_rate $curl_rate"
