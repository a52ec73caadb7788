#!/usr/bin/python3
"""Checks the personalised copies solvane made of one message against the original message.

    mail_check.py ORIGINAL.eml COPIES_FOLDER [--to-file ADDRESSES.txt]

Every *.eml in COPIES_FOLDER is one copy. Each must be addressed to exactly one of the people the
original names (To, Cc, Bcc, one level of groups; or the address file's lines), and be the original
with only what personalising changes changed: its To (where it names the person, by the name the
original gives them), a new Message-ID and Date, no Cc or Bcc, no trace headers, macros replaced in
the subject and in the body text parts, and every other header and part as it was. Prints one line
per difference and exits 1 when there is any, 0 when every copy is right.

Only the standard library's email package is used, so the check shares no code with solvane.
"""

import argparse
import codecs
import re
import sys
from dataclasses import dataclass
from email import policy
from email.headerregistry import HeaderRegistry
from email.parser import BytesParser
from pathlib import Path

MACROS = ("RECIPIENT_FULL_NAME", "RECIPIENT_FIRST_NAME", "RECIPIENT_LAST_NAME", "DISTRIBUTION_LIST_NAME",
          "RECIPIENT_EMAIL_ADDRESS")

# Headers a copy must not carry: the person's own To replaces these, and trace headers describe a
# delivery that the copy has not had.
ADDRESSEE_HEADERS = {"cc", "bcc"}
TRACE_HEADERS = {"received", "return-path", "delivered-to", "x-original-to", "envelope-to", "dkim-signature",
                 "authentication-results", "newsgroups", "path"}
# Checked on their own rather than as "stays as it was".
OWN_CHECK_HEADERS = {"to", "message-id", "date", "subject", "content-type", "content-transfer-encoding"}

# Parameters whose values are names that do not depend on case.
CASELESS_PARAMETERS = {"charset", "format", "delsp", "protocol", "micalg", "smime-type", "type"}

REGISTRY = HeaderRegistry()


def is_trace_header(name):
    return name in TRACE_HEADERS or name.startswith("arc-")


@dataclass
class Person:
    address: str
    display_name: str = ""
    list_name: str | None = None

    def values(self, copy_address):
        """The macro values for this person; None where the check cannot know the value."""
        words = self.display_name.split()
        two_words = len(words) == 2 and "," not in self.display_name
        return {
            "RECIPIENT_EMAIL_ADDRESS": ascii_lower(copy_address),
            "RECIPIENT_FULL_NAME": self.display_name or None,
            "RECIPIENT_FIRST_NAME": words[0] if two_words else None,
            "RECIPIENT_LAST_NAME": words[1] if two_words else None,
            "DISTRIBUTION_LIST_NAME": self.list_name,
        }


def ascii_lower(text):
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in text)


def html_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


# --- reading ---------------------------------------------------------------------------------------

def canonical_lines(data):
    """The bytes with every line ending CRLF, as the message travels; storage may have used LF."""
    return re.sub(rb"(?<!\r)\n", b"\r\n", data)


def parse(data):
    return BytesParser(policy=policy.default).parsebytes(data)


def codec_name(charset):
    try:
        return codecs.lookup(charset).name
    except (LookupError, TypeError):
        return None


def decode_8bit(value, charsets):
    """A header value as text: raw 8-bit bytes are read in the first charset that takes them."""
    if not any("\udc80" <= c <= "\udcff" for c in value):
        return value
    raw = value.encode("ascii", "surrogateescape")
    for charset in charsets:
        try:
            return raw.decode(charset)
        except (LookupError, UnicodeDecodeError):
            continue
    return raw.decode("windows-1252", "replace")


def top_headers(data, charsets):
    """[(lower-case name, decoded header object)] of the top level, in order."""
    raw = BytesParser(policy=policy.compat32).parsebytes(data, headersonly=True)
    headers = []
    for name, value in raw.raw_items():
        value = re.sub(r"\r?\n(?=[ \t])", "", value).strip()
        value = decode_8bit(value, charsets)
        headers.append((name.lower(), REGISTRY(name, value)))
    return headers


