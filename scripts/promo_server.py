#!/usr/bin/env python3
"""A demo promotion server for local play, on 127.0.0.1 only.

Usage: scripts/promo_server.py [PORT]   (default 8765)
Serves a sample descriptor of three made-up apps for the more-apps page and for the
cross-promotion window, and their pictures, drawn here as PNG files. Start the game with the
settings it prints (save them to a file and pass --settings FILE). Ends with Ctrl-C.
  /more_apps.json        the more-apps page's descriptor
  /cross_promo.json      the promotion window's descriptor
  /images/NAME           a picture: icons are 128 x 128, promotional pictures 480 x 600
"""
import http.server
import json
import struct
import sys
import zlib

APPS = [
    ("Raptor Run", "com.dinoroam.demo.raptor", (220, 90, 40)),
    ("Ptero Skies", "com.dinoroam.demo.ptero", (60, 130, 220)),
    ("Trike Farm", "com.dinoroam.demo.trike", (80, 170, 70)),
]


def png(width, height, rows):
    """A PNG of width x height from its rows of RGB bytes, top row first."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def picture(colour, width, height, index):
    """A coloured card with a lighter disc (the "dinosaur") and stripes by app index."""
    back = bytes(colour)
    light = bytes(min(255, c + 90) for c in colour)
    cream = bytes((250, 240, 220))
    cx, cy, radius = width / 2, height * 0.45, min(width, height) * 0.3
    rows = []
    for y in range(height):
        if y > height * 0.8 and (y * (index + 2) // max(1, height // 8)) % 2 == 0:
            rows.append(cream * width)
            continue
        half = (radius * radius - (y - cy) ** 2) ** 0.5 if abs(y - cy) < radius else 0
        x0, x1 = int(cx - half), int(cx + half)
        rows.append(back * x0 + light * (x1 - x0) + back * (width - x1))
    return png(width, height, rows)


def descriptor(kind):
    games = []
    for i, (name, pkg, _) in enumerate(APPS):
        icon = f"{kind}_{i}.png" if kind == "icon" else f"promo_{i}.jpg"
        games.append({"name": name, "pkg": pkg, "icon": icon})
    return json.dumps({"Version": 1, "games": games}, indent=2).encode()


FILES = {"/more_apps.json": descriptor("icon"), "/cross_promo.json": descriptor("promo")}
for i, (_, _, colour) in enumerate(APPS):
    FILES[f"/images/icon_{i}.png"] = picture(colour, 128, 128, i)
    FILES[f"/images/promo_{i}.jpg"] = picture(colour, 480, 600, i)  # a PNG; the game re-encodes


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        body = FILES.get(self.path)
        self.send_response(200 if body else 404)
        body = body or b"not found"
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


port = int(sys.argv[1]) if len(sys.argv) > 1 else 8765
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
base = f"http://127.0.0.1:{server.server_address[1]}"
print(json.dumps({"more_apps_descriptor_url": base + "/more_apps.json",
                  "cross_promo_descriptor_url": base + "/cross_promo.json",
                  "promo_image_base_url": base + "/images/"}), flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
