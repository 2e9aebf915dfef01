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
import struct
import sys
import time

from peerloop import Connection, read_steps, serve_forever, unescape

HEADER = struct.Struct("<B3xcxBx10s10sII")


def frame(kind, call_from, call_to, data=b"", pid=0xF0):
    return HEADER.pack(0, kind.encode(), pid, call_from.encode("latin-1"), call_to.encode("latin-1"), len(data), 0) + data


def escape(data):
    return data.decode("latin-1").replace("\r", "\\r").replace("\n", "\\n")


class Client(Connection):
    def __init__(self, conn, record):
        super().__init__(conn, record)
        self.frames = []
        self.register = "ok"
        self.own = "MYCALL"
        self.node = "NODE"

    def take(self):
        while len(self.buf) >= HEADER.size:
            _, kind, _, cf, ct, n, _ = HEADER.unpack(self.buf[: HEADER.size])
            if len(self.buf) < HEADER.size + n:
                break
            body = self.buf[HEADER.size: HEADER.size + n]
            self.buf = self.buf[HEADER.size + n:]
            kind = kind.decode("latin-1")
            cf = cf.split(b"\0")[0].decode("latin-1")
            ct = ct.split(b"\0")[0].decode("latin-1")
            self.write_record("%s %s %s %d %s" % (kind, cf or "-", ct or "-", n, escape(body)))
            self.frames.append((kind, cf, ct, body))
            if kind == "X":
                self.own = cf
                if self.register == "ok":
                    self.send(frame("X", cf, "", b"\x01"))
                elif self.register == "refuse":
                    self.send(frame("X", cf, "", b"\x00"))
            elif kind == "C":
                self.node = ct

    def expect(self, kind, text, limit=30.0):
        def found():
            for i, (k, _, _, body) in enumerate(self.frames):
                if k == kind and text.encode("latin-1") in body:
                    del self.frames[: i + 1]
                    return True
            return False

        return self.wait_for(found, limit)

    def node_frame(self, kind, data):
        return frame(kind, self.node, self.own, data)


def serve(conn, steps, record):
    c = Client(conn, record)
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
            if not c.pause(int(rest)):
                return
        elif word == "CLOSE":
            return
        c.pump(0.01)
    c.drain()


def main():
    script_path, record = sys.argv[1], sys.argv[2]
    steps = read_steps(script_path)
    serve_forever(lambda conn: serve(conn, steps, record))


if __name__ == "__main__":
    main()
