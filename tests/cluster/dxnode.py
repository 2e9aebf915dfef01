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
import socket
import sys
import time


def main():
    script_path, record_path = sys.argv[1], sys.argv[2]
    password = sys.argv[3] if len(sys.argv) > 3 else ""
    with open(script_path, encoding="latin-1") as f:
        steps = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    print(srv.getsockname()[1], flush=True)
    while True:
        conn, _ = srv.accept()
        serve(conn, steps, record_path, password)


class Peer:
    def __init__(self, conn, record_path):
        self.conn = conn
        self.buf = b""
        self.lines = []
        self.record = record_path

    def send(self, data):
        # Blocking: a slow reader must not make a large send time out (the
        # time-out of the last pump would apply to it).
        self.conn.settimeout(None)
        self.conn.sendall(data)

    def pump(self, timeout):
        self.conn.settimeout(timeout)
        try:
            data = self.conn.recv(65536)
        except socket.timeout:
            return True
        if not data:
            return False
        self.buf += data
        while b"\r\n" in self.buf or b"\n" in self.buf:
            cut = self.buf.find(b"\n")
            line = self.buf[:cut].rstrip(b"\r").decode("latin-1")
            self.buf = self.buf[cut + 1:]
            self.lines.append(line)
            with open(self.record, "a", encoding="latin-1") as f:
                f.write(line + "\n")
        return True

    def expect(self, text, limit=10.0):
        end = time.time() + limit
        while time.time() < end:
            for i, l in enumerate(self.lines):
                if text in l:
                    del self.lines[: i + 1]
                    return True
            if not self.pump(0.05):
                return False
        return False


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def serve(conn, steps, record_path, password):
    p = Peer(conn, record_path)
    try:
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
                end = time.time() + int(rest) / 1000.0
                while time.time() < end:
                    if not p.pump(0.02):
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
        while p.pump(1.0):
            pass
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


if __name__ == "__main__":
    main()
