"""An aiosmtpd handler for the tests of solvane over SMTP.

Run as: /usr/bin/python3 -m aiosmtpd -n -l 127.0.0.1:PORT -c smtp_sink.Sink OUTDIR [OPTION...]
with this folder on PYTHONPATH. Each accepted message is stored as OUTDIR/NNNNNN.eml (the bytes as
received) beside OUTDIR/NNNNNN.rcpt (its envelope: the sender, then one recipient per line), the .eml
last, so a reader that sees it sees both whole. Options:
  refuse=a@x.org,b@y.org  answer RCPT TO for these addresses with 550
  drop_once=N             close the connection, without a reply, on the N-th MAIL FROM
  drop_from=N             the same on the N-th MAIL FROM and every later one
"""

import os


class Sink:
    def __init__(self, outdir, refused=(), drop_once=0, drop_from=0):
        self.outdir = outdir
        self.refused = {address.lower() for address in refused}
        self.drop_once = drop_once
        self.drop_from = drop_from
        self.mails = 0
        self.stored = 0

    @classmethod
    def from_cli(cls, parser, *args):
        if not args:
            parser.error("smtp_sink.Sink needs OUTDIR")
        options = dict(arg.split("=", 1) for arg in args[1:])
        refused = [a for a in options.get("refuse", "").split(",") if a]
        return cls(args[0], refused, int(options.get("drop_once", 0)), int(options.get("drop_from", 0)))

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.mails += 1
        if self.mails == self.drop_once or (self.drop_from and self.mails >= self.drop_from):
            server.transport.abort()
            return "421 4.3.0 gone"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.stored += 1
        base = os.path.join(self.outdir, "%06d" % self.stored)
        with open(base + ".rcpt", "w", encoding="utf-8") as envelope_file:
            envelope_file.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        content = envelope.original_content or envelope.content
        with open(base + ".tmp", "wb") as message_file:
            message_file.write(content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 2.0.0 Message accepted"
