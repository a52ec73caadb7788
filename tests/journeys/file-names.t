A message or data folder named with any bytes, a tab or a name that is not UTF-8: the run sends, its
journal names the message exactly, and the same command again finds the earlier run; --resume takes the
journal up again.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ message=$(printf 'caf\351\tnews.eml'); data=$(printf 'd\351ta')
  $ cp examples/spring-offer.eml "$message"
  $ solvane send "$message" --to-file examples/customers.txt --yes --store store --data-dir "$data" --max 1 >/dev/null 2>&1
  [1]
  $ journal=$(ls "$data"/*.journal)
  $ head -n 1 "$journal" | cut -f 2 | sed 's|.*/||' | od -An -c | tr -s ' '
   c a f 351 \ t n e w s . e m l \n
  $ solvane send "$message" --to-file examples/customers.txt --yes --store store --data-dir "$data" 2>&1 | grep -c 'already got this message'
  1
  $ solvane send "$message" --to-file examples/customers.txt --yes --store store --data-dir "$data" --resume "$journal" 2>&1 | tail -n 1 | cut -c 1-44
  solvane: 2 of 2 sent: 2 succeeded, 0 failed;
  $ ls store/Outbox | wc -l
  3
