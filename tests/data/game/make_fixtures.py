#!/usr/bin/env python3
"""Writes the small atlas the ball and character tests read. Run from this folder.

Every frame has its own cell so no two frames look alike; sizes are close to
the real art's proportions but tiny."""
import struct
import zlib

PITCHER = 3  # the pitcher id the tests build

FRAMES = [("main_ball.png", 12, 12), ("main_ball_shadow.png", 12, 4)]
FRAMES += [("main_effect_enemy_%d.png" % i, 16, 16) for i in (1, 2)]
FRAMES += [("main_effect_perfect_%d.png" % i, 16, 16) for i in (1, 2)]
FRAMES += [("main_player_stay_%d.png" % i, 30, 60) for i in (1, 2)]
FRAMES += [("main_player_swing_%d.png" % i, 30, 60) for i in range(1, 5)]
FRAMES += [("main_player_win.png", 30, 60), ("main_player_lose.png", 30, 60)]
FRAMES += [("main_enemy_%d_stay.png" % PITCHER, 28, 56)]
FRAMES += [("main_enemy_%d_throw_%d.png" % (PITCHER, i), 28, 56) for i in range(1, 5)]
FRAMES += [("main_enemy_%d_outfield_%d.png" % (PITCHER, i), 10, 20) for i in (1, 2)]
FRAMES += [("main_ef_up_%d.png" % i, 20, 30) for i in range(1, 9)]
FRAMES += [("main_ef_down_%d.png" % i, 20, 30) for i in range(1, 9)]
FRAMES += [("main_ef_icon_up_%d.png" % i, 8, 8) for i in range(1, 6)]
FRAMES += [("main_ef_icon_down_%d.png" % i, 8, 8) for i in range(1, 6)]

CELL_W, CELL_H, COLUMNS = 32, 64, 8
ROWS = (len(FRAMES) + COLUMNS - 1) // COLUMNS
WIDTH, HEIGHT = CELL_W * COLUMNS, CELL_H * ROWS


def write_png(path, width, height):
    # One opaque grey pixel per cell corner is enough to be a real picture.
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            row += bytes((200, 200, 200, 255)) if (x % CELL_W == 0 and y % CELL_H == 0) else bytes(4)
        rows += row
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def frame(x, y, w, h):
    return (
        "<dict>"
        "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>"
        "<key>offset</key><string>{0,0}</string>"
        "<key>rotated</key><false/>"
        "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>"
        "<key>sourceSize</key><string>{%d,%d}</string>"
        "</dict>" % (x, y, w, h, w, h, w, h)
    )


body = ""
for index, (name, w, h) in enumerate(FRAMES):
    x, y = (index % COLUMNS) * CELL_W, (index // COLUMNS) * CELL_H
    body += "<key>%s</key>%s" % (name, frame(x, y, w, h))

with open("characters.plist", "w") as f:
    f.write(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        '<plist version="1.0"><dict>'
        "<key>frames</key><dict>%s</dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>characters.png</string>"
        "<key>size</key><string>{%d,%d}</string></dict>"
        "</dict></plist>\n" % (body, WIDTH, HEIGHT)
    )
write_png("characters.png", WIDTH, HEIGHT)
