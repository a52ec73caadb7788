A run cut short and the same command again: nobody gets a copy twice. --max stops a run after so many
copies and says how to go on; running the same command again finds the earlier run by the content of the
message and the address file, whatever their names, and without a terminal to ask on refuses, naming
both ways on; going on reaches only the others; --send-again is everyone once more, on purpose.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ cp examples/spring-offer.eml offer.eml
  $ solvane send offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --max 1 2>&1 | sed -n '/SUCCEEDED/,$p'
  SUCCEEDED  zoe.muller (zoe.muller@example.com) - OK
  solvane: 1 of 1 sent: 1 succeeded, 0 failed; journal in */data/offer.eml.*.journal (glob)
  solvane: stopped after 1 of 3; go on with: solvane send offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --max 1 --resume */data/offer.eml.*.journal (glob)
  $ cp offer.eml renamed.eml
  $ solvane send renamed.eml --to-file examples/customers.txt --yes --store store --data-dir data
  solvane: error: 1 person already got this message on * (*/data/offer.eml.*.journal); give --resume */data/offer.eml.*.journal to send only to the other 2, or --send-again to send to everyone once more (glob)
  [2]
  $ journal=$(ls data/*.journal)
  $ solvane send offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --resume "$journal" 2>&1 | sed -n '/SUCCEEDED/,$p'
  SUCCEEDED  robert.novak (robert.novak@example.org) - OK
  SUCCEEDED  ann.lee (ann.lee@example.com) - OK
  solvane: 2 of 2 sent: 2 succeeded, 0 failed; journal in data/offer.eml.*.journal (glob)
  $ grep -h '^To:' store/Outbox/*.eml | sort
  To: ann.lee@example.com\r (esc)
  To: robert.novak@example.org\r (esc)
  To: zoe.muller@example.com\r (esc)
  $ solvane send offer.eml --to-file examples/customers.txt --yes --store store --data-dir data
  solvane: error: 3 people already got this message on * (*/data/offer.eml.*.journal), and nobody is left to send to; --send-again sends to everyone once more (glob)
  [2]
  $ solvane send offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --send-again 2>&1 | tail -n 1
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; journal in */data/offer.eml.*.journal (glob)
  $ ls store/Outbox | wc -l
  6
