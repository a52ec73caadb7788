#!/usr/bin/python3
"""The table of macro forms: each way a token is written, from each source of people, in each place of
a message, sent with solvane into a temporary store, every copy read back with Python's own email
package.

    macro_table.py SOLVANE [NAME...]

A case is named FORM/SOURCE/PLACE, and +MODE when it runs with --allow-unknown-macros (+allow) or
--require-values (+require); NAME picks the cases whose names start so ("unknown/", "column/data/").
Prints one line per case and exits 0 when every case passes.

Forms (the macro, and how the message writes it): builtin <%RECIPIENT_FIRST_NAME%>; column <%COMPANY%>;
raw_html, <%COMPANY%> written raw in the HTML source; spelle and grame, the first name split by Word's
proofing marks; unknown, the misspelt <%RECIPIENT_FULLNAME%>; broken, the first name split by other
markup; empty, <%COMPANY%> from a row whose Company cell is empty. In an HTML part a token is written
escaped (&lt;%COMPANY%&gt;), as mail programs write it, unless the form says otherwise.
Sources: the message's own recipients, an address file (--to-file), a data file (--data).
Places: the Subject, a text/plain body, a text/html body with its plain alternative, the text of a
multipart/signed, and a data row with a file of its own (the column Attachments).

What must come out: a macro the run knows is replaced in every place, HTML values escaped; a column is
known only with the data file. An unknown or markup-broken token stops the run before anything is
sent (exit 2, nothing in the store, the token named), and goes out as it stands with
--allow-unknown-macros; a known macro in a signed part is always refused; an empty cell gives an empty
value, refused with --require-values.
"""

import html
import html.parser
import quopri
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from email import policy
from email.parser import BytesParser
from pathlib import Path

BUILT_IN = {"RECIPIENT_FIRST_NAME", "RECIPIENT_LAST_NAME", "RECIPIENT_FULL_NAME", "RECIPIENT_EMAIL_ADDRESS",
            "DISTRIBUTION_LIST_NAME"}


@dataclass(frozen=True)
class Person:
    address: str
    first: str
    last: str
    company: str


# "&" and "<" in the values show whether HTML values are escaped.
PEOPLE = (Person("ann.lee@example.com", "Ann", "Lee", "Lee & Daughters"),
          Person("bo.chen@example.com", "Bo", "Chen", "Chen <Tools>"))


@dataclass(frozen=True)
class Form:
    macro: str
    html: str = ""  # how an HTML part writes it; escaped when empty
    html_only: bool = False
    broken: bool = False
    empty: bool = False

    @property
    def plain(self):
        return "<%" + self.macro + "%>"

    @property
    def in_html(self):
        return self.html or "&lt;%" + self.macro + "%&gt;"


FORMS = {
    "builtin": Form("RECIPIENT_FIRST_NAME"),
    "column": Form("COMPANY"),
    "raw_html": Form("COMPANY", html="<%COMPANY%>", html_only=True),
    "spelle": Form("RECIPIENT_FIRST_NAME", html="&lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt;",
                   html_only=True),
    "grame": Form("RECIPIENT_FIRST_NAME", html="&lt;%RECIPIENT_FIRST_<span class=GramE>NAME%</span>&gt;",
                  html_only=True),
    "unknown": Form("RECIPIENT_FULLNAME"),
    "broken": Form("RECIPIENT_FIRST_NAME", html="&lt;%RECIPIENT_<b>FIRST</b>_NAME%&gt;", html_only=True,
                   broken=True),
    "empty": Form("COMPANY", empty=True),
}

# What each refusal's line must say besides the token.
REFUSAL_WORDS = {
    "unknown": {"RECIPIENT_FULLNAME": "did you mean <%RECIPIENT_FULL_NAME%>?"},
    "broken": "split by markup",
    "signed": "personalising would break its signature",
    "empty": "empty",
}

# --- the messages, as Thunderbird (plain, signed) and Outlook (HTML, quoted-printable) write them ----

HEAD = ("From: Tessa Marsh <tessa@example.org>\r\n{to}Subject: {subject}\r\n"
        "Date: Tue, 24 Nov 2026 10:15:00 +0100\r\nMessage-ID: <4f1c2a7e-macro-table@example.org>\r\n"
        "MIME-Version: 1.0\r\nUser-Agent: Mozilla Thunderbird\r\nContent-Language: en-GB\r\n")
PLAIN = "Content-Type: text/plain; charset=UTF-8; format=flowed\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
SIGNATURE = ("-----BEGIN PGP SIGNATURE-----\r\n\r\nwnsEARYIACMWIQTq0f8Tm2s6yB3bV4Eqo0dP1wZ7xwUCZ2MEnQUDAAAAAAAKCRAqo0dP1wZ7\r\n"
             "x6yqAP9rW4q1o2vXyH1v6ZQJ8m1c0fR9kXQH5v3Yd3lK6mZc2wEA0J8vJqf5n1cLk3QxX7sA\r\n=q9Xz\r\n"
             "-----END PGP SIGNATURE-----\r\n")


