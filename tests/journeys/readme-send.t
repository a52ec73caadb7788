The README's first examples of solvane, each run as the README shows it. The sample offer has no
recipients of its own, so every run takes them from the sample address file; the SMTP servers are
aiosmtpd on loopback, started by smtp_server.py beside this transcript.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ servers="$TESTDIR/smtp_server.py"

Into the default store, ./solvane-store/Outbox. The address file's blank line and its repeat (Ann's
address in other letters) are left out, and names are derived from the addresses.

  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --data-dir data
  solvane: sending 3 copies of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.txt into ./solvane-store/Outbox
  SUCCEEDED  zoe.muller (zoe.muller@example.com) - OK
  SUCCEEDED  robert.novak (robert.novak@example.org) - OK
  SUCCEEDED  ann.lee (ann.lee@example.com) - OK
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; journal in */data/spring-offer.eml.*.journal (glob)
  $ ls solvane-store/Outbox | wc -l
  3

Over SMTP with a login, which is made only over TLS: a submission server whose certificate comes
from the test's own authority (hence --smtp-ca), and which refuses one of the people.

  $ submission=$("$servers" start submission --login tessa:Pa55-word refuse=robert.novak@example.org)
  $ SOLVANE_SMTP_PASSWORD=Pa55-word solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --smtp "$submission" --smtp-ca submission/ca.pem --smtp-user tessa --report report.txt --store store --data-dir data
  solvane: sending 3 copies of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.txt via smtp://127.0.0.1:* (glob)
  SUCCEEDED  zoe.muller (zoe.muller@example.com) - OK
  solvane: error: smtp://127.0.0.1:*: refused the message to robert.novak@example.org: 550 5.1.1 No such user here (glob)
  FAILED  robert.novak (robert.novak@example.org) - 550 5.1.1 No such user here
  SUCCEEDED  ann.lee (ann.lee@example.com) - OK
  solvane: 3 of 3 sent: 2 succeeded, 1 failed; report saved in report.txt; journal in */data/spring-offer.eml.*.journal (glob)
  [1]
  $ journal=$(ls -t data/spring-offer.eml.*.journal | head -n 1)
  $ "$servers" received submission
  zoe.muller@example.com: Spring offer for zoe.muller
  ann.lee@example.com: Spring offer for ann.lee
  $ "$servers" stop submission

The report's FAILED rows, sent again to a server that takes everyone (no login, as the README's
example has none).

  $ relay=$("$servers" start relay)
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --smtp "$relay" --only-failed report.txt --store store --data-dir data
  solvane: sending 1 copy of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.txt via smtp://127.0.0.1:* (glob)
  SUCCEEDED  robert.novak (robert.novak@example.org) - OK
  solvane: 1 of 1 sent: 1 succeeded, 0 failed; journal in */data/spring-offer.eml.*.journal (glob)
  $ "$servers" received relay
  robert.novak@example.org: Spring offer for robert.novak

The journal of the run over the submission server, resumed: only the person without a SUCCEEDED line
in it gets a copy, and the journal goes on after a RESUMED line.

  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --yes --smtp "$relay" --resume "$journal" --store store --data-dir data
  solvane: sending 1 copy of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.txt via smtp://127.0.0.1:* (glob)
  SUCCEEDED  robert.novak (robert.novak@example.org) - OK
  solvane: 1 of 1 sent: 1 succeeded, 0 failed; journal in data/spring-offer.eml.*.journal (glob)
  $ "$servers" received relay
  robert.novak@example.org: Spring offer for robert.novak
  robert.novak@example.org: Spring offer for robert.novak
  $ "$servers" stop relay
  $ cut -f 1,2 "$journal"
  JOURNAL\t*/examples/spring-offer.eml (esc) (glob)
  IN FLIGHT\tzoe.muller@example.com (esc)
  SUCCEEDED\tzoe.muller@example.com (esc)
  IN FLIGHT\trobert.novak@example.org (esc)
  FAILED\trobert.novak@example.org (esc)
  IN FLIGHT\tann.lee@example.com (esc)
  SUCCEEDED\tann.lee@example.com (esc)
  FINISHED\t3 of 3 sent: 2 succeeded, 1 failed (esc)
  RESUMED\t*Z (esc) (glob)
  IN FLIGHT\trobert.novak@example.org (esc)
  SUCCEEDED\trobert.novak@example.org (esc)
  FINISHED\t1 of 1 sent: 1 succeeded, 0 failed (esc)

The first copies, nothing sent.

  $ solvane preview examples/spring-offer.eml --to-file examples/customers.txt -n 3
  --- 1 of 3: zoe.muller <zoe.muller@example.com> (from customers)
  Subject: Spring offer for zoe.muller
  
  Dear zoe.muller,
  
  your spring offer is ready. We will send it to zoe.muller@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  
  --- 2 of 3: robert.novak <robert.novak@example.org> (from customers)
  Subject: Spring offer for robert.novak
  
  Dear robert.novak,
  
  your spring offer is ready. We will send it to robert.novak@example.org,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  
  --- 3 of 3: ann.lee <ann.lee@example.com> (from customers)
  Subject: Spring offer for ann.lee
  
  Dear ann.lee,
  
  your spring offer is ready. We will send it to ann.lee@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  
  solvane: 3 recipients; 3 shown, nothing sent
