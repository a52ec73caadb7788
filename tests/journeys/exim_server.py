#!/usr/bin/python3
"""Debian's Exim on a loopback port for a journey, as tests/cli/exim_server.h starts it for the C++ tests:
the configuration tests/cli/exim.conf.in, STARTTLS with a certificate of a test authority of its own,
AUTH for one user over TLS only, every address @example.test delivered into one Maildir. As root Exim
delivers as nobody, so FOLDER must be reachable by nobody: make it outside cram's own temporary folder.

    exim_server.py start FOLDER    # prints the URL; FOLDER/ca.pem is the authority, FOLDER/password the password
    exim_server.py copies FOLDER   # once every message is delivered: "COUNT ADDRESS" for each address, sorted
    exim_server.py stop FOLDER
"""

import collections
import email
import grp
import os
import pathlib
import pwd
import signal
import socket
import subprocess
import sys
import time

USER, PASSWORD = "tessa", "exim-Pa55"
CONFIG = pathlib.Path(__file__).resolve().parent.parent / "cli" / "exim.conf.in"


def openssl(folder, *arguments):
    subprocess.run(["/usr/bin/openssl", *arguments], cwd=folder, check=True, capture_output=True)


def make_certificates(folder):
    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl(folder, "req", "-x509", *key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Solvane test CA")
    openssl(folder, "req", *key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    (folder / "server.ext").write_text("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl(folder, "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def start(folder):
    folder.mkdir(parents=True, exist_ok=True)
    make_certificates(folder)
    root = os.geteuid() == 0
    (folder / "box").mkdir(exist_ok=True)
    if root:  # as root Exim delivers as nobody, into a folder nobody may write
        os.chmod(folder, 0o711)
        os.chmod(folder / "box", 0o777)
    user, group = pwd.getpwuid(os.getuid()).pw_name, grp.getgrgid(os.getgid()).gr_name
    for _ in range(5):
        port = free_port()
        config = CONFIG.read_text()
        for name, value in {"@FOLDER@": str(folder), "@PORT@": str(port), "@EXIM_USER@": user,
                            "@EXIM_GROUP@": group, "@DELIVERY_USER@": "nobody" if root else user,
                            "@DELIVERY_GROUP@": "nogroup" if root else group, "@USER@": USER,
                            "@PASSWORD@": PASSWORD}.items():
            config = config.replace(name, value)
        (folder / "exim.conf").write_text(config)
        daemon = subprocess.Popen(["/usr/sbin/exim4", "-C", str(folder / "exim.conf"), "-bdf"], cwd=folder,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        for _ in range(100):
            if daemon.poll() is not None:
                break
            if listening(port):
                (folder / "pid").write_text(str(daemon.pid))
                (folder / "password").write_text(PASSWORD)
                print(f"smtp://127.0.0.1:{port}")
                return
            time.sleep(0.1)
        daemon.kill()
    sys.exit("Exim did not start")


def copies(folder):
    deadline = time.time() + 60
    while any((folder / "spool" / "input").glob("*")) and time.time() < deadline:
        time.sleep(0.05)
    counts = collections.Counter()
    for path in (folder / "box" / "Maildir" / "new").glob("*"):
        message = email.message_from_bytes(path.read_bytes())
        for address in message.get_all("Envelope-to", []):
            counts[address.strip()] += 1
    for address in sorted(counts):
        print(counts[address], address)


def stop(folder):
    pid = int((folder / "pid").read_text())
    try:
        os.killpg(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass


if __name__ == "__main__":
    {"start": start, "copies": copies, "stop": stop}[sys.argv[1]](pathlib.Path(sys.argv[2]).resolve())