def body_text(token):
    return "Dear " + token + ",\r\n\r\nyour offer is ready.\r\n\r\nTessa\r\n"


def html_body(token):
    source = ('<html xmlns:o="urn:schemas-microsoft-com:office:office"><head>\n'
              '<meta http-equiv="Content-Type" content="text/html; charset=utf-8"></head>\n'
              '<body lang=EN-GB><div class=WordSection1>\n<p class=MsoNormal>Dear ' + token +
              ',<o:p></o:p></p>\n<p class=MsoNormal>your offer is ready.<o:p></o:p></p>\n</div></body></html>\n')
    return quopri.encodestring(source.encode()).decode().replace("\n", "\r\n")


def message(place, form, to):
    subject = "Offer for " + form.plain if place in ("subject", "attachment") else "Offer"
    head = HEAD.format(to=to, subject=subject)
    if place in ("subject",):
        return head + PLAIN + "Hello,\r\n\r\nyour offer is ready.\r\n"
    if place in ("plain", "attachment"):
        return head + PLAIN + body_text(form.plain)
    if place == "html":
        return (head + 'Content-Type: multipart/alternative;\r\n\tboundary="----=_NextPart_000_0001_01DB3E5A.5F0C1B20"\r\n'
                "\r\nThis is a multipart message in MIME format.\r\n\r\n------=_NextPart_000_0001_01DB3E5A.5F0C1B20\r\n"
                'Content-Type: text/plain;\r\n\tcharset="utf-8"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n' +
                body_text(form.plain) + "\r\n------=_NextPart_000_0001_01DB3E5A.5F0C1B20\r\n"
                'Content-Type: text/html;\r\n\tcharset="utf-8"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n' +
                html_body(form.in_html) + "\r\n------=_NextPart_000_0001_01DB3E5A.5F0C1B20--\r\n")
    assert place == "signed"
    return (head + 'Content-Type: multipart/signed; micalg=pgp-sha256;\r\n protocol="application/pgp-signature";\r\n'
            ' boundary="------------sig4F2hZ0xQ"\r\n\r\nThis is an OpenPGP/MIME signed message (RFC 4880 and 3156)\r\n'
            "--------------sig4F2hZ0xQ\r\n" + PLAIN + body_text(form.plain) + "\r\n--------------sig4F2hZ0xQ\r\n"
            'Content-Type: application/pgp-signature; name="OpenPGP_signature.asc"\r\n'
            "Content-Description: OpenPGP digital signature\r\n"
            'Content-Disposition: attachment; filename="OpenPGP_signature.asc"\r\n\r\n' + SIGNATURE +
            "\r\n--------------sig4F2hZ0xQ--\r\n")


# --- the sources of people ---------------------------------------------------------------------------

def first_name(person, source):
    # An address file has no names: the product derives them from the address's local part.
    return person.address.split("@")[0] if source == "to_file" else person.first


def value(form, person, source):
    if form.macro == "COMPANY":
        return "" if form.empty and person is PEOPLE[0] else person.company
    return first_name(person, source)


