#!/usr/bin/python3
"""A loopback SMTP server that a journey starts in its background.

    smtp_server.py start FOLDER [--login USER:PASSWORD] [OPTION...]
        starts the server and prints its URL once it listens
    smtp_server.py received FOLDER
        prints, in the order they came, each received message's envelope recipient and Subject
    smtp_server.py stop FOLDER

It is aiosmtpd with the handler of tests/cli/smtp_sink.py (whose OPTIONs it takes, e.g.
refuse=a@x.org), storing what it receives in FOLDER/inbox. With --login it is a submission server:
STARTTLS with a certificate for 127.0.0.1 issued by FOLDER/ca.pem (made here with openssl), and mail
only after a login over TLS. It ends on stop, or by itself after ten minutes.
"""

import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
from email import policy
from email.parser import BytesParser
from pathlib import Path

sys.dont_write_bytecode = True  # run from the source tree, which stays as it was
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "cli"))

LIFETIME = 600


def openssl(folder, *arguments):
    subprocess.run(["/usr/bin/openssl", *arguments], cwd=folder, check=True, capture_output=True)


def make_certificates(folder):
    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl(folder, "req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Solvane journey CA")
    openssl(folder, "req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    (folder / "server.ext").write_text("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl(folder, "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def login_parameters(folder, login):
    from aiosmtpd.smtp import AuthResult, LoginPassword

    make_certificates(folder)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(folder / "server.pem", folder / "server.key")
    user, password = (part.encode() for part in login.split(":", 1))

    def authenticate(server, session, envelope, mechanism, data):
        return AuthResult(success=isinstance(data, LoginPassword) and (data.login, data.password) == (user, password))

    return dict(tls_context=context, require_starttls=True, authenticator=authenticate, auth_required=True,
                auth_require_tls=True)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(folder, arguments):
    from aiosmtpd.controller import Controller
    import smtp_sink

    login = None
    if arguments[:1] == ["--login"]:
        login, arguments = arguments[1], arguments[2:]
    inbox = folder / "inbox"
    inbox.mkdir()
    parameters = login_parameters(folder, login) if login else {}
    # A port found free may be taken before the server binds it: another one is tried.
    for _ in range(5):
        port = free_port()
        controller = Controller(smtp_sink.Sink.from_cli(None, str(inbox), *arguments), hostname="127.0.0.1",
                                port=port, **parameters)
        try:
            controller.start()
            break
        except Exception:
            time.sleep(0.1)
    else:
        raise RuntimeError("the SMTP server did not start")
    stopped = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopped.set())
    (folder / "url.tmp").write_text("smtp://127.0.0.1:%d\n" % port)
    os.rename(folder / "url.tmp", folder / "url")
    stopped.wait(LIFETIME)
    controller.stop()


def start(folder, arguments):
    folder.mkdir()
    with open(folder / "log", "wb") as log:
        server = subprocess.Popen([sys.executable, __file__, "serve", str(folder), *arguments], stdin=subprocess.DEVNULL,
                                  stdout=log, stderr=log, start_new_session=True)
    (folder / "pid").write_text("%d\n" % server.pid)
    deadline = time.monotonic() + 30
    while not (folder / "url").exists():
        if server.poll() is not None or time.monotonic() > deadline:
            sys.exit("smtp_server.py: the server did not start:\n" + (folder / "log").read_text())
        time.sleep(0.05)
    print((folder / "url").read_text().strip())


def received(folder):
    for message in sorted((folder / "inbox").glob("*.eml")):
        recipients = message.with_suffix(".rcpt").read_text().splitlines()[1:]
        subject = BytesParser(policy=policy.default).parse(message.open("rb"))["Subject"]
        print("%s: %s" % (", ".join(recipients), subject))


def stop(folder):
    os.kill(int((folder / "pid").read_text()), signal.SIGTERM)


def main():
    command, folder, arguments = sys.argv[1], Path(sys.argv[2]).resolve(), sys.argv[3:]
    {"start": lambda: start(folder, arguments), "serve": lambda: serve(folder, arguments),
     "received": lambda: received(folder), "stop": lambda: stop(folder)}[command]()


if __name__ == "__main__":
    main()
