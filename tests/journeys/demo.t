What ./run demo does: the sample offer to each address of the sample address file, into the Outbox of
a new store, the report printed too, and every copy in the Outbox as it is written.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ solvane send examples/spring-offer.eml --to-file examples/customers.txt --store store --data-dir data --yes --print-report
  solvane: sending 3 copies of "Spring offer for <%RECIPIENT_FIRST_NAME%>" from tessa@example.org to the people of examples/customers.txt into ./store/Outbox
  SUCCEEDED  zoe.muller (zoe.muller@example.com) - OK
  SUCCEEDED  robert.novak (robert.novak@example.org) - OK
  SUCCEEDED  ann.lee (ann.lee@example.com) - OK
  SUCCEEDED\tzoe.muller (zoe.muller@example.com) - OK (esc)
  SUCCEEDED\trobert.novak (robert.novak@example.org) - OK (esc)
  SUCCEEDED\tann.lee (ann.lee@example.com) - OK (esc)
  solvane: 3 of 3 sent: 3 succeeded, 0 failed; journal in */data/spring-offer.eml.*.journal (glob)
  $ for file in store/Outbox/*.eml; do echo "== $file"; tr -d '\r' <"$file"; done
  == store/Outbox/*.eml (glob)
  X-Solvane-Copy: spring-offer.eml.*.journal zoe.muller@example.com (glob)
  Date: *, * +0000 (glob)
  Message-ID: <solvane.*.1@example.org> (glob)
  To: zoe.muller@example.com
  Subject: Spring offer for zoe.muller
  From: Tessa Marsh <tessa@example.org>
  MIME-Version: 1.0
  Content-Type: text/plain; charset=utf-8
  Content-Transfer-Encoding: 8bit
  
  Dear zoe.muller,
  
  your spring offer is ready. We will send it to zoe.muller@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  == store/Outbox/*.eml (glob)
  X-Solvane-Copy: spring-offer.eml.*.journal robert.novak@example.org (glob)
  Date: *, * +0000 (glob)
  Message-ID: <solvane.*.2@example.org> (glob)
  To: robert.novak@example.org
  Subject: Spring offer for robert.novak
  From: Tessa Marsh <tessa@example.org>
  MIME-Version: 1.0
  Content-Type: text/plain; charset=utf-8
  Content-Transfer-Encoding: 8bit
  
  Dear robert.novak,
  
  your spring offer is ready. We will send it to robert.novak@example.org,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
  == store/Outbox/*.eml (glob)
  X-Solvane-Copy: spring-offer.eml.*.journal ann.lee@example.com (glob)
  Date: *, * +0000 (glob)
  Message-ID: <solvane.*.3@example.org> (glob)
  To: ann.lee@example.com
  Subject: Spring offer for ann.lee
  From: Tessa Marsh <tessa@example.org>
  MIME-Version: 1.0
  Content-Type: text/plain; charset=utf-8
  Content-Transfer-Encoding: 8bit
  
  Dear ann.lee,
  
  your spring offer is ready. We will send it to ann.lee@example.com,
  the address we have for you in customers.
  
  Kind regards,
  Tessa
