A report is never lost by going on: a run cut short saves its report, and the run that goes on with its
journal keeps that report's rows of the people it did not send to, then adds its own.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --max 1 --report report.txt > /dev/null 2>&1
  [1]
  $ cat report.txt
  SUCCEEDED\tzoe.muller (zoe.muller@example.com) - OK (esc)
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --report report.txt --resume data/*.journal > /dev/null 2>&1
  $ cat report.txt
  SUCCEEDED\tzoe.muller (zoe.muller@example.com) - OK (esc)
  SUCCEEDED\trobert.novak (robert.novak@example.org) - OK (esc)
  SUCCEEDED\tann.lee (ann.lee@example.com) - OK (esc)
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --only-failed report.txt
  solvane: report.txt has no FAILED rows to send again
