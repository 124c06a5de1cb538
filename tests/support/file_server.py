#!/usr/bin/env python3
"""A web server for the download tests, on 127.0.0.1 only, on a free port.

Usage: file_server.py FOLDER
Prints the port on the first line, then serves until its standard input closes (so it ends with
the test that started it, even if that test dies). Paths:
  /files/NAME     FOLDER/NAME as it is now (the test may change it between requests), or 404
  /hang/NAME      answers only after 30 s (or when the server stops)
  /big/NAME       3 MB of data without a length header
  /huge/NAME      announces 100 MB and sends it as fast as it is taken
  /endless/NAME   100 MB without a length header, as fast as it is taken
  /truncated/NAME FOLDER/NAME's length announced, half of its bytes sent, then the end
  /stats          {"requests": N, "paths": [every path asked, in order], "streamed": bytes
                  sent by /huge and /endless} (not counted)
"""
import http.server
import json
import os
import sys
import threading

folder = sys.argv[1]
lock = threading.Lock()
asked = []
streamed = [0]
stopping = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send(self, code, body=b"", length=True):
        self.send_response(code)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stream(self, total, announce):
        self.send_response(200)
        if announce:
            self.send_header("Content-Length", str(total))
        self.end_headers()
        chunk = b"\x89PNG" + b"\0" * ((64 << 10) - 4)
        for _ in range(total // len(chunk)):
            if stopping.is_set():
                return
            self.wfile.write(chunk)
            with lock:
                streamed[0] += len(chunk)

    def do_GET(self):
        if self.path == "/stats":
            with lock:
                body = json.dumps(
                    {"requests": len(asked), "paths": asked, "streamed": streamed[0]}
                ).encode()
            return self.send(200, body)
        with lock:
            asked.append(self.path)
        kind, _, name = self.path.strip("/").partition("/")
        try:
            if kind == "files":
                path = os.path.join(folder, os.path.basename(name))
                if not name or "/" in name or not os.path.isfile(path):
                    return self.send(404, b"not found")
                with open(path, "rb") as f:
                    self.send(200, f.read())
            elif kind == "hang":
                stopping.wait(30)
                self.send(200, b"late")
            elif kind == "big":
                self.send(200, b"{" * (3 << 20), length=False)
            elif kind in ("huge", "endless"):
                self.stream(100 << 20, announce=kind == "huge")
            elif kind == "truncated":
                path = os.path.join(folder, os.path.basename(name))
                if not os.path.isfile(path):
                    return self.send(404, b"not found")
                with open(path, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
            else:
                self.send(404, b"not found")
        except (BrokenPipeError, ConnectionResetError):
            pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
stopping.set()
server.shutdown()
