#!/usr/bin/env python3
"""Loopback stand-ins for the publisher's servers, for the services' tests.

    PublisherTestServers.py tcp FOLDER REQUEST REPLY [SPLIT]
        The profile and push servers: each connection's first REQUEST bytes are written to
        FOLDER/packet-N.bin, then REPLY bytes are sent back (in two pieces, the first SPLIT bytes
        long, when SPLIT is given).
    PublisherTestServers.py http FOLDER
        The banner, portal and tracking servers. Every request is appended to FOLDER/requests.log as
        one JSON line (method, path, body). Replies: POST /banner/init sends FOLDER/init.json, POST
        /banner/data FOLDER/data.json, POST /phone_login/check.php FOLDER/login.txt, GET /files/NAME
        FOLDER/files/NAME, and any other path (its query left out) FOLDER/site/PATH when there is
        such a file (the portal's pages; a folder's path ending in "/" its index.html); anything
        else gets 404. Files go with the content type of their extension. A site path that
        FOLDER/slow.json names (path to seconds) is answered that many seconds late, as a slow
        page is.

Both listen on 127.0.0.1 on a port the system picks, print it, and run until standard input closes.
"""
import json
import mimetypes
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def serve_tcp(folder, request_length, reply_length, split):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    count = 0

    def handle(connection, number):
        with connection:
            data = b""
            while len(data) < request_length:
                chunk = connection.recv(request_length - len(data))
                if not chunk:
                    break
                data += chunk
            path = os.path.join(folder, "packet-%d.bin" % number)
            with open(path + ".new", "wb") as f:
                f.write(data)
            os.rename(path + ".new", path)
            if len(data) < request_length:
                return
            reply = bytes(range(1, reply_length + 1))
            if split:
                connection.sendall(reply[:split])
                threading.Event().wait(0.05)
                connection.sendall(reply[split:])
            else:
                connection.sendall(reply)

    def accept():
        nonlocal count
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=handle, args=(connection, count), daemon=True).start()
            count += 1

    threading.Thread(target=accept, daemon=True).start()


def serve_http(folder):
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *arguments):
            pass

        def record(self, body):
            with lock, open(os.path.join(folder, "requests.log"), "a") as log:
                log.write(
                    json.dumps(
                        {
                            "method": self.command,
                            "path": self.path,
                            "agent": self.headers.get("User-Agent", ""),
                            "body": body.decode("utf-8", "replace"),
                        }
                    )
                    + "\n"
                )

        def reply(self, name):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", mimetypes.guess_type(path)[0] or "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            self.record(body)
            routes = {"/banner/init": "init.json", "/banner/data": "data.json", "/phone_login/check.php": "login.txt"}
            self.reply(routes.get(self.path) or self.site_file())

        def do_GET(self):
            self.record(b"")
            if self.path.startswith("/files/") and "/" not in self.path[len("/files/") :]:
                self.reply(os.path.join("files", self.path[len("/files/") :]))
            else:
                self.delay()
                self.reply(self.site_file())

        def delay(self):
            slow = os.path.join(folder, "slow.json")
            if os.path.isfile(slow):
                with open(slow, encoding="utf-8") as f:
                    time.sleep(json.load(f).get(self.path.split("?", 1)[0].lstrip("/"), 0))

        def site_file(self):
            path = self.path.split("?", 1)[0].lstrip("/")
            if not path or ".." in path.split("/"):
                return "missing"
            return os.path.join("site", path + ("index.html" if path.endswith("/") else ""))

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    kind, folder = sys.argv[1], sys.argv[2]
    if kind == "tcp":
        serve_tcp(folder, int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]) if len(sys.argv) > 5 else 0)
    else:
        serve_http(folder)
    sys.stdin.read()


if __name__ == "__main__":
    main()