def header_value(header):
    """What a header says, independent of how it was encoded, quoted or folded."""
    if hasattr(header, "groups"):
        return tuple((group.display_name, tuple((a.display_name, a.addr_spec.lower()) for a in group.addresses))
                     for group in header.groups)
    return " ".join(str(header).split())


def header_map(headers):
    values = {}
    for name, header in headers:
        values.setdefault(name, []).append(header_value(header))
    return values


# --- the people a message goes to -----------------------------------------------------------------

def people_of_message(headers):
    """{lower-case address: Person} from To, Cc and Bcc; a group member's record comes from the group."""
    people = {}
    for name, header in headers:
        if name not in ("to", "cc", "bcc"):
            continue
        for group in header.groups:
            for address in group.addresses:
                key = address.addr_spec.lower()
                if key in people and group.display_name is None:
                    continue
                people[key] = Person(address.addr_spec, address.display_name, group.display_name)
    return people


def people_of_file(path):
    people = {}
    for line in Path(path).read_text(encoding="utf-8-sig").splitlines():
        address = line.strip()
        if "@" in address:
            people.setdefault(address.lower(), Person(address))
    return people


# --- parts ------------------------------------------------------------------------------------------

def is_body_part(part):
    """A text/plain or text/html part the writer of the message wrote, not an attached file."""
    return (part.get_content_type() in ("text/plain", "text/html")
            and part.get_content_disposition() != "attachment"
            and part.get_param("filename", None, header="content-disposition") is None
            and part.get_param("name", None) is None)


def body_charsets(message):
    """The charset of the first body part, for reading raw 8-bit header bytes; then Windows-1252."""
    for part in message.walk():
        if is_body_part(part):
            charset = part.get_content_charset()
            return [charset, "windows-1252"] if charset else ["windows-1252"]
    return ["windows-1252"]


def parameters(part, header):
    field = part.get(header)
    if field is None or not hasattr(field, "params"):
        return {}
    params = {}
    for key, value in field.params.items():
        key = key.lower()
        params[key] = value.lower() if key in CASELESS_PARAMETERS and isinstance(value, str) else value
    return params


def content_id(part):
    value = part.get("content-id")
    return None if value is None else "".join(str(value).split())


def line_breaks_are_text(part):
    """Whether the part's line breaks are text line breaks, which a copy may write as CRLF or LF."""
    encoding = str(part.get("content-transfer-encoding", "7bit")).strip().lower()
    return encoding != "base64" and part.get_content_maintype() == "text"


def decoded_bytes(part, text_lines):
    data = part.get_payload(decode=True) or b""
    return data.replace(b"\r\n", b"\n") if text_lines else data


def decoded_text(part):
    return part.get_content().replace("\r\n", "\n")


def personalised(text, values, html):
    for macro in MACROS:
        value = values[macro]
        if value is None:
            continue
        if html:
            text = text.replace("&lt;%" + macro + "%&gt;", html_escape(value))
        else:
            text = text.replace("<%" + macro + "%>", value)
    return text


def unknown_macros(text, values, html):
    opening, closing = ("&lt;%", "%&gt;") if html else ("<%", "%>")
    return [m for m in MACROS if values[m] is None and opening + m + closing in text]


def first_difference(expected, actual):
    """Where two texts part, with a little of each around it."""
    n = next((i for i, (a, b) in enumerate(zip(expected, actual)) if a != b), min(len(expected), len(actual)))
    line = expected.count("\n", 0, n) + 1
    return "at line %d: expected %r, got %r" % (line, expected[max(0, n - 25):n + 35], actual[max(0, n - 25):n + 35])


class Problems:
    """Differences by copy; one that every copy shares is told once, with the copies it is in."""

    def __init__(self):
        self.found = {}

    def add(self, where, what):
        self.found.setdefault(what, []).append(where)

    def lines(self):
        return ["%s: %s" % (self.copies(where), what) for what, where in self.found.items()]

    @staticmethod
    def copies(where):
        prefix = "copy for "
        if len(where) > 1 and all(w.startswith(prefix) for w in where):
            return "copies for " + ", ".join(w[len(prefix):] for w in where)
        return ", ".join(where)


