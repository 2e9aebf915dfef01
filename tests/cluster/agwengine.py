#!/usr/bin/env python3
"""A scripted AGW packet engine for the tests: serves the AGWPE TCP interface
on a free 127.0.0.1 port and plays the cluster node behind it. Every frame it
receives is recorded.

usage: agwengine.py SCRIPT RECORD

Prints the port on the first line of stdout, then serves one client at a
time. Each frame received is appended to RECORD as one line:
    KIND FROM TO LENGTH DATA     (DATA with \\r and \\n written as escapes)
The script's steps run in order once the client is connected:
  REGISTER ok|refuse|silent  how the next 'X' is answered (default ok)
  EXPECT K [text]            wait (up to 30 s) for a frame of kind K whose
                             data holds text
  CONNECTED                  'C' "*** CONNECTED With Station NODE" to the
                             client (NODE: the station of the last 'C' it sent)
  DATA text                  one 'D' frame from the node (\\r escapes)
  FRAMES k text              k 'D' frames in one TCP chunk ({n} numbered)
  SPLIT n text               one 'D' frame sent in two chunks cut after n bytes
  CUT n text                 a 'D' frame of which only n bytes are sent, then
                             the connection is closed
  DECLARE n                  a 'D' header declaring n data bytes, then close
  EMPTY                      a 'D' frame with no data
  DISCONNECTED               'd' "*** DISCONNECTED From Station NODE"
  WAIT ms                    pause (frames are still received)
  CLOSE                      close the connection
"""
import socket
import struct
import sys
import time

HEADER = struct.Struct("<B3xcxBx10s10sII")


def frame(kind, call_from, call_to, data=b"", pid=0xF0):
    return HEADER.pack(0, kind.encode(), pid, call_from.encode("latin-1"), call_to.encode("latin-1"), len(data), 0) + data


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def escape(data):
    return data.decode("latin-1").replace("\r", "\\r").replace("\n", "\\n")


class Client:
    def __init__(self, conn, record):
        self.conn = conn
        self.record = record
        self.buf = b""
        self.frames = []
        self.register = "ok"
        self.own = "MYCALL"
        self.node = "NODE"

    def pump(self, timeout):
        self.conn.settimeout(timeout)
        try:
            data = self.conn.recv(65536)
        except socket.timeout:
            return True
        if not data:
            return False
        self.buf += data
        while len(self.buf) >= HEADER.size:
            _, kind, _, cf, ct, n, _ = HEADER.unpack(self.buf[: HEADER.size])
            if len(self.buf) < HEADER.size + n:
                break
            body = self.buf[HEADER.size: HEADER.size + n]
            self.buf = self.buf[HEADER.size + n:]
            kind = kind.decode("latin-1")
            cf = cf.split(b"\0")[0].decode("latin-1")
            ct = ct.split(b"\0")[0].decode("latin-1")
            with open(self.record, "a", encoding="latin-1") as f:
                f.write("%s %s %s %d %s\n" % (kind, cf or "-", ct or "-", n, escape(body)))
            self.frames.append((kind, cf, ct, body))
            if kind == "X":
                self.own = cf
                if self.register == "ok":
                    self.send(frame("X", cf, "", b"\x01"))
                elif self.register == "refuse":
                    self.send(frame("X", cf, "", b"\x00"))
            elif kind == "C":
                self.node = ct
        return True

    def send(self, data):
        self.conn.settimeout(None)
        self.conn.sendall(data)

    def expect(self, kind, text, limit=30.0):
        end = time.time() + limit
        while time.time() < end:
            for i, (k, _, _, body) in enumerate(self.frames):
                if k == kind and text.encode("latin-1") in body:
                    del self.frames[: i + 1]
                    return True
            if not self.pump(0.05):
                return False
        return False

    def node_frame(self, kind, data):
        return frame(kind, self.node, self.own, data)


def serve(conn, steps, record):
    c = Client(conn, record)
    try:
        for step in steps:
            word, _, rest = step.partition(" ")
            if word == "REGISTER":
                c.register = rest.strip()
            elif word == "EXPECT":
                kind, _, text = rest.partition(" ")
                if not c.expect(kind, text):
                    return
            elif word == "CONNECTED":
                c.send(c.node_frame("C", ("*** CONNECTED With Station %s\r" % c.node).encode("latin-1")))
            elif word == "DATA":
                c.send(c.node_frame("D", unescape(rest)))
            elif word == "FRAMES":
                k, _, text = rest.partition(" ")
                c.send(b"".join(c.node_frame("D", unescape(text.replace("{n}", str(i)))) for i in range(int(k))))
            elif word == "SPLIT":
                n, _, text = rest.partition(" ")
                whole = c.node_frame("D", unescape(text))
                c.send(whole[: int(n)])
                time.sleep(0.2)
                c.send(whole[int(n):])
            elif word == "CUT":
                n, _, text = rest.partition(" ")
                whole = c.node_frame("D", unescape(text))
                c.send(whole[: int(n)])
                return
            elif word == "DECLARE":
                c.send(HEADER.pack(0, b"D", 0xF0, c.node.encode(), c.own.encode(), int(rest), 0))
                return
            elif word == "EMPTY":
                c.send(c.node_frame("D", b""))
            elif word == "DISCONNECTED":
                c.send(c.node_frame("d", ("*** DISCONNECTED From Station %s\r" % c.node).encode("latin-1")))
            elif word == "WAIT":
                end = time.time() + int(rest) / 1000.0
                while time.time() < end:
                    if not c.pump(0.02):
                        return
            elif word == "CLOSE":
                return
            c.pump(0.01)
        while c.pump(1.0):
            pass
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    script_path, record = sys.argv[1], sys.argv[2]
    with open(script_path, encoding="latin-1") as f:
        steps = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    print(srv.getsockname()[1], flush=True)
    while True:
        conn, _ = srv.accept()
        serve(conn, steps, record)


if __name__ == "__main__":
    main()
