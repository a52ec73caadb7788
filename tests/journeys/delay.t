--delay N waits N seconds between two copies and never before the first or after the last: a run to one
person with --delay 30 ends long before the delay would (timeout gives it 10 s). The delay is this
run's only: options.dat still has none.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ printf 'ann@example.com\n' > one.txt
  $ timeout 10 solvane send examples/spring-offer.eml --to-file one.txt --yes --store store --data-dir data --delay 30 2>&1 | tail -n 1
  solvane: 1 of 1 sent: 1 succeeded, 0 failed; journal in */data/spring-offer.eml.*.journal (glob)
  $ solvane options --data-dir data | grep delay
  delay between two recipients: none  (--delay N)
