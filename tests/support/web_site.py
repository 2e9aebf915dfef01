#!/usr/bin/env python3
"""A small web site on 127.0.0.1 for the browser and download tests.

Serves the files of a folder. Every request is written to the log file as one
line: the method and the path with its query. A few paths answer otherwise:
/_status/<code> answers that status with a short page, /_stall reads the
request and never answers.

Usage: web_site.py --root FOLDER --log FILE
The first line written to standard output is the port listened on.
"""
import argparse
import mimetypes
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
# Pages of the program's help site end in .aspx; update pages in .htm.
mimetypes.add_type("text/html", ".aspx")
mimetypes.add_type("text/html", ".htm")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def reply(self, status, ctype, body):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_GET(self):
        with lock:
            self.server.log.write("%s %s\n" % (self.command, self.path))
            self.server.log.flush()
        path = urllib.parse.urlsplit(self.path).path
        if path == "/_stall":
            time.sleep(3600)
            return
        if path.startswith("/_status/"):
            code = int(path.rsplit("/", 1)[1])
            return self.reply(code, "text/html", b"<html><body>status %d</body></html>" % code)
        name = os.path.normpath(urllib.parse.unquote(path)).lstrip("/")
        full = os.path.join(self.server.root, name)
        if name.startswith("..") or not os.path.isfile(full):
            return self.reply(404, "text/html", b"<html><body>Not Found</body></html>")
        with open(full, "rb") as f:
            body = f.read()
        ctype = mimetypes.guess_type(full)[0] or "application/octet-stream"
        if ctype.startswith("text/"):
            ctype += "; charset=utf-8"
        self.reply(200, ctype, body)

    do_HEAD = do_GET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = os.path.abspath(args.root)
    server.log = open(args.log, "a", encoding="utf-8")
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