def part_label(path, part):
    return "part %s %s" % (".".join(map(str, path)) or "(top)", part.get_content_type())


class CopyCheck:
    """One copy against the original, for the one person it went to."""

    def __init__(self, original, values, where, problems):
        self.original = original
        self.values = values
        self.where = where
        self.problems = problems

    def report(self, path, part, what):
        self.problems.add(self.where, "%s: %s" % (part_label(path, part), what))

    def entity(self, ours, theirs, path, frozen):
        if ours.get_content_type() != theirs.get_content_type():
            self.report(path, ours, "became %s" % theirs.get_content_type())
            return
        if ours.get_content_maintype() == "multipart":
            self.multipart(ours, theirs, path, frozen)
        else:
            self.leaf(ours, theirs, path, frozen)

    def multipart(self, ours, theirs, path, frozen):
        ours_params = {k: v for k, v in parameters(ours, "content-type").items() if k != "boundary"}
        theirs_params = {k: v for k, v in parameters(theirs, "content-type").items() if k != "boundary"}
        if ours_params != theirs_params:
            self.report(path, ours, "parameters %r became %r" % (ours_params, theirs_params))
        ours_children, theirs_children = ours.get_payload(), theirs.get_payload()
        if len(ours_children) != len(theirs_children):
            self.report(path, ours, "has %d parts, the copy %d: %s" % (
                len(ours_children), len(theirs_children),
                [c.get_content_type() for c in theirs_children]))
        sealed = frozen or ours.get_content_subtype() in ("signed", "encrypted")
        for index, (mine, copy) in enumerate(zip(ours_children, theirs_children), 1):
            self.entity(mine, copy, path + [index], sealed)

    def leaf(self, ours, theirs, path, frozen):
        body = is_body_part(ours) and not frozen
        ours_params, theirs_params = parameters(ours, "content-type"), parameters(theirs, "content-type")
        if body:
            ours_params.pop("charset", None)
            theirs_params.pop("charset", None)
        if ours_params != theirs_params:
            self.report(path, ours, "Content-Type parameters %r became %r" % (ours_params, theirs_params))
        for label, mine, copy in (
                ("file name", ours.get_filename(), theirs.get_filename()),
                ("Content-ID", content_id(ours), content_id(theirs)),
                ("Content-Disposition", ours.get_content_disposition(), theirs.get_content_disposition()),
                ("Content-Disposition parameters", parameters(ours, "content-disposition"),
                 parameters(theirs, "content-disposition"))):
            if mine != copy:
                self.report(path, ours, "%s %r became %r" % (label, mine, copy))
        if body:
            self.body_text(ours, theirs, path)
        elif ours.get_content_type() == "message/rfc822":
            self.attached_message(ours, theirs, path)
        else:
            text_lines = line_breaks_are_text(ours)
            mine, copy = decoded_bytes(ours, text_lines), decoded_bytes(theirs, text_lines)
            if mine != copy:
                self.report(path, ours, "decoded bytes differ (%d bytes, the copy %d): %s" % (
                    len(mine), len(copy), first_difference(repr(mine), repr(copy))))

    def body_text(self, ours, theirs, path):
        html = ours.get_content_type() == "text/html"
        try:
            text = decoded_text(ours)
        except (LookupError, UnicodeError) as error:
            self.report(path, ours, "the original cannot be read (%s); fix the fixture" % error)
            return
        for macro in unknown_macros(text, self.values, html):
            self.report(path, ours, "holds %s, whose value for this person the check cannot know; fix the fixture"
                        % macro)
        expected = personalised(text, self.values, html)
        try:
            actual = decoded_text(theirs)
        except (LookupError, UnicodeError) as error:
            self.report(path, ours, "the copy's text cannot be decoded: %s" % error)
            return
        if actual != expected:
            self.report(path, ours, "decoded text " + first_difference(expected, actual))
        charset = codec_name(ours.get_content_charset("us-ascii"))
        try:
            expected.encode(charset or "utf-8")
            wanted = charset
        except UnicodeEncodeError:
            wanted = "utf-8"
        got = codec_name(theirs.get_content_charset("us-ascii"))
        if got != wanted:
            self.report(path, ours, "charset %s, expected %s (the original's is %s)" % (got, wanted, charset))

    def attached_message(self, ours, theirs, path):
        mine, copy = ours.get_payload(0), theirs.get_payload(0)
        charsets = body_charsets(mine)
        mine_headers = [(n, header_value(h)) for n, h in top_headers(mine.as_bytes(policy=policy.compat32), charsets)]
        copy_headers = [(n, header_value(h)) for n, h in top_headers(copy.as_bytes(policy=policy.compat32), charsets)]
        if mine_headers != copy_headers:
            changed = [h for h in mine_headers if h not in copy_headers] + [h for h in copy_headers if h not in mine_headers]
            self.report(path, ours, "the attached message's headers changed: %r" % changed[:4])
        self.entity(mine, copy, path + [1], True)


