"""An SMTP server for the tests of solvane that misbehaves on cue.

Run as: /usr/bin/python3 smtp_fault_server.py OUTDIR [FAULT...]
It listens on a free loopback port, which it writes to OUTDIR/port once it listens. A FAULT is
COMMAND=ACTION or COMMAND=ACTION*N: what to do at that command, the first N times it comes (1 when not
given, 0 for every time); COMMAND=ACTION*N+K lets the command pass the first K times before that.
COMMAND is GREETING (before the server's first reply), MAIL, RCPT, DATA or END (the "." after the
message's data). ACTION is drop (close the connection without a reply), silent (read on, never reply),
tarpit (a "250" reply a byte every half second, then the end of the session), imap (an IMAP server's
greeting, then silence), or a reply code such as 421, 451 or 550. STARTTLS=garbage offers STARTTLS and
answers it with 220, then sends bytes that are no TLS handshake and closes. LOGIN=USER:PASSWORD offers
AUTH PLAIN and takes that login alone (535 for any other); each login tried adds its password to
OUTDIR/logins. Every accepted message adds a line to OUTDIR/received (its envelope recipients), and
every deferral (a 4xx reply other than 421) a line to OUTDIR/deferred, each written before the reply.
"""

import base64
import os
import socket
import sys
import threading
import time

TEXTS = {
    "421": "421 4.3.2 Service shutting down, try again",
    "451": "451 4.7.1 Try again later",
    "452": "452 4.5.3 Too many recipients",
    "530": "530 5.7.0 Authentication required",
    "550": "550 5.1.1 No such user here",
    "553": "553 5.7.1 Sender address rejected: not owned by user",
    "554": "554 5.7.1 Message rejected",
}


class Faults:
    def __init__(self, given):
        self.lock = threading.Lock()
        self.left = {}  # COMMAND -> [action, times left or None for every time, times still to pass]
        self.login = None
        for fault in given:
            command, action = fault.split("=", 1)
            if command == "LOGIN":
                self.login = action
                continue
            action, _, count = action.partition("*")
            count, _, passes = count.partition("+")
            times = int(count) if count else 1
            self.left[command] = [action, times if times else None, int(passes) if passes else 0]

    def has(self, command):
        with self.lock:
            return command in self.left

    def take(self, command):
        with self.lock:
            fault = self.left.get(command)
            if not fault or fault[1] == 0:
                return None
            if fault[2] > 0:
                fault[2] -= 1
                return None
            if fault[1] is not None:
                fault[1] -= 1
            return fault[0]


def append_line(path, line):
    with open(path, "a", encoding="utf-8") as out:
        out.write(line + "\n")
        out.flush()
        os.fsync(out.fileno())


class Session:
    def __init__(self, connection, outdir, faults):
        self.connection = connection
        self.reader = connection.makefile("rb")
        self.outdir = outdir
        self.faults = faults
        self.recipients = []

    def say(self, line):
        self.connection.sendall(line.encode() + b"\r\n")

    # What the fault at this command does: True when the session is over.
    def fault(self, command):
        action = self.faults.take(command)
        if action is None:
            return None
        if action == "drop":
            return True
        if action == "silent":
            while self.reader.readline():
                pass
            return True
        if action == "tarpit":
            return self.tarpit(command)
        if action == "imap":
            self.say("* OK [CAPABILITY IMAP4rev1] fault.test IMAP4rev1 ready")
            while self.reader.readline():
                pass
            return True
        if action.startswith("4") and action != "421":
            append_line(os.path.join(self.outdir, "deferred"), command)
        self.say(TEXTS.get(action, action + " fault"))
        return action == "421"

    # A "250" reply to the command, a byte every half second, and then the end of the session: a client
    # with a reply timeout gives up before it is whole.
    def tarpit(self, command):
        try:
            for byte in ("250 2.0.0 OK for " + command + "\r\n").encode():
                self.connection.sendall(bytes([byte]))
                time.sleep(0.5)
        except OSError:
            pass
        return True

    def run(self):
        if self.fault("GREETING") is not None:
            return
        self.say("220 fault.test ESMTP ready")
        while True:
            line = self.reader.readline()
            if not line:
                return
            verb = line.decode("utf-8", "replace").strip().split(" ", 1)[0].split(":", 1)[0].upper()
            if verb in ("EHLO", "HELO"):
                offers = (["STARTTLS"] if self.faults.has("STARTTLS") else []) + \
                    (["AUTH PLAIN"] if self.faults.login else [])
                for offer in ["fault.test"] + offers[:-1]:
                    self.say("250-" + offer)
                self.say("250 " + (offers[-1] if offers else "fault.test"))
            elif verb == "AUTH" and self.faults.login:
                self.auth(line.decode().split())
            elif verb == "STARTTLS" and self.faults.take("STARTTLS") == "garbage":
                self.say("220 2.0.0 Ready to start TLS")
                self.connection.sendall(b"this is not a TLS handshake\r\n")
                return
            elif verb in ("MAIL", "RCPT", "DATA"):
                over = self.fault(verb)
                if over:
                    return
                if over is None:
                    if verb == "MAIL":
                        self.recipients = []
                        self.say("250 2.1.0 OK")
                    elif verb == "RCPT":
                        address = line.decode().split(":", 1)[1].strip().split(" ")[0].strip("<>")
                        self.recipients.append(address)
                        self.say("250 2.1.5 OK")
                    else:
                        self.say("354 End data with <CR><LF>.<CR><LF>")
                        if self.data():
                            return
            elif verb == "RSET":
                self.recipients = []
                self.say("250 2.0.0 OK")
            elif verb == "NOOP":
                self.say("250 2.0.0 OK")
            elif verb == "QUIT":
                self.say("221 2.0.0 Bye")
                return
            else:
                self.say("502 5.5.2 Not implemented")

    # AUTH PLAIN, its response on the command's line or after a 334.
    def auth(self, words):
        response = words[2] if len(words) > 2 else None
        if response is None:
            self.say("334 ")
            response = self.reader.readline().decode().strip()
        _, user, password = base64.b64decode(response).decode().split("\0")
        append_line(os.path.join(self.outdir, "logins"), password)
        if (user + ":" + password) == self.faults.login:
            self.say("235 2.7.0 Authentication successful")
        else:
            self.say("535 5.7.8 Authentication credentials invalid")

    # The message's data up to the "."; True when the session is over.
    def data(self):
        while True:
            line = self.reader.readline()
            if not line:
                return True
            if line in (b".\r\n", b".\n"):
                break
        over = self.fault("END")
        if over is not None:
            return over
        append_line(os.path.join(self.outdir, "received"), " ".join(self.recipients))
        self.say("250 2.0.0 Message accepted")
        return False


def serve(connection, outdir, faults):
    with connection:
        try:
            Session(connection, outdir, faults).run()
        except OSError:
            pass


def main():
    outdir = sys.argv[1]
    faults = Faults(sys.argv[2:])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    with open(os.path.join(outdir, "port.tmp"), "w", encoding="utf-8") as out:
        out.write(str(listener.getsockname()[1]))
    os.rename(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, outdir, faults), daemon=True).start()


if __name__ == "__main__":
    main()
