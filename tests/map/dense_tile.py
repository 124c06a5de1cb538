"""A tile made to stall a map: a few kilobytes of gzip that unpack into 800 000 points.

Used by tile_server.py and the headless tile checks; run directly, it writes the tile to stdout.
"""
import gzip
import sys


def varint(value):
    out = bytearray()
    while value > 0x7F:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def message(number, payload):
    return varint(number << 3 | 2) + varint(len(payload)) + payload


def dense_tile(features=4, teeth=100000):
    """Water polygons of saw-toothed strips: MoveTo, one long LineTo, ClosePath."""
    ring = varint(9) + varint(20) + varint(20)  # MoveTo 10, 10 (zigzag encoded: 2n, -2n-1)
    ring += varint((2 * teeth + 2) << 3 | 2)
    ring += bytes([2, 2, 2, 1]) * teeth  # +1 +1, +1 -1
    ring += varint(0) + varint(18) + varint(4 * teeth - 1) + varint(0)  # down 9, back 2 teeth
    ring += varint(15)  # ClosePath
    feature = varint(3 << 3) + varint(3) + message(4, ring)  # a polygon
    layer = varint(15 << 3) + varint(2) + message(1, b"water")
    layer += message(2, feature) * features + varint(5 << 3) + varint(4096)
    return gzip.compress(message(3, layer))


if __name__ == "__main__":
    sys.stdout.buffer.write(dense_tile())