# --- raw bytes of a multipart/signed part ----------------------------------------------------------

def split_entity(raw):
    match = re.search(rb"\r\n\r\n", raw)
    if raw.startswith(b"\r\n"):
        return b"", raw[2:]
    return (raw, b"") if match is None else (raw[:match.start() + 2], raw[match.end():])


def raw_children(body, boundary):
    """Each part's bytes between the delimiter lines of `boundary`, headers included."""
    delimiter = re.compile(rb"(?:^|\r\n)--" + re.escape(boundary.encode()) + rb"(--)?[ \t]*(?:\r\n|$)")
    children, start = [], None
    for match in delimiter.finditer(body):
        if start is not None:
            children.append(body[start:match.start()])
        if match.group(1):
            break
        start = match.end()
    return children


def raw_entity_at(raw, message, path):
    """The raw bytes of the part at `path`, or None when the path goes through an attached message."""
    part = message
    for index in path:
        if part.get_content_maintype() != "multipart":
            return None
        _, body = split_entity(raw)
        children = raw_children(body, part.get_boundary())
        if index > len(children):
            return None
        raw, part = children[index - 1], part.get_payload()[index - 1]
    return raw


def signed_paths(message, path=()):
    if message.get_content_type() == "multipart/signed":
        yield list(path)
    elif message.get_content_maintype() == "multipart":
        for index, child in enumerate(message.get_payload(), 1):
            yield from signed_paths(child, path + (index,))


def without_mbox_line(data):
    return data.split(b"\r\n", 1)[1] if data.startswith(b"From ") else data


def check_signed(original_raw, original, copy_raw, copy, where, problems):
    for path in signed_paths(original):
        ours = raw_entity_at(without_mbox_line(original_raw), original, path)
        theirs = raw_entity_at(without_mbox_line(copy_raw), copy, path)
        if ours is None or theirs is None:
            continue
        label = "part %s multipart/signed" % (".".join(map(str, path)) or "(top)")
        ours_children = raw_children(split_entity(ours)[1], part_at(original, path).get_boundary())
        theirs_children = raw_children(split_entity(theirs)[1], part_at(copy, path).get_boundary())
        for index, (mine, other) in enumerate(zip(ours_children, theirs_children), 1):
            if mine != other:
                problems.add(where, label + ": the bytes of signed part %d changed, which breaks the signature: %s"
                             % (index, first_difference(mine.decode("latin-1"), other.decode("latin-1"))))


def part_at(message, path):
    for index in path:
        message = message.get_payload()[index - 1]
    return message


def all_defects(message):
    return {type(defect).__name__ for part in message.walk() for defect in part.defects}


# --- the whole check ------------------------------------------------------------------------------

