#!/usr/bin/env python3
"""A scripted DX-cluster node for the tests: speaks like a DXSpider node on a
free 127.0.0.1 port and records every line it receives.

usage: dxnode.py SCRIPT RECORD [PASSWORD]

Prints the port on the first line of stdout, then serves one connection at a
time. Each connection: "login: ", the call, then (when a password is given)
"Password: " and the password, the greeting and the ">" prompt; then the
script's steps:
  SEND text            one line, CR LF added
  SPLIT n text         the line in two TCP chunks cut after n characters
  BURST k text         k copies of the line in one chunk ({n} is the copy number)
  RAW text             bytes as written (\\r, \\n, \\x07 escapes), no line end
  LONG k n END         k lines of n bytes, each looking like the start of a
                       spot; END is crlf, lf or none (no line end at all)
  WAIT ms              pause
  EXPECT text          wait (up to 10 s) until a received line contains text
  CLOSE                the node closes the connection (mid-line if RAW before)
  HOLD                 keep the connection until the client closes it
Every received line is appended to RECORD as soon as it arrives.
"""
import sys
import time

from peerloop import Connection, read_steps, serve_forever, unescape


def main():
    script_path, record_path = sys.argv[1], sys.argv[2]
    password = sys.argv[3] if len(sys.argv) > 3 else ""
    steps = read_steps(script_path)
    serve_forever(lambda conn: serve(conn, steps, record_path, password))


class Peer(Connection):
    def __init__(self, conn, record_path):
        super().__init__(conn, record_path)
        self.lines = []

    def take(self):
        while b"\n" in self.buf:
            cut = self.buf.find(b"\n")
            line = self.buf[:cut].rstrip(b"\r").decode("latin-1")
            self.buf = self.buf[cut + 1:]
            self.lines.append(line)
            self.write_record(line)

    def expect(self, text, limit=10.0):
        def found():
            for i, l in enumerate(self.lines):
                if text in l:
                    del self.lines[: i + 1]
                    return True
            return False

        return self.wait_for(found, limit)


def serve(conn, steps, record_path, password):
    p = Peer(conn, record_path)
    p.send(b"login: ")
    while not p.lines:
        if not p.pump(10):
            return
    call = p.lines.pop(0).strip()
    if password:
        p.send(b"Password: ")
        if not p.expect(password):
            return
    p.send(("Hello %s, this is GB7TST in Testland\r\n" % call).encode("latin-1"))
    p.send(("%s de GB7TST 14-Dec-2026 1200Z dxspider >\r\n" % call).encode("latin-1"))
    for step in steps:
        word, _, rest = step.partition(" ")
        if word == "SEND":
            p.send(rest.encode("latin-1") + b"\r\n")
        elif word == "SPLIT":
            n, _, text = rest.partition(" ")
            data = text.encode("latin-1") + b"\r\n"
            p.send(data[: int(n)])
            time.sleep(0.15)
            p.send(data[int(n):])
        elif word == "BURST":
            k, _, text = rest.partition(" ")
            p.send(b"".join((text.replace("{n}", str(i)).encode("latin-1") + b"\r\n") for i in range(int(k))))
        elif word == "LONG":
            k, n, end = rest.split()
            head = b"DX de Q1ABC:     14025.0  Q9LONG       "
            body = head + b"x" * (int(n) - len(head))
            tail = {"crlf": b"\r\n", "lf": b"\n", "none": b""}[end]
            for _ in range(int(k)):
                p.send(body + tail)
        elif word == "RAW":
            p.send(unescape(rest))
        elif word == "WAIT":
            if not p.pause(int(rest)):
                return
        elif word == "EXPECT":
            if not p.expect(rest):
                return
        elif word == "CLOSE":
            return
        elif word == "HOLD":
            while p.pump(1.0):
                if any(l.strip().lower() == "bye" for l in p.lines):
                    return
            return
        p.pump(0.01)
    p.drain()


if __name__ == "__main__":
    main()
