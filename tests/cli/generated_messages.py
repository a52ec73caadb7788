"""Messages too large to keep as files, made when a test needs them: each is refused by solvane."""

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


MESSAGES = {"thousand-parts": thousand_parts, "nested-100-deep": nested_100_deep}
