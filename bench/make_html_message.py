"""Writes the benchmarks' HTML message to standard output: multipart/mixed holding multipart/alternative
(a plain part, and multipart/related with the HTML and an inline PNG it shows by its Content-ID) and a
1 MB PDF attachment, both in base64, with macros in the subject and in both bodies. The bytes are the
same on every run.

Run as: /usr/bin/python3 bench/make_html_message.py > message.eml
"""

import random
import struct
import sys
import zlib
from email import policy
from email.message import EmailMessage


def png(width, height):
    """A small opaque PNG of colour bands."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes((x * 255 // width, y * 255 // height, 160)) for x in range(width))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def pdf(size):
    """A PDF whose one stream holds `size` random bytes, as a compressed document's would look."""
    head = b"%%PDF-1.4\n1 0 obj\n<< /Length %d >>\nstream\n" % size
    tail = b"\nendstream\nendobj\ntrailer\n<< >>\n%%EOF\n"
    return head + random.Random(1).randbytes(size) + tail


PLAIN = """Dear <%RECIPIENT_FULL_NAME%>,

your spring offer is attached, and we will send updates to <%RECIPIENT_EMAIL_ADDRESS%>.

Kind regards,
Tessa
"""

HTML = """<html><body>
<p><img src="cid:banner@example.org" alt="Spring offer"></p>
<p>Dear <%RECIPIENT_FULL_NAME%>,</p>
<p>your <b>spring offer</b> is attached, and we will send updates to <%RECIPIENT_EMAIL_ADDRESS%>.</p>
<p>Kind regards,<br>Tessa</p>
</body></html>
"""

message = EmailMessage(policy=policy.SMTP)
message["From"] = "Tessa Marsh <tessa@example.org>"
message["Subject"] = "Spring offer for <%RECIPIENT_FIRST_NAME%>"
message.set_content(PLAIN)
message.add_alternative(HTML, subtype="html")
message.get_payload()[1].add_related(png(120, 40), "image", "png", cid="<banner@example.org>",
                                     disposition="inline", filename="banner.png")
message.add_attachment(pdf(1 << 20), "application", "pdf", filename="spring-offer.pdf")
for n, part in enumerate(part for part in message.walk() if part.is_multipart()):
    part.set_boundary(f"=_solvane_bench_{n}")
sys.stdout.buffer.write(message.as_bytes())
