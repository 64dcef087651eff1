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
  /typed/TYPE         the query's "body" value, with the (escaped) content type TYPE
  /query              the request's method and decoded query pairs as JSON
  /form               the request's method, content type and decoded form fields (URL-encoded or
                      multipart) as JSON
  /json/N             a JSON array of N records of about 100 bytes each
  /oauth/request_token, /oauth/access_token, /oauth/resource
                      OAuth 1.0 endpoints that check the HMAC-SHA1 signature of the Authorization
                      header after RFC 5849 section 3.4 (401 and the failed step otherwise) and
                      answer form-encoded tokens; the credentials are OAUTH_* below
"""
import base64
import email.parser
import hashlib
import hmac
import http.server
import json
import os
import socketserver
import sys
import threading
import time
import urllib.parse

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."


# The OAuth client the endpoints know, and the tokens they hand out (reserved characters on purpose).
OAUTH_CONSUMER_KEY = "rk-consumer"
OAUTH_CONSUMER_SECRET = "c&s+cr\u00e9t/"
OAUTH_REQUEST_TOKEN = ("req tok/+=1", "r&s/+ \u00e9")
OAUTH_ACCESS_TOKEN = ("acc=tok%2", "a%s&!*")
OAUTH_VERIFIER = "v 1/2"
OAUTH_SECRETS = dict([OAUTH_REQUEST_TOKEN, OAUTH_ACCESS_TOKEN])


def oauth_encode(text):
    return urllib.parse.quote(text, safe="")


def oauth_check(method, host, path, query, header):
    """The protocol parameters of a correctly signed request, or the text of the failed step."""
    if header is None or not header.startswith("OAuth "):
        return None, "no OAuth Authorization header"
    params = []
    for item in header[len("OAuth ") :].split(","):
        item = item.strip()
        name, sep, quoted = item.partition("=")
        if not sep or len(quoted) < 2 or quoted[0] != '"' or quoted[-1] != '"':
            return None, "malformed header parameter " + item
        params.append((urllib.parse.unquote(name), urllib.parse.unquote(quoted[1:-1])))
    protocol = dict(params)
    signature = protocol.get("oauth_signature")
    if signature is None:
        return None, "no signature"
    if protocol.get("oauth_signature_method") != "HMAC-SHA1":
        return None, "not HMAC-SHA1"
    if protocol.get("oauth_consumer_key") != OAUTH_CONSUMER_KEY:
        return None, "unknown consumer"
    if not protocol.get("oauth_nonce") or not protocol.get("oauth_timestamp", "").isdigit():
        return None, "nonce or timestamp missing"
    if protocol.get("oauth_version", "1.0") != "1.0":
        return None, "wrong version"
    if "oauth_consumer_secret" in protocol or "oauth_token_secret" in protocol:
        return None, "a secret was sent"
    token = protocol.get("oauth_token")
    if token is not None and token not in OAUTH_SECRETS:
        return None, "unknown token"
    # 3.4.1.3: the header's parameters but realm and signature, and the decoded query.
    pairs = [(n, v) for n, v in params if n not in ("realm", "oauth_signature")]
    pairs += urllib.parse.parse_qsl(query, keep_blank_values=True)
    # 3.4.1.3.2: encode, sort by name then value, join.
    encoded = sorted((oauth_encode(n), oauth_encode(v)) for n, v in pairs)
    normalized = "&".join(n + "=" + v for n, v in encoded)
    # 3.4.1.2: lower-case scheme and host, the port unless the default.
    host = host.lower()
    if host.endswith(":80"):
        host = host[:-3]
    base_uri = "http://" + host + path
    base = method.upper() + "&" + oauth_encode(base_uri) + "&" + oauth_encode(normalized)
    # 3.4.2: the key is the encoded consumer secret and token secret.
    key = oauth_encode(OAUTH_CONSUMER_SECRET) + "&" + oauth_encode(OAUTH_SECRETS.get(token, ""))
    expected = base64.b64encode(hmac.new(key.encode(), base.encode(), hashlib.sha1).digest()).decode()
    if not hmac.compare_digest(expected, signature):
        return None, "bad signature; base string " + base
    return protocol, None


def json_records(n):
    return json.dumps(
        [
            {"id": i, "name": 'record "%d"\n' % i, "score": i * 0.25, "tags": ["a", "b\u00e9"], "ok": i % 2 == 0}
            for i in range(n)
        ]
    ).encode()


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
        elif kind == "typed":
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query, keep_blank_values=True)
            body = query.get("body", [""])[0].encode()
            self.send_body(200, body, urllib.parse.unquote(arg))
        elif kind == "query":
            query = urllib.parse.urlsplit(self.path).query
            answer = {
                "method": self.command,
                "query": query,
                "pairs": urllib.parse.parse_qsl(query, keep_blank_values=True),
            }
            self.send_body(200, json.dumps(answer).encode(), "application/json")
        elif kind == "form":
            self.answer_form()
        elif kind == "json":
            self.send_body(200, json_records(int(arg)), "application/json; charset=utf-8")
        elif kind == "oauth":
            self.answer_oauth(arg)
        elif kind == "files":
            path = os.path.join(ROOT, os.path.basename(arg))
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self.send_body(200, f.read())
            else:
                self.send_body(404, b"no such file", "text/plain")
        else:
            self.send_body(404, b"unknown path", "text/plain")

    def answer_form(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        content_type = self.headers.get("Content-Type", "")
        fields = {}
        if content_type.startswith("multipart/form-data"):
            message = email.parser.BytesParser().parsebytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body
            )
            for part in message.get_payload():
                name = part.get_param("name", header="content-disposition")
                payload = part.get_payload(decode=True)
                fields[name] = payload.decode("latin-1")
        else:
            fields = dict(urllib.parse.parse_qsl(body.decode(), keep_blank_values=True))
        answer = {"method": self.command, "contentType": content_type, "length": length, "fields": fields}
        self.send_body(200, json.dumps(answer).encode(), "application/json")

    def answer_oauth(self, step):
        split = urllib.parse.urlsplit(self.path)
        protocol, failure = oauth_check(
            self.command, self.headers.get("Host", ""), split.path, split.query, self.headers.get("Authorization")
        )
        if failure is None:
            token = protocol.get("oauth_token")
            if step == "request_token" and token is None:
                answer = {
                    "oauth_token": OAUTH_REQUEST_TOKEN[0],
                    "oauth_token_secret": OAUTH_REQUEST_TOKEN[1],
                    "oauth_callback_confirmed": "true",
                }
            elif step == "access_token" and token == OAUTH_REQUEST_TOKEN[0]:
                if protocol.get("oauth_verifier") != OAUTH_VERIFIER:
                    failure = "wrong verifier"
                answer = {"oauth_token": OAUTH_ACCESS_TOKEN[0], "oauth_token_secret": OAUTH_ACCESS_TOKEN[1]}
            elif step == "resource" and token == OAUTH_ACCESS_TOKEN[0]:
                answer = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True))
            else:
                failure = "wrong token for " + step
        if failure is not None:
            self.send_body(401, failure.encode(), "text/plain; charset=utf-8")
        else:
            self.send_body(200, urllib.parse.urlencode(answer).encode(), "application/x-www-form-urlencoded")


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
