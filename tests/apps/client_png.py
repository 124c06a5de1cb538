#!/usr/bin/env python3
"""Facts about a PNG the game wrote, for the window tests: size, distinct colours, the share of
the most common colour, (given two files) the share of pixels that differ, and the share of a
box's pixels near a colour.

    client_png.py stats FILE           -> {"width", "height", "colors", "top_share"}
    client_png.py diff FILE_A FILE_B   -> {"changed_share"}
    client_png.py region FILE X0 Y0 X1 Y1 R G B -> {"share"} of the box near that colour

Reads 8-bit RGB/RGBA non-interlaced PNGs (what stb_image_write makes) with the standard library
only."""
import json
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    if depth != 8 or color_type not in (2, 6) or interlace:
        raise SystemExit(f"{path}: unexpected PNG format")
    bpp = 4 if color_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = [tuple(row[x * bpp:x * bpp + 3]) for row in rows for x in range(width)]
    return width, height, pixels


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "stats":
        w, h, px = read_png(sys.argv[2])
        counts = Counter(px)
        print(json.dumps({"width": w, "height": h, "colors": len(counts),
                          "top_share": counts.most_common(1)[0][1] / len(px)}))
    elif len(sys.argv) == 4 and sys.argv[1] == "diff":
        wa, ha, a = read_png(sys.argv[2])
        wb, hb, b = read_png(sys.argv[3])
        if (wa, ha) != (wb, hb):
            print(json.dumps({"changed_share": 1.0}))
            return
        changed = sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > 8)
        print(json.dumps({"changed_share": changed / len(a)}))
    elif len(sys.argv) == 10 and sys.argv[1] == "region":
        # region FILE X0 Y0 X1 Y1 R G B: the share of the box's pixels (top-left origin, ends
        # excluded) within 40 of the colour in each channel.
        w, h, px = read_png(sys.argv[2])
        x0, y0, x1, y1, r, g, b = (int(v) for v in sys.argv[3:])
        box = [px[y * w + x] for y in range(max(0, y0), min(h, y1)) for x in range(max(0, x0), min(w, x1))]
        near = sum(1 for p in box if max(abs(p[0] - r), abs(p[1] - g), abs(p[2] - b)) <= 40)
        print(json.dumps({"share": near / len(box) if box else 0.0}))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
