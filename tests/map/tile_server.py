#!/usr/bin/env python3
"""A tile server for the map tests, on 127.0.0.1 only, on a free port.

Usage: tile_server.py TILE_FOLDER [CERT_PEM KEY_PEM]
Prints the port on the first line, then serves until its standard input closes (so it ends with
the test that started it, even if that test dies). Paths:
  /tiles/Z/X/Y      TILE_FOLDER/Z-X-Y.mvt, or 404
  /slow/Z/X/Y       the same after 0.3 s
  /hang/Z/X/Y       answers only after 10 s
  /silent/Z/X/Y     reads the request and never answers (until the server stops)
  /drip/Z/X/Y       200 and headers, then one byte of body every 50 ms, for ever
  /dripheaders/Z/X/Y  the status line, then one byte of headers every 50 ms, for ever
  /gzipped/Z/X/Y    the tile gzip-encoded on the wire
  /truncgzip/Z/X/Y  the same, cut off halfway through the stream
  /tofile/Z/X/Y     301 to a file:// address of the tile on this machine
  /loop/Z/X/Y       301 to itself
  /big/Z/X/Y        3 MB of data without a length header
  /error/Z/X/Y      500
  /garbage/Z/X/Y    200 with bytes that are no tile
  /dense/Z/X/Y      200 with a valid gzipped tile of 4 KB that unpacks into 800 000 points
  /stats            {"requests": N, "peak": most requests served at once}
"""
import gzip
import http.server
import json
import os
import ssl
import sys
import threading
import time

from dense_tile import dense_tile

folder = sys.argv[1]
lock = threading.Lock()
state = {"requests": 0, "active": 0, "peak": 0}
stopping = threading.Event()


DENSE = dense_tile()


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

    def tile_path(self, z, x, y):
        return os.path.join(folder, f"{z}-{x}-{y}.mvt")

    def tile(self, z, x, y):
        path = self.tile_path(z, x, y)
        if not os.path.isfile(path):
            return self.send(404)
        with open(path, "rb") as f:
            self.send(200, f.read())

    def drip(self, before_body):
        self.wfile.write(b"HTTP/1.0 200 OK\r\n")
        if not before_body:
            self.wfile.write(b"\r\n")
        while not stopping.wait(0.05):
            self.wfile.write(b"X" if before_body else b"\x1a")
            self.wfile.flush()

    def moved(self, location):
        self.send_response(301)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        if parts == ["stats"]:
            with lock:
                return self.send(200, json.dumps(state).encode())
        with lock:
            state["requests"] += 1
            state["active"] += 1
            state["peak"] = max(state["peak"], state["active"])
        try:
            kind, z, x, y = parts
            if kind == "tiles":
                self.tile(z, x, y)
            elif kind == "slow":
                time.sleep(0.3)
                self.tile(z, x, y)
            elif kind == "hang":
                stopping.wait(10)
                self.send(200, b"late")
            elif kind == "silent":
                stopping.wait()
            elif kind in ("drip", "dripheaders"):
                self.drip(kind == "dripheaders")
            elif kind in ("gzipped", "truncgzip"):
                path = self.tile_path(z, x, y)
                if not os.path.isfile(path):
                    return self.send(404)
                with open(path, "rb") as f:
                    packed = gzip.compress(f.read())
                if kind == "truncgzip":
                    packed = packed[: len(packed) // 2]
                self.send_response(200)
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(packed)))
                self.end_headers()
                self.wfile.write(packed)
            elif kind == "tofile":
                self.moved("file://" + os.path.abspath(self.tile_path(15, 5238, 12666)))
            elif kind == "loop":
                self.moved(self.path)
            elif kind == "big":
                self.send(200, b"\x1a" * (3 << 20), length=False)
            elif kind == "error":
                self.send(500, b"broken")
            elif kind == "dense":
                self.send(200, DENSE)
            elif kind == "garbage":
                self.send(200, b"\xff\xff\xff\xff this is no tile")
            else:
                self.send(404)
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            with lock:
                state["active"] -= 1


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
stopping.set()
server.shutdown()
