An HTML offer written in Outlook, whose editor split a macro with its spelling mark and escaped the
others, with a plain alternative typed with raw macros, sent to a data file's people. Preview shows the
copy that send then writes; every copy is read back with Python's email package; a misspelt macro is
refused before anything is sent, and the nearest macro named.

  $ printf 'Email,First name,Last name,Company\r\nann@example.com,Ann,Lee,Lee & Daughters\r\nbo@example.com,Bo,Berg,M\303\274ller GmbH\r\n' > people.csv
  $ cat > offer.eml <<'MAIL'
  > From: Tessa Marsh <tessa@example.org>
  > Subject: An offer for <%COMPANY%>
  > MIME-Version: 1.0
  > Content-Type: multipart/alternative; boundary="alt"
  > 
  > --alt
  > Content-Type: text/plain; charset=us-ascii
  > 
  > Dear <%RECIPIENT_FIRST_NAME%>, here is the offer for <%COMPANY%>.
  > --alt
  > Content-Type: text/html; charset=us-ascii
  > 
  > <html><body><p class=MsoNormal>Dear &lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt;,
  > here is the offer for <b>&lt;%COMPANY%&gt;</b> (<%LAST_NAME%>).</p></body></html>
  > --alt--
  > MAIL
  $ solvane preview offer.eml --data people.csv -n 1 2>/dev/null | sed -n '/^---/,$p'
  --- 1 of 2: Ann Lee <ann@example.com> (from people)
  Subject: An offer for Lee & Daughters
  
  Dear Ann, here is the offer for Lee & Daughters.
  
  $ solvane send offer.eml --data people.csv --yes --store store --data-dir data 2>&1 | tail -n 1
  solvane: 2 of 2 sent: 2 succeeded, 0 failed; journal in */data/offer.eml.*.journal (glob)
  $ python3 - store/Outbox <<'PY'
  > import sys, pathlib
  > from email import policy
  > from email.parser import BytesParser
  > for path in sorted(pathlib.Path(sys.argv[1]).glob("*.eml")):
  >     message = BytesParser(policy=policy.default).parse(open(path, "rb"))
  >     print(message["To"], "|", message["Subject"])
  >     print(message.get_body(("plain",)).get_content().strip())
  >     print(message.get_body(("html",)).get_content().strip())
  > PY
  Ann Lee <ann@example.com> | An offer for Lee & Daughters
  Dear Ann, here is the offer for Lee & Daughters.
  <html><body><p class=MsoNormal>Dear Ann,
  here is the offer for <b>Lee &amp; Daughters</b> (Lee).</p></body></html>
  Bo Berg <bo@example.com> | An offer for M\xc3\xbcller GmbH (esc)
  Dear Bo, here is the offer for M\xc3\xbcller GmbH. (esc)
  <html><body><p class=MsoNormal>Dear Bo,
  here is the offer for <b>M\xc3\xbcller GmbH</b> (Berg).</p></body></html> (esc)
  $ sed 's/<%COMPANY%>/<%COMPNY%>/' offer.eml > misspelt.eml
  $ solvane send misspelt.eml --data people.csv --yes --store store2 --data-dir data
  solvane: error: the Subject uses <%COMPNY%>, which people.csv has no column for (did you mean <%COMPANY%>?)
    part 1 (text/plain) uses <%COMPNY%>, which people.csv has no column for (did you mean <%COMPANY%>?)
  [2]
  $ test -e store2 || echo "nothing was sent"
  nothing was sent
  $ solvane preview misspelt.eml --data people.csv -n 1 --allow-unknown-macros 2>/dev/null | sed -n 's/^Subject: //p'
  An offer for <%COMPNY%>
