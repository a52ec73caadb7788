#!/usr/bin/python3
"""Prints what the mail in a folder holds, as a mail program reads it.

    read_copies.py FOLDER

Each *.eml file, in the order of their names, gives one line per item: "to: ...", "subject: ...", one
"text/plain: ..." or "text/html: ..." per body text (its content as a Python literal), and one
"attachment: NAME TYPE CONTENT" per attached file (its content as a Python literal). Only the standard
library's email package reads the files, so the reading shares no code with solvane.
"""

import sys
from email import policy
from email.parser import BytesParser
from pathlib import Path


def main():
    for path in sorted(Path(sys.argv[1]).glob("*.eml")):
        message = BytesParser(policy=policy.default).parsebytes(path.read_bytes())
        print(f"to: {message['To']}")
        print(f"subject: {message['Subject']}")
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                print(f"attachment: {part.get_filename()} {part.get_content_type()} {part.get_payload(decode=True)!r}")
            else:
                print(f"{part.get_content_type()}: {part.get_content()!r}")


if __name__ == "__main__":
    main()
