#!/usr/bin/env python3
"""Mail servers for the e-mail alert tests, on a free 127.0.0.1 port, which is
printed as the first line of output.

  smtppeer.py maildir DIR [USER PASSWORD] [--starttls CERTDIR]
      aiosmtpd keeping every message in the Maildir DIR. With USER and PASSWORD
      it offers AUTH LOGIN (also without TLS, as the peer is on loopback) and
      takes only that log-in. With --starttls it offers STARTTLS with a
      self-signed certificate made in CERTDIR.

  smtppeer.py script SCRIPT RECORD
      a scripted server for each connection: "SEND text" writes a line,
      "SPLIT n text" writes its first n bytes, waits, then the rest, "EXPECT
      text" waits for a line that starts with text, "HOLD" keeps the
      connection open and silent, "CLOSE" closes it. Every line received is
      appended to RECORD.
"""
import asyncio
import os
import socket
import ssl
import subprocess
import sys
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def run_maildir(args):
    try:
        import aiosmtpd  # noqa: F401
    except ImportError:
        # The Debian package serves the system's python3, which another
        # python3 first on the path may not see.
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise
    from aiosmtpd.controller import Controller
    from aiosmtpd.handlers import Mailbox
    from aiosmtpd.smtp import AuthResult, LoginPassword

    starttls = None
    if "--starttls" in args:
        i = args.index("--starttls")
        starttls = args[i + 1]
        args = args[:i] + args[i + 2:]
    folder = args[0]
    login = tuple(a.encode() for a in args[1:3]) if len(args) >= 3 else None

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (login is not None and isinstance(auth_data, LoginPassword)
              and (auth_data.login, auth_data.password) == login)
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    if login:
        kwargs.update(authenticator=authenticator, auth_require_tls=False, auth_required=True)
    if starttls:
        key = os.path.join(starttls, "key.pem")
        cert = os.path.join(starttls, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs.update(tls_context=context, require_starttls=False)
    port = free_port()
    controller = Controller(Mailbox(folder), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


def run_script(script_path, record_path):
    with open(script_path) as f:
        steps = [line.rstrip("\n") for line in f if line.strip()]

    async def serve(reader, writer):
        async def received_line():
            line = await reader.readline()
            if not line:
                return None
            text = line.decode("latin-1").rstrip("\r\n")
            with open(record_path, "a") as r:
                r.write(text + "\n")
            return text

        try:
            for step in steps:
                word, _, rest = step.partition(" ")
                if word == "SEND":
                    writer.write(rest.encode("latin-1") + b"\r\n")
                    await writer.drain()
                elif word == "SPLIT":
                    n, _, text = rest.partition(" ")
                    data = text.encode("latin-1") + b"\r\n"
                    writer.write(data[:int(n)])
                    await writer.drain()
                    await asyncio.sleep(0.4)
                    writer.write(data[int(n):])
                    await writer.drain()
                elif word == "EXPECT":
                    while True:
                        text = await received_line()
                        if text is None:
                            return
                        if text.lower().startswith(rest.lower()):
                            break
                elif word == "HOLD":
                    while await received_line() is not None:
                        pass
                    return
                elif word == "CLOSE":
                    break
        finally:
            writer.close()

    async def main():
        server = await asyncio.start_server(serve, "127.0.0.1", 0)
        print(server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await server.serve_forever()

    asyncio.run(main())


if __name__ == "__main__":
    if sys.argv[1] == "maildir":
        run_maildir(sys.argv[2:])
    else:
        run_script(sys.argv[2], sys.argv[3])
