#!/usr/bin/env python3
"""Writes tiny.png, the 32x32 page of tiny.fnt: opaque white where glyphs are."""
import struct
import zlib

W = H = 32
rows = []
for y in range(H):
    row = bytearray([0])  # filter: none
    for x in range(W):
        inside = (x < 8 and y < 12) or (8 <= x < 14 and y < 12) or (16 <= x and y < 16)
        row += bytes([255, 255, 255, 255 if inside else 0])
    rows.append(bytes(row))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
with open("tiny.png", "wb") as f:
    f.write(png)
