The README's example of a data file of people, run as the README shows it: the reminder to each
customer of examples/customers.csv, one shown first, then sent into the Outbox past the do-not-send
list.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples

The data file is as Excel writes it, with CR LF.

  $ cat examples/customers.csv
  E-mail Address,First name,Last name,Company,Amount,Due,Attachments\r (esc)
  ann.lee@example.com,Ann,Lee,Lee & Daughters,1250.00,2027-01-15,invoices/INV-1001.txt\r (esc)
  r.novak@example.org,Robert,Novak,"Novak, Novak and Partners",980.50,2027-01-20,invoices/INV-1002.txt\r (esc)
  zoe.muller@example.com,Zo\xc3\xab,M\xc3\xbcller,M\xc3\xbcller GmbH,310.00,2027-01-31,"invoices/INV-1003.txt;invoices/terms.txt"\r (esc)
  Ann.Lee@Example.com,Ann,Lee,Lee & Daughters,1250.00,2027-01-15,invoices/INV-1001.txt\r (esc)

  $ solvane preview examples/invoice-reminder.eml --data examples/customers.csv -n 1
  solvane: 1 repeated address in examples/customers.csv is left out (the first row of each is kept): line 5 (ann.lee@example.com, first on line 2)
  examples/customers.csv: UTF-8, ","-separated, 4 rows, 3 people to send to
  columns and the macros they give:
    "E-mail Address" <%E_MAIL_ADDRESS%>, <%RECIPIENT_EMAIL_ADDRESS%>
    "First name" <%FIRST_NAME%>, <%RECIPIENT_FIRST_NAME%>
    "Last name" <%LAST_NAME%>, <%RECIPIENT_LAST_NAME%>
    "Company" <%COMPANY%>
    "Amount" <%AMOUNT%>
    "Due" <%DUE%>
    "Attachments" <%ATTACHMENTS%>; each person's files
    (no column) <%RECIPIENT_FULL_NAME%>: the first and last name joined, else from the address
    (no column) <%DISTRIBUTION_LIST_NAME%>: the data file's name
  macros the message uses, and how many people leave each empty:
    <%COMPANY%> 0 of 3 empty
    <%DUE%> 0 of 3 empty
    <%RECIPIENT_FIRST_NAME%> 0 of 3 empty
    <%AMOUNT%> 0 of 3 empty
  
  --- 1 of 3: Ann Lee <ann.lee@example.com> (from customers)
  Subject: Invoice for Lee & Daughters, due 2027-01-15
  
  Dear Ann,
  
  attached is the invoice of Lee & Daughters for 1250.00 EUR, due on 2027-01-15.
  
  Kind regards,
  Tessa
  
  Attachment: INV-1001.txt (18 bytes)
  
  solvane: 3 recipients; 1 shown, nothing sent

The README's send, into a store of its own here, which the line before the rows names.

  $ solvane send examples/invoice-reminder.eml --data examples/customers.csv --exclude examples/do-not-send.txt --yes --store store --data-dir data
  solvane: 1 repeated address in examples/customers.csv is left out (the first row of each is kept): line 5 (ann.lee@example.com, first on line 2)
  solvane: 1 person of examples/customers.csv is on the do-not-send list examples/do-not-send.txt and gets no copy
  solvane: sending 2 copies of "Invoice for <%COMPANY%>, due <%DUE%>" from tessa@example.org to the people of examples/customers.csv into ./store/Outbox
  SUCCEEDED  Ann Lee (ann.lee@example.com) - OK
  SUCCEEDED  Zo\xc3\xab M\xc3\xbcller (zoe.muller@example.com) - OK (esc)
  solvane: 2 of 2 sent: 2 succeeded, 0 failed; 1 repeated address left out; 1 excluded; journal in */data/invoice-reminder.eml.*Z.journal (glob)
  $ ls store/Outbox | wc -l
  2
