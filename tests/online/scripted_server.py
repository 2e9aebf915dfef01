#!/usr/bin/env python3
"""Scripted stand-in for the online logbooks and XML callbooks, on 127.0.0.1.

Every request is recorded as one JSON line in the log file (method, path,
query, headers, the raw body in base64, and the form fields as Python's own
readers parse them). Each service answers as the real one does; the answer can
be switched per service with GET /_control?service=<name>&mode=<mode>, where
mode is ok, slow (wait `delay` seconds, then ok), 500, 403, duplicate,
expired (callbooks: the next search reports an expired session once),
redirect (a redirect to a plain-http address elsewhere), auth (the service's
answer to a wrong log-on), proxy (a proxy's HTML page with status 200), huge
(50 MB of page with status 200), pour (200 MB of page with status 200 that
starts short: 100 bytes, after 0.3 s 32 KB, after 20 ms the rest as fast as
it goes), stall (the request is read and never
answered), trickle (an answer that comes one byte every half second), hang
(the status, the headers and one byte of the answer, then nothing), big
(callbooks: a 900 KB record), big5 (callbooks: a 5 MB record sent at once) or
huge200 (callbooks: 200 MB with status 200).
A delay other than 0 holds any answer back that many seconds.

The callbook web pages (/db/CALL, /call/CALL, /manager/man_result.php?call=CALL,
/CALL/text) answer as service "webpage" with a small HTML page that names the
callsign asked for.

Usage: scripted_server.py --log FILE [--port N] [--tls CERT KEY]
The first line written to standard output is the port listened on.
"""
import argparse
import base64
import email.parser
import email.policy
import html
import json
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SERVICES = {
    "/qslcard/ImportADIF.cfm": "eqsl",
    "/newentry.aspx": "hrdlog",
    "/api": "qrzlog",
    "/qso_realtime.php": "hamqth",
    "/api/v1/qso": "qsldesk",
    "/realtime.php": "clublog",
    "/xml.php": "hamqthxml",
    "/xml/current/": "qrzxml",
    "/xml": "qrzcq",
}

# Club Log's log upload and log search.
CLUBLOG_SERVICES = {
    "/putlogs.php": "clublogputlogs",
    "/logsearchjson.php": "clublogsearch",
}
SERVICES.update(CLUBLOG_SERVICES)

modes = {}
delays = {}
lock = threading.Lock()
log_file = None


def parse_form(content_type, body):
    """The form fields as the standard library reads them."""
    if content_type.startswith("application/x-www-form-urlencoded"):
        return {k: v for k, v in urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True)}
    if content_type.startswith("multipart/form-data"):
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
        fields = {}
        for part in msg.iter_parts():
            name = part.get_param("name", header="content-disposition")
            payload = part.get_payload(decode=True) or b""
            fields[name] = payload.decode("utf-8", "replace")
            if part.get_filename():
                fields[name + "_name"] = part.get_filename()
        return fields
    return {}


PROXY_PAGE = ("<!DOCTYPE html><html><head><title>Network access message</title>"
              "<style>body{font-family:sans-serif}</style></head><body><h1>Network access message</h1>"
              "<p>The page you are trying to reach is not available. Please log on to the guest network"
              " <b>first</b>.</p><script>document.title='x';</script></body></html>")


