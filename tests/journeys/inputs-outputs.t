What a run writes, the report, the store and the data folder, is never what it reads, however the
path is spelt: such a run ends with exit status 2 and one line before anything is made or sent.

  $ cp -R "$SOLVANE_SOURCE_DIR/examples" examples
  $ cp examples/customers.csv before.csv
  $ send() { solvane send examples/invoice-reminder.eml --data examples/customers.csv --yes --data-dir data "$@" 2>&1 | grep -v '^solvane: 1 repeated'; }

  $ send --report examples/customers.csv
  solvane: error: --report examples/customers.csv is the data file (--data); a run never writes over what it reads
  $ send --report ./examples/invoices/../customers.csv
  solvane: error: --report ./examples/invoices/../customers.csv is the data file (--data) examples/customers.csv; a run never writes over what it reads
  $ ln -s examples/invoices/terms.txt terms-link.txt
  $ send --report terms-link.txt
  solvane: error: --report terms-link.txt is an attachment of line 4 of examples/customers.csv examples/invoices/terms.txt; a run never writes over what it reads
  $ send --store examples/invoice-reminder.eml
  solvane: error: --store examples/invoice-reminder.eml is the message; a run never writes over what it reads
  $ solvane send examples/invoice-reminder.eml --data examples/customers.csv --yes --store state --data-dir state/ 2>&1 | tail -1
  solvane: error: --store state is the same as --data-dir */state/; each needs its own (glob)
  $ cmp examples/customers.csv before.csv
  $ ls
  before.csv
  examples
  terms-link.txt

An existing report file is replaced only when it is a report solvane saved: by default UTF-8 text, one
row a line.

  $ echo "my notes" > notes.txt
  $ send --report notes.txt
  solvane: error: --report notes.txt exists and is not a report solvane saved; it is left as it is (give another file, or remove it)
  $ cat notes.txt
  my notes
  $ send --report report.txt | tail -1
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; 1 repeated address left out; report saved in report.txt; journal in */data/invoice-reminder.eml.*.journal (glob)
  $ cat report.txt
  SUCCEEDED\tAnn Lee (ann.lee@example.com) - OK (esc)
  SUCCEEDED\tRobert Novak (r.novak@example.org) - OK (esc)
  SUCCEEDED\tZo\xc3\xab M\xc3\xbcller (zoe.muller@example.com) - OK (esc)
  $ send --report report.txt --report-format utf16 --send-again | tail -1
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; 1 repeated address left out; report saved in report.txt; journal in */data/invoice-reminder.eml.*.journal (glob)
  $ head -c 24 report.txt | od -An -c
     S  \0   U  \0   C  \0   C  \0   E  \0   E  \0   D  \0   E  \0
     D  \0  \t  \0   A  \0   n  \0
