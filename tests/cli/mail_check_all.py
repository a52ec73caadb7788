#!/usr/bin/python3
"""Sends every fixture message with solvane and checks what comes out.

    mail_check_all.py SOLVANE [NAME...] [--smtp] [--list]

fixtures/accepted/*.eml must be sent, one copy per person, each one right by mail_check.py (a
NAME.to.txt beside a message is its address file). fixtures/refused/*.eml and the generated messages
must be refused: status 2, one line "solvane: error: ..." on standard error, and nothing sent. NAME picks
a case by its name, or the cases whose names start so ("accepted/outlook", "refused/"). Copies go
into a temporary store's Outbox, or with --smtp to a loopback SMTP server (aiosmtpd with smtp_sink.py),
where each copy's envelope must also name only its person. Exits 0 when every case passes.
"""

import argparse
import os
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # run from the source tree, which stays as it was
import generated_messages
import mail_check

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"

# Part of the one error line, where the refusal has a wording the user must see.
REFUSAL_WORDS = {"refused/smime-signed-macro": "signature"}


def cases():
    """{name: (kind, message bytes, address file or None)} in a fixed order."""
    found = {}
    for path in sorted((FIXTURES / "accepted").glob("*.eml")):
        to_file = path.with_suffix(".to.txt")
        found["accepted/" + path.stem] = ("accepted", path.read_bytes(), to_file if to_file.exists() else None)
    for path in sorted((FIXTURES / "refused").glob("*.eml")):
        found["refused/" + path.stem] = ("refused", path.read_bytes(), None)
    for name, (kind, make) in generated_messages.MESSAGES.items():
        found["generated/" + name] = (kind, make(), None)
    return found


class SmtpSink:
    """aiosmtpd on a free loopback port, storing what it receives in `inbox`."""

    def __init__(self, folder):
        self.inbox = folder / "inbox"
        self.inbox.mkdir()
        for _ in range(5):
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                self.port = probe.getsockname()[1]
            self.process = subprocess.Popen(
                ["/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:%d" % self.port, "-c",
                 "smtp_sink.Sink", str(self.inbox)],
                env=dict(os.environ, PYTHONPATH=str(HERE)), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if self.wait_until_listening():
                return
            self.stop()
        raise RuntimeError("the SMTP sink did not start")

    def wait_until_listening(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def url(self):
        return "smtp://127.0.0.1:%d" % self.port

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def run_solvane(solvane, folder, name, message, to_file, sink):
    path = folder / (name.split("/")[-1] + ".eml")
    path.write_bytes(message)
    arguments = [solvane, "send", str(path), "--yes", "--store", str(folder / "store"),
                 "--data-dir", str(folder / "data")]
    if to_file:
        arguments += ["--to-file", str(to_file)]
    if sink:
        arguments += ["--smtp", sink.url(), "--smtp-insecure"]
    environment = dict(os.environ, HOME=str(folder), XDG_CONFIG_HOME=str(folder / "config"))
    return subprocess.run(arguments, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=300)


def sent_copies(folder, sink):
    where = sink.inbox if sink else folder / "store" / "Outbox"
    return mail_check.read_copies(where) if where.is_dir() else []


def envelope_problems(sink):
    """Each copy received over SMTP must have its To person as its only envelope recipient."""
    problems = []
    for path in sorted(sink.inbox.glob("*.eml")):
        recipients = [line.lower() for line in path.with_suffix(".rcpt").read_text().splitlines()[1:]]
        to = mail_check.parse(path.read_bytes()).get("to")
        addresses = [a.addr_spec.lower() for a in to.addresses] if to is not None else []
        if recipients != addresses:
            problems.append("%s: envelope recipients %s, but To names %s" % (path.name, recipients, addresses))
    return problems


def check_accepted(name, message, to_file, result, copies, sink):
    if result.returncode != 0:
        return ["solvane exited %d: %s" % (result.returncode, last_lines(result.stderr))]
    problems = mail_check.check(message, copies, to_file)
    return problems + (envelope_problems(sink) if sink else [])


def check_refused(name, result, copies):
    problems = []
    lines = result.stderr.decode("utf-8", "replace").splitlines()
    if result.returncode != 2:
        problems.append("solvane exited %d, not 2: %s" % (result.returncode, last_lines(result.stderr)))
    elif len(lines) != 1 or not lines[0].startswith("solvane: error: "):
        problems.append("the error is not one line \"solvane: error: ...\": %r" % lines[:5])
    elif REFUSAL_WORDS.get(name, "") not in lines[0]:
        problems.append("the error does not say %r: %s" % (REFUSAL_WORDS[name], lines[0]))
    if copies:
        problems.append("%d copies were sent before the refusal" % len(copies))
    return problems


def last_lines(stderr):
    lines = stderr.decode("utf-8", "replace").strip().splitlines()
    return " | ".join(lines[-3:]) if lines else "(nothing on standard error)"


def run_case(solvane, name, kind, message, to_file, smtp):
    with tempfile.TemporaryDirectory(prefix="solvane-mail-") as temp:
        folder = Path(temp)
        sink = SmtpSink(folder) if smtp else None
        try:
            result = run_solvane(solvane, folder, name, message, to_file, sink)
            copies = sent_copies(folder, sink)
        finally:
            if sink:
                sink.stop()
        if kind == "accepted":
            return check_accepted(name, message, to_file, result, copies, sink), len(copies)
        return check_refused(name, result, copies), len(copies)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("solvane", nargs="?")
    parser.add_argument("names", nargs="*", help="cases whose names start so; all when none")
    parser.add_argument("--smtp", action="store_true", help="send to a loopback SMTP server, not the Outbox")
    parser.add_argument("--list", action="store_true", help="print the case names and stop")
    arguments = parser.parse_intermixed_args()
    everything = cases()
    chosen = [n for n in everything if not arguments.names or any(
        n == p or (p not in everything and n.startswith(p)) for p in arguments.names)]
    if arguments.list:
        print("\n".join(chosen))
        return 0
    if not arguments.solvane or not chosen:
        parser.error("give the solvane program and names that match a case (--list shows them)")

    failed = 0
    for name in chosen:
        kind, message, to_file = everything[name]
        problems, count = run_case(os.path.abspath(arguments.solvane), name, kind, message, to_file, arguments.smtp)
        if problems:
            failed += 1
            print("FAIL %s" % name)
            for line in problems:
                print("    " + line)
        else:
            print("PASS %s (%s)" % (name, "%d copies" % count if kind == "accepted" else "refused"))
    print("%d of %d passed" % (len(chosen) - failed, len(chosen)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
