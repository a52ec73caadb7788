A data file with an address that is not one: preview names its line, and send makes that person no
copy, with one line and one row in the words every mode uses, counted apart in the summary.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ printf 'Email,First name\nann@example.com,Ann\nmaria.garcia(at)example.es,Maria\n' > people.csv
  $ solvane preview examples/spring-offer.eml --data people.csv -n 0 2>&1 | grep -v '^ '
  solvane: 1 row of people.csv has an address that is not an e-mail address, and gets no copy: line 3 (maria.garcia(at)example.es)
  people.csv: UTF-8, ","-separated, 2 rows, 2 people to send to
  columns and the macros they give:
  macros the message uses, and how many people leave each empty:
  
  solvane: 2 recipients; none shown, nothing sent
  $ solvane send examples/spring-offer.eml --data people.csv --yes --store store --data-dir data > out.txt 2>&1; echo "exit $?"
  exit 1
  $ sed -n '/SUCCEEDED\|FAILED\|sent:/p' out.txt
  SUCCEEDED  Ann (ann@example.com) - OK
  FAILED  Maria (maria.garcia(at)example.es) - not an e-mail address
  solvane: 1 of 1 sent: 1 succeeded, 0 failed; 1 not an e-mail address, so no copy; journal in */data/spring-offer.eml.*.journal (glob)
  $ ls store/Outbox | wc -l
  1
