Through Debian's Exim on loopback, with a login over STARTTLS: a run cut short by --max, the same command
again (refused without a terminal), the run that goes on with its journal, and a wrong password, which
stops before anything is sent. Exim's Maildir is counted after each: nobody ever has two copies.

  $ exim=$(mktemp -d /tmp/solvane-exim.XXXXXX)
  $ url=$("$TESTDIR/exim_server.py" start "$exim")
  $ export SOLVANE_SMTP_PASSWORD=$(cat "$exim/password")
  $ printf 'Email,First name\nann@example.test,Ann\nbo@example.test,Bo\ncy@example.test,Cy\n' > people.csv
  $ cp "$SOLVANE_SOURCE_DIR/examples/spring-offer.eml" offer.eml
  $ run() { solvane send offer.eml --data people.csv --yes --data-dir data --smtp "$url" --smtp-user tessa --smtp-ca "$exim/ca.pem" "$@"; }
  $ run --max 2 > out.txt 2>&1; echo "exit $?"
  exit 1
  $ grep -c SUCCEEDED out.txt
  2
  $ "$TESTDIR/exim_server.py" copies "$exim"
  1 ann@example.test
  1 bo@example.test
  $ run 2>&1 | sed 's/ on .* (.*journal)/ on DAY (JOURNAL)/; s/--resume [^ ]*/--resume JOURNAL/'
  solvane: error: 2 people already got this message on DAY (JOURNAL); give --resume JOURNAL to send only to the other 1, or --send-again to send to everyone once more
  $ run --resume data/*.journal 2>&1 | grep '^SUCCEEDED\|sent:' | sed 's/; journal in .*//'
  SUCCEEDED  Cy (cy@example.test) - OK
  solvane: 1 of 1 sent: 1 succeeded, 0 failed
  $ "$TESTDIR/exim_server.py" copies "$exim"
  1 ann@example.test
  1 bo@example.test
  1 cy@example.test
  $ SOLVANE_SMTP_PASSWORD=wrong run --send-again > out.txt 2>&1; echo "exit $?"
  exit 3
  $ "$TESTDIR/exim_server.py" copies "$exim"
  1 ann@example.test
  1 bo@example.test
  1 cy@example.test
  $ "$TESTDIR/exim_server.py" stop "$exim"; rm -rf "$exim"
