#!/usr/bin/env python3
# Two same-size screenshots side by side (PNG path left, ETC1 right) and their
# mean absolute colour error per channel. Reads PNGs through `convert x.png ppm:-`.
import subprocess, sys, zlib, struct
def ppm(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    return w, h, parts[4][: w * h * 3]
def png(path, w, h, rgb):
    raw = b"".join(b"\0" + rgb[y * w * 3:(y + 1) * w * 3] for y in range(h))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
left, right, out = sys.argv[1:4]
w, h, a = ppm(left)
_, _, b = ppm(right)
gap = 6
rows = []
for y in range(h):
    rows.append(a[y * w * 3:(y + 1) * w * 3] + b"\xff" * gap * 3 + b[y * w * 3:(y + 1) * w * 3])
png(out, 2 * w + gap, h, b"".join(rows))
err = [sum(abs(a[i] - b[i]) for i in range(c, len(a), 3)) / (w * h) for c in range(3)]
print("mean abs error R %.2f G %.2f B %.2f" % tuple(err))