def csv_cell(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"') else text


def write_source(folder, source, place, form):
    """The arguments that give the run its people, and the message's To field."""
    if source == "recipients":
        return [], "To: " + ", ".join("%s %s <%s>" % (p.first, p.last, p.address) for p in PEOPLE) + "\r\n"
    if source == "to_file":
        (folder / "people.txt").write_text("".join(p.address + "\n" for p in PEOPLE))
        return ["--to-file", str(folder / "people.txt")], ""
    rows = ["Email,First name,Last name,Company" + (",Attachments" if place == "attachment" else "")]
    for person in PEOPLE:
        cells = [person.address, person.first, person.last, value(Form("COMPANY", empty=form.empty), person, source)]
        if place == "attachment":
            (folder / (person.first.lower() + ".txt")).write_bytes(b"Invoice of " + person.first.encode() + b"\r\n")
            cells.append(person.first.lower() + ".txt")
        rows.append(",".join(csv_cell(cell) for cell in cells))
    (folder / "people.csv").write_text("\r\n".join(rows) + "\r\n", encoding="utf-8")
    return ["--data", str(folder / "people.csv")], ""


# --- what must come out ------------------------------------------------------------------------------

def problem(form, source, place, mode):
    known = form.macro in BUILT_IN or (form.macro == "COMPANY" and source == "data")
    if form.broken:
        return "broken"
    if not known:
        return "unknown"
    if place == "signed":
        return "signed"
    if form.empty and mode == "require":
        return "empty"
    return None


def cases():
    found = {}
    for form_name, form in FORMS.items():
        for source in ("recipients", "to_file", "data"):
            if form.empty and source != "data":
                continue
            for place in ("subject", "plain", "html", "signed", "attachment"):
                if (form.html_only and place != "html") or (place == "attachment" and source != "data"):
                    continue
                if form.empty and place == "signed":
                    continue
                name = "/".join((form_name, source, place))
                found[name] = (form, source, place, "")
                if problem(form, source, place, "") in ("unknown", "broken"):
                    found[name + "+allow"] = (form, source, place, "allow")
                if form.empty:
                    found[name + "+require"] = (form, source, place, "require")
    return found


class TextOf(html.parser.HTMLParser):
    def __init__(self, source):
        super().__init__(convert_charrefs=True)
        self.parts = []
        self.feed(source)

    def handle_data(self, data):
        self.parts.append(data)

    def text(self):
        return " ".join("".join(self.parts).split())


def copies_of(store):
    found = {}
    for path in sorted((store / "Outbox").glob("*.eml")):
        with open(path, "rb") as file:
            copy = BytesParser(policy=policy.default).parse(file)
        found[copy["To"].addresses[0].addr_spec] = copy
    return found


def check_copy(copy, form, person, source, place, as_is):
    """What is wrong with one person's copy, or None."""
    said = value(form, person, source)
    if place in ("subject", "attachment"):
        subject = str(copy["Subject"])
        want = "Offer for " + (form.plain if as_is else said)
        if subject.strip() != want.strip():
            return "Subject %r, not %r" % (subject, want)
    if place in ("plain", "attachment"):
        text = copy.get_body(preferencelist=("plain",)).get_content()
        want = "Dear " + (form.plain if as_is else said) + ","
        if want not in text:
            return "the text/plain body lacks %r: %r" % (want, text[:80])
    if place == "attachment":
        names = [part.get_filename() for part in copy.iter_attachments()]
        if names != [person.first.lower() + ".txt"]:
            return "attachments %r, not the person's own file" % names
    if place == "html":
        source_html = copy.get_body(preferencelist=("html",)).get_content()
        if as_is:
            return None if form.in_html in source_html else "the HTML lacks %r as it stood" % form.in_html
        text = TextOf(source_html).text()
        if "Dear " + said + "," not in text:
            return "the HTML reads %r, not 'Dear %s,'" % (text[:80], said)
        if html.escape(said, quote=False) not in source_html:
            return "the HTML value %r is not escaped" % said
        alternative = copy.get_body(preferencelist=("plain",)).get_content()
        if "Dear " + said + "," not in alternative:
            return "the plain alternative lacks 'Dear %s,': %r" % (said, alternative[:80])
    if place == "signed":
        signed = next(copy.iter_parts()).get_content()
        if signed.replace("\r\n", "\n") != body_text(form.plain).replace("\r\n", "\n"):
            return "the signed text changed: %r" % signed[:80]
    return None


def run_case(solvane, form, source, place, mode):
    """What is wrong with the case, or None."""
    with tempfile.TemporaryDirectory(prefix="macro-table.") as temp:
        folder = Path(temp)
        arguments, to = write_source(folder, source, place, form)
        (folder / "offer.eml").write_bytes(message(place, form, to).encode())
        flags = {"allow": ["--allow-unknown-macros"], "require": ["--require-values"]}.get(mode, [])
        store = folder / "store"
        run = subprocess.run([solvane, "send", str(folder / "offer.eml"), *arguments, *flags, "--yes", "--store",
                              str(store), "--data-dir", str(folder / "data")],
                             capture_output=True, text=True, timeout=120)
        why = problem(form, source, place, mode)
        refused = why in ("signed", "empty") or (why in ("unknown", "broken") and mode != "allow")
        last = run.stderr.strip().splitlines()[-1:] or [""]
        if refused:
            words = REFUSAL_WORDS[why]
            words = words.get(form.macro, "") if isinstance(words, dict) else words
            if run.returncode != 2:
                return "exit %d, not 2 (refused); stderr ends %r" % (run.returncode, last[0])
            if any((store / "Outbox").glob("*.eml")):
                return "refused, yet the Outbox holds copies"
            errors = [line for line in run.stderr.splitlines() if line.startswith("solvane: error:")]
            # A signed part is refused for holding any macro; every other refusal names its token.
            named = "" if why == "signed" else form.plain
            if not any(named in line and words in line for line in errors):
                return "no error line naming %s with %r: %r" % (named or "the part", words, last[0])
            return None
        if run.returncode != 0:
            return "exit %d, not 0 (sent); stderr ends %r" % (run.returncode, last[0])
        copies = copies_of(store)
        if sorted(copies) != sorted(p.address for p in PEOPLE):
            return "copies to %r, not one to each person" % sorted(copies)
        for person in PEOPLE:
            wrong = check_copy(copies[person.address], form, person, source, place, as_is=why is not None)
            if wrong:
                return person.first + "'s copy: " + wrong
        return None


def main():
    solvane, picked = sys.argv[1], sys.argv[2:]
    passed = failed = 0
    for name, (form, source, place, mode) in cases().items():
        if picked and not any(name.startswith(prefix) for prefix in picked):
            continue
        wrong = run_case(solvane, form, source, place, mode)
        print(("FAIL %s: %s" % (name, wrong)) if wrong else ("ok   " + name), flush=True)
        failed += bool(wrong)
        passed += not wrong
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
