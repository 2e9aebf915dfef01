"""What the scripted cluster peers (dxnode.py, agwengine.py) share: the script
file, the listening socket on a free 127.0.0.1 port, and a connection that
records what it receives while the script runs.

A peer subclasses Connection, turns received bytes into its own units in
take() and runs its own script steps over the connection.
"""
import socket
import time


def read_steps(path):
    """The script's steps: its non-empty lines that are no comment."""
    with open(path, encoding="latin-1") as f:
        return [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]


def unescape(text):
    """Script text with \\r, \\n, \\x07 escapes as bytes."""
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def serve_forever(handle):
    """Listens on a free 127.0.0.1 port, prints it as the first line of
    stdout, then serves one connection at a time with handle(conn)."""
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    print(srv.getsockname()[1], flush=True)
    while True:
        conn, _ = srv.accept()
        try:
            handle(conn)
        except OSError:
            pass
        finally:
            try:
                conn.close()
            except OSError:
                pass


class Connection:
    def __init__(self, conn, record_path):
        self.conn = conn
        self.record = record_path
        self.buf = b""

    def send(self, data):
        # Blocking: a slow reader must not make a large send time out (the
        # time-out of the last pump would apply to it).
        self.conn.settimeout(None)
        self.conn.sendall(data)

    def pump(self, timeout):
        """Receives for up to timeout seconds; False once the client has
        closed."""
        self.conn.settimeout(timeout)
        try:
            data = self.conn.recv(65536)
        except socket.timeout:
            return True
        if not data:
            return False
        self.buf += data
        self.take()
        return True

    def take(self):
        """Turns the complete units at the start of self.buf into records."""
        raise NotImplementedError

    def write_record(self, line):
        with open(self.record, "a", encoding="latin-1") as f:
            f.write(line + "\n")

    def wait_for(self, found, limit):
        """Pumps until found() is true (True), the client closes or limit
        seconds pass (False)."""
        end = time.time() + limit
        while time.time() < end:
            if found():
                return True
            if not self.pump(0.05):
                return False
        return False

    def pause(self, ms):
        """Waits ms milliseconds, still receiving; False once the client
        has closed."""
        end = time.time() + ms / 1000.0
        while time.time() < end:
            if not self.pump(0.02):
                return False
        return True

    def drain(self):
        """Receives until the client closes."""
        while self.pump(1.0):
            pass
