#!/usr/bin/python3
"""Prints every copy in a folder as a person reads it, sorted by address: its To and Subject, the text of its
body (the plain part, else the HTML part), and the file name of each attachment.

    show_copies.py FOLDER

The copies are read with Python's own email package, as a mail program would read them.
"""

import sys
from email import policy
from email.parser import BytesParser
from pathlib import Path


def read(path):
    with open(path, "rb") as file:
        return BytesParser(policy=policy.default).parse(file)


def show(message):
    lines = ["To: " + str(message["To"]), "Subject: " + message["Subject"], ""]
    body = message.get_body(preferencelist=("plain", "html"))
    if body is not None:
        lines += body.get_content().rstrip().splitlines()
    lines += ["Attachment: " + part.get_filename() for part in message.iter_attachments() if part.get_filename()]
    return "\n".join(line.rstrip() for line in lines)


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    copies = sorted((read(path) for path in Path(sys.argv[1]).glob("*.eml")),
                    key=lambda message: message["To"].addresses[0].addr_spec)
    print("\n\n".join(show(message) for message in copies))


if __name__ == "__main__":
    main()
