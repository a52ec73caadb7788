One run of a message at a time: two runs of the same message to the same people started together never
give anyone a second copy, whichever wins; and a run, or a --resume of its journal, is refused while the
run that writes that journal is still sending.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ for n in 1 2 3 4 5 6 7 8 9 10; do
  >   solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store$n --data-dir data$n >out$n.a 2>&1 &
  >   solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store$n --data-dir data$n >out$n.b 2>&1 &
  >   wait
  >   echo "$(ls store$n/Outbox | wc -l) copies, $(ls data$n/*.journal | wc -l) journal"
  > done | sort | uniq -c
       10 3 copies, 1 journal

A run kept going by --delay: the same command, and a --resume of its journal, are refused with exit 2.

  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --delay 1 >first.out 2>&1 &
  $ while ! grep -q '^IN FLIGHT' data/*.journal 2>/dev/null; do sleep 0.05; done
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data
  solvane: error: another run of this message is sending (pid *, journal */data/spring-offer.eml.*.journal) (glob)
  [2]
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --store store --data-dir data --resume data/*.journal
  solvane: error: another run of this message is sending (pid *, journal */data/spring-offer.eml.*.journal) (glob)
  [2]
  $ wait
  $ tail -n 1 first.out
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; journal in */data/spring-offer.eml.*.journal (glob)
  $ ls store/Outbox | wc -l
  3
