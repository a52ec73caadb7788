A data file as German Outlook and Excel write it: Windows-1252, ";"-separated, German column names, and
each person's files written with "\" as Windows writes a path.

  $ ln -s "$SOLVANE_SOURCE_DIR/examples" examples
  $ printf 'Vorname;Nachname;E-Mail-Adresse;Attachments\r\nZo\353;M\374ller;zoe.muller@example.com;examples\\invoices\\INV-1003.txt\r\n' > kunden.csv
  $ solvane preview examples/spring-offer.eml --data kunden.csv -n 1 2>/dev/null | sed -n '/^---/,$p'
  --- 1 of 1: Zo\xc3\xab M\xc3\xbcller <zoe.muller@example.com> (from kunden) (esc)
  Subject: Spring offer for Zo\xc3\xab (esc)
  
  Dear Zo\xc3\xab M\xc3\xbcller, (esc)
  
  your spring offer is ready. We will send it to zoe.muller@example.com,
  the address we have for you in kunden.
  
  Kind regards,
  Tessa
  
  Attachment: INV-1003.txt (18 bytes)
  

An error names the line and the column by its number and header.

  $ printf 'E-Mail-Adresse,Vorname,vorname\nzoe@example.com,Zo\303\253,Zo\303\253\n' > doppelt.csv
  $ solvane preview examples/spring-offer.eml --data doppelt.csv
  solvane: error: doppelt.csv, line 1, column 3 ("vorname"): the columns "Vorname" and "vorname" both give <%VORNAME%>
  [2]
  $ printf 'Name,Telefon\nZo\303\253,123\n' > ohne.csv
  $ solvane preview examples/spring-offer.eml --data ohne.csv
  solvane: error: ohne.csv, line 1: no address column (one named "Email", "E-mail Address" or "Mail", or as Outlook names it in another language; --email-column names another)
  [2]

A workbook saved as such is told apart by its first bytes, whatever its name.

  $ printf 'PK\003\004\024\000\006\000' > kunden-xlsx.csv
  $ solvane preview examples/spring-offer.eml --data kunden-xlsx.csv
  solvane: error: kunden-xlsx.csv: a spreadsheet workbook: save it as CSV (UTF-8)
  [2]
