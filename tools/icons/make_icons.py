#!/usr/bin/env python3
"""Draws the launcher's icon (a ring with a tail on a rounded dark square) at every size the
bundle needs: icons/32x32.png, icons/128x128.png, icons/icon.png (256) and icons/icon.ico
(16 to 256, PNG entries). Only the standard library is used."""
import math
import struct
import sys
import zlib
from pathlib import Path

BG_TOP = (0x2a, 0x1f, 0x4d)
BG_BOTTOM = (0x15, 0x11, 0x29)
RING = (0x8f, 0xd6, 0x9b)
TAIL = (0xf2, 0xc4, 0x5a)


def coverage(size, x, y, inside):
    """Fraction of a pixel's 4x4 sub-samples for which inside(u, v) holds (u, v in 0..1)."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / size
            v = (y + (sy + 0.5) / 4) / size
            hits += inside(u, v)
    return hits / 16


def in_rounded_square(u, v, r=0.2, margin=0.03):
    lo, hi = margin, 1 - margin
    if not (lo <= u <= hi and lo <= v <= hi):
        return False
    cx = min(max(u, lo + r), hi - r)
    cy = min(max(v, lo + r), hi - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def in_ring(u, v):
    d = math.hypot(u - 0.47, v - 0.46)
    return 0.19 <= d <= 0.29


def in_tail(u, v):
    # A short bar leaving the ring towards the lower right.
    px, py = u - 0.60, v - 0.62
    along = (px + py) / math.sqrt(2)
    across = (px - py) / math.sqrt(2)
    return -0.02 <= along <= 0.2 and abs(across) <= 0.05


def draw(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            a_bg = coverage(size, x, y, in_rounded_square)
            t = y / max(1, size - 1)
            color = [BG_TOP[i] * (1 - t) + BG_BOTTOM[i] * t for i in range(3)]
            for fg, shape in ((RING, in_ring), (TAIL, in_tail)):
                a = coverage(size, x, y, shape)
                color = [color[i] * (1 - a) + fg[i] * a for i in range(3)]
            row += bytes(int(round(c)) for c in color) + bytes([int(round(255 * a_bg))])
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\x00" + r for r in draw(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(sizes):
    images = [png(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "launcher" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "32x32.png").write_bytes(png(32))
    (folder / "128x128.png").write_bytes(png(128))
    (folder / "icon.png").write_bytes(png(256))
    (folder / "icon.ico").write_bytes(ico([16, 24, 32, 48, 64, 256]))


if __name__ == "__main__":
    main()
