"""An SMTP server for the benchmarks that accepts every message, counts it and keeps none of it.

Run as: /usr/bin/python3 bench/smtp_discard_sink.py PORTFILE LOGFILE
It listens on 127.0.0.1 at a port of the system's choosing, writes that port into PORTFILE once it
listens, and serves one connection at a time. When a connection ends it appends one line to LOGFILE:
"<messages accepted> <bytes of message data>". Message data is read in large pieces and only searched for
its end, so a 1.4 MB message costs the server little next to the client that sends it, and nothing is
written to disk.
"""

import os
import socket
import sys

END_OF_DATA = b"\r\n.\r\n"
CHUNK = 1 << 20


def serve(connection, log):
    messages = data_bytes = 0
    pending = b""

    def reply(text):
        connection.sendall(text.encode() + b"\r\n")

    def read_more():
        piece = connection.recv(CHUNK)
        if not piece:
            raise ConnectionError("closed")
        return piece

    reply("220 sink ready")
    try:
        while True:
            while b"\r\n" not in pending:
                pending += read_more()
            line, pending = pending.split(b"\r\n", 1)
            verb = line[:4].upper()
            if verb in (b"EHLO", b"HELO"):
                reply("250 sink")
            elif verb == b"DATA":
                reply("354 end with <CRLF>.<CRLF>")
                # The data starts on a fresh line, so an empty message ends at once with ".\r\n".
                data = b"\r\n" + pending
                data_bytes -= 2
                end = data.find(END_OF_DATA)
                while end < 0:
                    tail = data[-(len(END_OF_DATA) - 1):]
                    data_bytes += len(data) - len(tail)
                    data = tail + read_more()
                    end = data.find(END_OF_DATA)
                data_bytes += end
                pending = data[end + len(END_OF_DATA):]
                messages += 1
                reply("250 2.0.0 accepted")
            elif verb == b"QUIT":
                reply("221 bye")
                break
            else:  # MAIL, RCPT, RSET, NOOP
                reply("250 OK")
    except ConnectionError:
        pass
    log.write(f"{messages} {data_bytes}\n")
    log.flush()


def main(port_file, log_file):
    listener = socket.create_server(("127.0.0.1", 0))
    with open(port_file + ".tmp", "w") as out:
        out.write(f"{listener.getsockname()[1]}\n")
    os.rename(port_file + ".tmp", port_file)
    with open(log_file, "a") as log:
        while True:
            connection, _ = listener.accept()
            with connection:
                serve(connection, log)


if __name__ == "__main__":
    main(*sys.argv[1:])
