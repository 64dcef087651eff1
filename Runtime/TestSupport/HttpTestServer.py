"""A small HTTP server for the download tests, on 127.0.0.1 and a port the system picks.

Prints the port on its first line, then serves until its standard input closes. Paths:
  /bytes/N            N bytes (i % 251), with a Content-Length
  /nolength/N         N bytes without a Content-Length (the end is the connection's close)
  /status/N           an answer with status N and a short body
  /redirect/PATH      302 to /PATH
  /otherhost/PATH     302 to the same port under the name "localhost"
  /echo               the request's method, headers and body as text
  /auth               401 with a Basic challenge unless the request carries one; then its header
  /slow/N             headers for N bytes, then nothing (a stalled transfer)
  /broken/N           announces N bytes, sends half and closes
  /files/NAME         the file NAME from the folder given as the first argument
"""
import http.server
import os
import socketserver
import sys
import threading
import time

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."


def pattern(n):
    return bytes(i % 251 for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="application/octet-stream", length=True):
        # These responses end at their headers: body bytes would be read as the start of the next
        # response on a reused connection.
        if status < 200 or status in (204, 304):
            self.send_response(status)
            self.end_headers()
            return
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        self.do_GET()

    def do_GET(self):
        parts = self.path.split("?")[0].split("/", 2)[1:]
        kind, arg = parts[0], parts[1] if len(parts) > 1 else ""
        if kind == "bytes":
            self.send_body(200, pattern(int(arg)))
        elif kind == "nolength":
            self.send_body(200, pattern(int(arg)), length=False)
        elif kind == "status":
            self.send_body(int(arg), b"status body", "text/plain")
        elif kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "/" + arg)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif kind == "otherhost":
            self.send_response(302)
            self.send_header("Location", "http://localhost:%d/%s" % (self.server.server_address[1], arg))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif kind == "echo":
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length else b""
            text = (self.command + "\n" + str(self.headers)).encode() + body
            self.send_body(200, text, "text/plain; charset=utf-8")
        elif kind == "auth":
            if "Authorization" not in self.headers:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="test"')
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_body(200, self.headers["Authorization"].encode(), "text/plain")
        elif kind == "slow":
            self.send_response(200)
            self.send_header("Content-Length", arg)
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
        elif kind == "broken":
            self.send_response(200)
            self.send_header("Content-Length", arg)
            self.end_headers()
            self.wfile.write(pattern(int(arg) // 2))
            self.close_connection = True
        elif kind == "files":
            path = os.path.join(ROOT, os.path.basename(arg))
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self.send_body(200, f.read())
            else:
                self.send_body(404, b"no such file", "text/plain")
        else:
            self.send_body(404, b"unknown path", "text/plain")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
