"""Runs a command on a pseudo-terminal of its own, as a person at a terminal would, and types a line
when the command asks for a password.

Run as: /usr/bin/python3 at_terminal.py LINE COMMAND [ARGUMENT...]
Prints all that the terminal showed, and exits with the command's exit status.
"""

import os
import pty
import sys


def main():
    line = sys.argv[1].encode()
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(sys.argv[2], sys.argv[2:])
    shown = b""
    typed = False
    while True:
        try:
            chunk = os.read(terminal, 4096)
        except OSError:  # the command has ended and the terminal closed
            break
        if not chunk:
            break
        shown += chunk
        if not typed and b"password for" in shown:
            os.write(terminal, line + b"\n")
            typed = True
    _, status = os.waitpid(pid, 0)
    sys.stdout.write(shown.decode("utf-8", "replace"))
    sys.exit(os.waitstatus_to_exitcode(status) if typed else 99)


if __name__ == "__main__":
    main()