def big_record(service, call, size):
    """A whole callbook record padded to about size bytes with an unknown element."""
    pad = "<remarks>" + ("Lorem ipsum dolor sit amet, 73 de " * (size // 34 + 1))[:size] + "</remarks>"
    if service == "hamqthxml":
        return ("<HamQTH version=\"2.7\"><search><callsign>%s</callsign><nick>Hans</nick><qth>Berlin</qth>"
                "<country>Germany</country>%s</search></HamQTH>") % (call.lower(), pad)
    if service == "qrzxml":
        return ("<QRZDatabase><Callsign><call>%s</call><fname>John</fname><name>Doe</name><country>USA</country>"
                "%s</Callsign><Session><Key>k</Key></Session></QRZDatabase>") % (call.upper(), pad)
    return ("<QRZCQDatabase><Callsign><call>%s</call><name>Anna</name><qth>Wien</qth>%s</Callsign>"
            "</QRZCQDatabase>") % (call.lower(), pad)


def clublog_answer(service, mode, query, fields):
    """Club Log's log upload (mode junk: a reply without its marker) and log
    search (junk: a cut JSON text, empty: no body at all)."""
    if service == "clublogputlogs":
        if mode == "junk":
            return 200, "text/plain", "Something else happened"
        if not fields.get("email") or not fields.get("password"):
            return 403, "text/plain", "Invalid login"
        return 200, "text/plain", "%s=>%s QSOs queued for %s." % (
            fields.get("file_name", "log"), fields.get("file", "").upper().count("<EOR>"), fields.get("callsign", ""))
    if mode == "junk":
        return 200, "application/json", '{"20":{"C":1,'
    if mode == "empty":
        return 200, "application/json", ""
    log = query.get("log", "")
    if log.upper().startswith("NOREG"):
        return 200, "text/plain", "The callsign %s is not registered with Club Log" % log
    if log.upper().startswith("NOQSO"):
        return 200, "application/json", "[]"
    return 200, "application/json", '{"20":{"C":1,"P":0,"D":2},"40":{"C":3},"11":{"P":1}}'


def web_page_call(url):
    """The callsign a callbook web page asks for, None for any other path."""
    parts = [urllib.parse.unquote(p) for p in url.path.strip("/").split("/")]
    if len(parts) == 2 and parts[0] in ("db", "call"):
        return parts[1]
    if len(parts) == 2 and parts[1] == "text":
        return parts[0]
    if url.path == "/manager/man_result.php":
        return dict(urllib.parse.parse_qsl(url.query)).get("call", "")
    return None


def answer(service, mode, query, fields, url=None):
    """Status, content type and body for one request."""
    if service == "webpage":
        call = html.escape(web_page_call(url))
        return 200, "text/html", ("<html><head><title>%s</title></head><body><h1>Callbook page of %s</h1>"
                                  "<p>Licensed since 1987, QTH Berlin.</p></body></html>") % (call, call)
    if service in CLUBLOG_SERVICES.values():
        return clublog_answer(service, mode, query, fields)
    dup = mode == "duplicate"
    if mode == "proxy":
        return 200, "text/html", PROXY_PAGE
    if mode == "auth":
        if service == "hrdlog":
            return 200, "text/xml", "<?xml version=\"1.0\"?><NewEntry><insert>3</insert></NewEntry>"
        if service == "qrzlog":
            return 200, "text/plain", "RESULT=AUTH&REASON=invalid api key <b>x</b>" + (" padding" * 5000)
    if mode == "big" and service in ("hamqthxml", "qrzxml", "qrzcq") and "username" not in query and "u" not in query:
        return 200, "text/xml", big_record(service, query.get("callsign", ""), 900 * 1024)
    if mode == "big5" and service in ("hamqthxml", "qrzxml", "qrzcq") and "username" not in query and "u" not in query:
        return 200, "text/xml", big_record(service, query.get("callsign", ""), 5 << 20)
    if service == "eqsl":
        if dup:
            return 200, "text/html", "<HTML><BODY>Result: 0 out of 1 records added<BR>\r\nWarning: Bad record: Duplicate<BR>\r\n</BODY></HTML>"
        return 200, "text/html", "<HTML><HEAD></HEAD><BODY>Result: 1 out of 1 records added<BR>\r\n</BODY></HTML>"
    if service == "hrdlog":
        return 200, "text/xml", "<?xml version=\"1.0\"?><NewEntry><insert>%s</insert></NewEntry>" % ("2" if dup else "1")
    if service == "qrzlog":
        return 200, "text/plain", "RESULT=FAIL&REASON=Unable to add QSO to database: duplicate" if dup else "RESULT=OK&LOGID=130877825&COUNT=1"
    if service == "hamqth":
        return 200, "text/plain", "QSO already exists" if dup else "QSO inserted"
    if service == "qsldesk":
        return 201, "application/json", '{"accepted": %d, "duplicates": %d}' % ((0, 1) if dup else (1, 0))
    if service == "clublog":
        return 200, "text/plain", "Dupe" if dup else "OK"
    if service == "hamqthxml":
        if "u" in query:
            return 200, "text/xml", "<?xml version=\"1.0\"?><HamQTH version=\"2.7\"><session><session_id>sid-%d</session_id></session></HamQTH>" % time.time_ns()
        if mode == "expired":
            modes["hamqthxml"] = "ok"
            return 200, "text/xml", "<HamQTH><session><error>Session does not exist or expired</error></session></HamQTH>"
        call = query.get("callsign", "")
        if call.upper().startswith("NOCALL"):
            return 200, "text/xml", "<HamQTH><session><error>Callsign not found</error></session></HamQTH>"
        return 200, "text/xml", ("<HamQTH version=\"2.7\"><search><callsign>%s</callsign><nick>Hans</nick><qth>Berlin</qth>"
                                 "<country>Germany</country><adif>230</adif><itu>28</itu><cq>14</cq><grid>JO62QM</grid>"
                                 "<adr_name>Hans Muster</adr_name><adr_city>Berlin</adr_city><lotw>Y</lotw><eqsl>N</eqsl>"
                                 "<us_state></us_state></search></HamQTH>") % call.lower()
    if service == "qrzxml":
        if "username" in query:
            return 200, "text/xml", "<QRZDatabase><Session><Key>qrzkey%d</Key></Session></QRZDatabase>" % time.time_ns()
        if mode == "expired":
            modes["qrzxml"] = "ok"
            return 200, "text/xml", "<QRZDatabase><Session><Error>Session Timeout</Error></Session></QRZDatabase>"
        call = query.get("callsign", "")
        return 200, "text/xml", ("<QRZDatabase><Callsign><call>%s</call><fname>John</fname><name>Doe</name>"
                                 "<country>USA</country><lotw>1</lotw><cqzone>0</cqzone><image>https://x/NONE</image>"
                                 "</Callsign><Session><Key>k</Key></Session></QRZDatabase>") % call.upper()
    if service == "qrzcq":
        if "username" in query:
            return 200, "text/xml", "<QRZCQDatabase><Session><Key>cqkey</Key></Session></QRZCQDatabase>"
        if mode == "expired":
            modes["qrzcq"] = "ok"
            return 200, "text/xml", "<QRZCQDatabase><Session><Error>Session Timeout</Error></Session></QRZCQDatabase>"
        call = query.get("callsign", "")
        return 200, "text/xml", ("<QRZCQDatabase><Callsign><call>%s</call><name>Anna</name><qth>Wien</qth>"
                                 "<country>Austria</country><cq>15</cq></Callsign></QRZCQDatabase>") % call.lower()
    return 404, "text/plain", "unknown"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if url.path == "/_control":
            q = dict(urllib.parse.parse_qsl(url.query))
            with lock:
                modes[q["service"]] = q.get("mode", "ok")
                delays[q["service"]] = float(q.get("delay", "0"))
            return self.reply(200, "text/plain", "ok")
        # QRZ's XML interface separates its parameters with ";".
        query = dict(urllib.parse.parse_qsl(url.query.replace(";", "&"), keep_blank_values=True))
        service = SERVICES.get(url.path, "unknown")
        if service == "unknown" and web_page_call(url) is not None:
            service = "webpage"
        ctype = self.headers.get("Content-Type", "")
        record = {
            "service": service, "method": self.command, "path": url.path, "query": url.query,
            "headers": {k: v for k, v in self.headers.items()},
            "body": base64.b64encode(body).decode(), "form": parse_form(ctype, body) if body else {},
        }
        with lock:
            log_file.write(json.dumps(record) + "\n")
            log_file.flush()
            mode = modes.get(service, "ok")
            delay = delays.get(service, 0)
        if mode == "slow":
            time.sleep(delay or 2)
        elif delay:
            time.sleep(delay)
        callbook = service in ("hamqthxml", "qrzxml", "qrzcq") and "username" not in query and "u" not in query
        if mode == "stall":
            time.sleep(3600)
            return
        if mode == "trickle":
            return self.stream(service, 200, "text/plain", 1 << 20, 1, 0.5)
        if mode == "hang":
            return self.stream(service, 200, "text/plain", 1 << 20, 1, 3600)
        if mode == "huge" and service not in ("hamqthxml", "qrzxml", "qrzcq"):
            return self.stream(service, 200, "text/html", 50 << 20, 64 << 10, 0)
        if mode == "pour":
            return self.stream(service, 200, "text/html", 200 << 20, 64 << 10, 0, lead=((100, 0.3), (32 << 10, 0.02)))
        if mode == "huge200" and callbook:
            return self.stream(service, 200, "text/xml", 200 << 20, 64 << 10, 0)
        if mode == "500":
            return self.reply(500, "text/plain", "Internal Server Error")
        if mode == "403":
            return self.reply(403, "text/plain", "Forbidden")
        if mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "http://example.invalid" + url.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        status, ctype, text = answer(service, mode, query, record["form"], url)
        self.reply(status, ctype, text)

    def stream(self, service, status, ctype, length, chunk, pause, lead=()):
        """A body of length bytes sent chunk by chunk, after the lead's parts (each
        its size in bytes and the pause after it); a client that hangs up ends it.

        Once it ends, how much of the body the client's side took (the bytes
        its system accepted) is logged as service "_stream" ("of" the service,
        "sent", "length"): no request, ScriptedServer.h lists it apart."""
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        block = (b"<p>" + b"x" * (max(chunk, 8) - 3))[:chunk]
        sent = 0
        try:
            for size, wait in lead:
                self.wfile.write((b"<p>" + b"x" * size)[:size])
                self.wfile.flush()
                sent += size
                time.sleep(wait)
            while sent < length:
                self.wfile.write(block[:min(chunk, length - sent)])
                self.wfile.flush()
                sent += chunk
                if pause:
                    time.sleep(pause)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True
        with lock:
            log_file.write(json.dumps({"service": "_stream", "of": service, "sent": min(sent, length),
                                       "length": length}) + "\n")
            log_file.flush()

    def reply(self, status, ctype, text):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = handle_any
    do_POST = handle_any


def main():
    global log_file
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = ap.parse_args()
    log_file = open(args.log, "a", encoding="utf-8")
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