def check(original_data, copies, to_file=None):
    """The differences between the original and its copies, as lines; copies are (name, bytes)."""
    problems = Problems()
    original_raw = canonical_lines(original_data)
    original = parse(original_raw)
    charsets = body_charsets(original)
    headers = top_headers(original_raw, charsets)
    people = people_of_file(to_file) if to_file else people_of_message(headers)
    original_values = header_map(headers)
    original_defects = all_defects(original)
    seen_ids, sent_to = set(), {}

    for name, data in copies:
        copy_raw = canonical_lines(data)
        try:
            copy = parse(copy_raw)
            copy_headers = top_headers(copy_raw, ["utf-8"] + body_charsets(copy))
        except Exception as error:  # a copy the standard library cannot read is itself the finding
            problems.add("copy " + name, "cannot be parsed: %r" % error)
            continue
        copy_values = header_map(copy_headers)
        to_headers = [header for header_name, header in copy_headers if header_name == "to"]
        addresses = [a.addr_spec for header in to_headers for a in header.addresses]
        where = "copy for %s" % addresses[0].lower() if len(addresses) == 1 else "copy " + name
        if len(to_headers) != 1 or len(addresses) != 1:
            problems.add(where, "To must name exactly one person, it is %r" % copy_values.get("to"))
            continue
        address = addresses[0].lower()
        person = people.get(address)
        if person is None:
            problems.add(where, "goes to %s, who is not among the recipients %s" % (address, sorted(people)))
            continue
        if address in sent_to:
            problems.add(where, "is a second copy (%s, the first %s)" % (name, sent_to[address]))
        sent_to[address] = name
        check_headers(original_values, copy_values, where, problems)
        named = to_headers[0].addresses[0].display_name
        if named and person.display_name and named != person.display_name:
            problems.add(where, "To names %r, not the person's name %r" % (named, person.display_name))
        message_id = copy_values.get("message-id", [""])[0]
        if message_id in seen_ids:
            problems.add(where, "Message-ID %s is another copy's too" % message_id)
        seen_ids.add(message_id)

        values = person.values(addresses[0])
        check_subject(original_values, copy_values, values, where, problems)
        CopyCheck(original, values, where, problems).entity(original, copy, [], False)
        check_signed(original_raw, original, copy_raw, copy, where, problems)
        copy_defects = all_defects(copy)
        if "CloseBoundaryNotFoundDefect" in copy_defects:
            problems.add(where, "a multipart of the copy has no closing delimiter line")
        new_defects = copy_defects - original_defects - {"CloseBoundaryNotFoundDefect"}
        if new_defects:
            problems.add(where, "the copy's MIME structure has defects the original has not: %s" % sorted(new_defects))

    missing = sorted(set(people) - set(sent_to))
    if missing:
        problems.add("copies", "none for %s (%d copies for %d people)" % (missing, len(sent_to), len(people)))
    return problems.lines()


def check_headers(original, copy, where, problems):
    for name in ADDRESSEE_HEADERS | {n for n in copy if is_trace_header(n)}:
        if name in copy:
            problems.add(where, "has %s: %r; a copy must not" % (name, copy[name]))
    for name in ("message-id", "date"):
        if not copy.get(name) or not copy[name][0]:
            problems.add(where, "has no %s" % name)
        elif copy[name] == original.get(name):
            problems.add(where, "%s is the original's, %r; a copy needs its own" % (name, copy[name][0]))
    for name, values in original.items():
        if name in OWN_CHECK_HEADERS or name in ADDRESSEE_HEADERS or is_trace_header(name):
            continue
        if copy.get(name) != values:
            problems.add(where, "header %s was %r, the copy has %r" % (name, values, copy.get(name)))


def check_subject(original, copy, values, where, problems):
    subject = original.get("subject", [""])[0]
    for macro in unknown_macros(subject, values, False):
        problems.add(where, "Subject holds %s, whose value the check cannot know; fix the fixture" % macro)
    expected = personalised(subject, values, False)
    actual = copy.get("subject", [""])[0]
    if len(copy.get("subject", [])) > 1:
        problems.add(where, "has %d Subject headers" % len(copy["subject"]))
    if actual != expected:
        problems.add(where, "Subject %r, expected %r" % (actual, expected))


def read_copies(folder):
    return [(path.name, path.read_bytes()) for path in sorted(Path(folder).glob("*.eml"))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[1], formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("original")
    parser.add_argument("copies", help="the folder of the copies (*.eml)")
    parser.add_argument("--to-file", help="the address file the copies were sent to")
    arguments = parser.parse_args()
    problems = check(Path(arguments.original).read_bytes(), read_copies(arguments.copies), arguments.to_file)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
