#!/usr/bin/env python3
"""Stand-in for the LoTW web service on 127.0.0.1.

GET  /lotwuser/lotwreport.adi  answers the report set by PUT /_report (mode ok),
     or: html (the log-on page LoTW sends for a wrong password), refused (the
     short "Username/password incorrect" body), empty, 500, stall (never answers).
POST /lotwuser/upload  takes the multipart field "upfile" (Base64) and answers
     "accepted" (mode ok), "rejected", or junk (an answer without the markers).
GET  /_control?service=report|upload&mode=<mode> switches the answers.
Every request is one JSON line in the log file: method, path, raw query, the
query as parsed, headers, and for an upload the decoded file bytes in Base64.

Usage: lotw_server.py --log FILE [--port N]; the first line written to
standard output is the port listened on.
"""
import argparse
import base64
import email.parser
import email.policy
import json
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

modes = {"report": "ok", "upload": "ok"}
report = [b""]
lock = threading.Lock()
log_file = None

HTML = b"<HTML><HEAD><TITLE>Logbook of the World</TITLE></HEAD><BODY>Log on</BODY></HTML>\r\n"
UPLOAD_OK = (b"<html><body><!-- .UPL. accepted -->\r\n"
             b"<!-- .UPLMESSAGE. File queued for processing -->\r\n</body></html>")
UPLOAD_REJECTED = (b"<html><body><!-- .UPL. rejected -->\r\n"
                   b"<!-- .UPLMESSAGE. Certificate not valid -->\r\n</body></html>")


def record(entry):
    with lock:
        with open(log_file, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="text/html"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_PUT(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/_report":
            report[0] = body
        self.answer(200, b"ok", "text/plain")

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/_control":
            modes[query["service"]] = query["mode"]
            self.answer(200, b"ok", "text/plain")
            return
        record({"method": "GET", "path": url.path, "rawQuery": url.query, "query": query,
                "headers": dict(self.headers.items())})
        if url.path.lower() != "/lotwuser/lotwreport.adi":
            self.answer(404, b"not here")
            return
        mode = modes["report"]
        if mode == "stall":
            time.sleep(3600)
            return
        if mode == "500":
            self.answer(500, b"Server error")
        elif mode == "html":
            self.answer(200, HTML)
        elif mode == "refused":
            self.answer(200, b"Username/password incorrect\r\n", "text/plain")
        elif mode == "empty":
            self.answer(200, b"", "text/plain")
        else:
            self.answer(200, report[0], "application/x-arrl-adif")

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        content_type = self.headers.get("Content-Type", "")
        entry = {"method": "POST", "path": url.path, "rawQuery": url.query,
                 "query": dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True)),
                 "headers": dict(self.headers.items()), "body": base64.b64encode(body).decode()}
        if content_type.startswith("multipart/form-data"):
            msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
            for part in msg.iter_parts():
                if part.get_param("name", header="content-disposition") == "upfile":
                    raw = part.get_payload(decode=False)
                    entry["filename"] = part.get_param("filename", header="content-disposition")
                    entry["upfile"] = base64.b64encode(base64.b64decode("".join(raw.split()))).decode()
        record(entry)
        mode = modes["upload"]
        if mode == "rejected":
            self.answer(200, UPLOAD_REJECTED)
        elif mode == "junk":
            self.answer(200, b"<html><body>Service busy</body></html>")
        else:
            self.answer(200, UPLOAD_OK)


def main():
    global log_file
    p = argparse.ArgumentParser()
    p.add_argument("--log", required=True)
    p.add_argument("--port", type=int, default=0)
    a = p.parse_args()
    log_file = a.log
    server = ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
