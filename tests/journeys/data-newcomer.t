A newcomer's first run with a data file: the sample offer, which uses only the built-in macros, to
each customer of the sample data file. Each copy is read back as a mail program reads it and is the
customer's own: their names and address from their row, the data file's name as the list, their
invoices attached.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ solvane send examples/spring-offer.eml --data examples/customers.csv --yes --store store --data-dir data
  solvane: 1 repeated address in examples/customers.csv is left out (the first row of each is kept): line 5 (ann.lee@example.com, first on line 2)
  solvane: sending 3 copies of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.csv into ./store/Outbox
  SUCCEEDED  Ann Lee (ann.lee@example.com) - OK
  SUCCEEDED  Robert Novak (r.novak@example.org) - OK
  SUCCEEDED  Zo\xc3\xab M\xc3\xbcller (zoe.muller@example.com) - OK (esc)
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; 1 repeated address left out; journal in */data/spring-offer.eml.*.journal (glob)
  $ "$TESTDIR/show_copies.py" store/Outbox
  To: Ann Lee <ann.lee@example.com>
  Subject: Spring offer for Ann
  
  Dear Ann Lee,
  
  your spring offer is ready. We will send it to ann.lee@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  Attachment: INV-1001.txt
  
  To: Robert Novak <r.novak@example.org>
  Subject: Spring offer for Robert
  
  Dear Robert Novak,
  
  your spring offer is ready. We will send it to r.novak@example.org,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  Attachment: INV-1002.txt
  
  To: Zo\xc3\xab M\xc3\xbcller <zoe.muller@example.com> (esc)
  Subject: Spring offer for Zo\xc3\xab (esc)
  
  Dear Zo\xc3\xab M\xc3\xbcller, (esc)
  
  your spring offer is ready. We will send it to zoe.muller@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  Attachment: INV-1003.txt
  Attachment: terms.txt
