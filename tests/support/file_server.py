#!/usr/bin/env python3
"""A web server for the download tests, on 127.0.0.1 only, on a free port.

Usage: file_server.py FOLDER
Prints the port on the first line, then serves until its standard input closes (so it ends with
the test that started it, even if that test dies). Paths:
  /files/NAME     FOLDER/NAME as it is now (the test may change it between requests), or 404
  /hang/NAME      answers only after 30 s (or when the server stops)
  /big/NAME       3 MB of data without a length header
  /stats          {"requests": N, "paths": [every path asked, in order]} (not counted)
"""
import http.server
import json
import os
import sys
import threading

folder = sys.argv[1]
lock = threading.Lock()
asked = []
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

    def do_GET(self):
        if self.path == "/stats":
            with lock:
                body = json.dumps({"requests": len(asked), "paths": asked}).encode()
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
