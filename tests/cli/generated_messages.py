"""Messages too large to keep as files, made when a test needs them, each with what solvane must do."""

import base64

HEAD = ("From: Tessa Marsh <tessa@example.org>\r\n"
        "To: Ann Lee <ann.lee@example.com>, Robert Novak <r.novak@example.org>\r\n"
        "Subject: Offer for <%RECIPIENT_FULL_NAME%>\r\n"
        "Date: Fri, 22 Mar 2024 13:00:00 +0100\r\n"
        "Message-ID: <generated@example.org>\r\n"
        "MIME-Version: 1.0\r\n")
BODY = "Content-Type: text/plain; charset=us-ascii\r\n\r\nHi <%RECIPIENT_FULL_NAME%>, the offer follows.\r\n"


def thousand_parts():
    """A body and 999 attached files: 1,000 parts under one multipart/mixed."""
    parts = [BODY] + ["Content-Type: text/plain; charset=us-ascii\r\n"
                      "Content-Disposition: attachment; filename=\"line-%03d.txt\"\r\n\r\nline %d\r\n" % (n, n)
                      for n in range(1, 1000)]
    return (HEAD + "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
            + "".join("--b\r\n" + part for part in parts) + "--b--\r\n").encode()


def nested_100_deep():
    """The body inside 100 multipart/mixed parts, one in the other."""
    depth = 100
    text = BODY
    for level in reversed(range(depth)):
        text = ("Content-Type: multipart/mixed; boundary=\"level%d\"\r\n\r\n--level%d\r\n%s--level%d--\r\n"
                % (level, level, text, level))
    return (HEAD + text).encode()


def fifty_mb_attachment():
    """A body and a 50 MB attachment, base64 in lines of 76 as mail programs write it."""
    data = bytes((n * 7 + n // 251) % 256 for n in range(1 << 16)) * 800
    encoded = base64.encodebytes(data).replace(b"\n", b"\r\n")
    return (HEAD + "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n" + BODY + "--b\r\n"
            "Content-Type: application/octet-stream; name=\"archive.bin\"\r\n"
            "Content-Disposition: attachment; filename=\"archive.bin\"\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\n").encode() + encoded + b"--b--\r\n"


# name: (what solvane must do with it, the message's maker)
MESSAGES = {"thousand-parts": ("refused", thousand_parts), "nested-100-deep": ("refused", nested_100_deep),
            "fifty-mb-attachment": ("accepted", fifty_mb_attachment)}
