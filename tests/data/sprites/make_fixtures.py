#!/usr/bin/env python3
"""Writes the small atlases the sprite tests read. Run from this folder."""
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


RED, GREEN, BLUE, YELLOW = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)
HALF_WHITE, CLEAR = (255, 255, 255, 128), (0, 0, 0, 0)


def atlas_pixel(x, y):
    if x < 4 and y < 4:
        return RED                          # red.png
    if 4 <= x < 8 and y < 2:
        return GREEN                        # trimmed.png
    if 8 <= x < 12 and y < 2:
        # turned.png: a 2x4 picture, blue top half, yellow bottom half, stored
        # turned clockwise, so its top lands on the right of the region.
        return BLUE if x >= 10 else YELLOW
    if 12 <= x < 14 and y < 2:
        return HALF_WHITE                   # half.png
    return CLEAR


def frame(rect, rotated=False, offset="{0,0}", source_rect=None, source_size=None):
    x, y, w, h = rect
    source_rect = source_rect or "{{0,0},{%d,%d}}" % (w, h)
    source_size = source_size or "{%d,%d}" % (w, h)
    return (
        "<dict>"
        "<key>frame</key><string>{{%d,%d},{%d,%d}}</string>"
        "<key>offset</key><string>%s</string>"
        "<key>rotated</key><%s/>"
        "<key>sourceColorRect</key><string>%s</string>"
        "<key>sourceSize</key><string>%s</string>"
        "</dict>" % (x, y, w, h, offset, "true" if rotated else "false", source_rect, source_size)
    )


def write_plist(path, frames, texture, size):
    body = "".join("<key>%s</key>%s" % (name, f) for name, f in frames)
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        '<plist version="1.0"><dict>'
        "<key>frames</key><dict>%s</dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>%s</string>"
        "<key>size</key><string>{%d,%d}</string></dict>"
        "</dict></plist>\n" % (body, texture, size[0], size[1])
    )
    with open(path, "w") as f:
        f.write(text)


write_png("atlas.png", 16, 8, atlas_pixel)
write_plist("atlas.plist", [
    ("red.png", frame((0, 0, 4, 4))),
    # 4x2 of green cut out of an 8x8 picture, 1 right of and 2 below its centre.
    ("trimmed.png", frame((4, 0, 4, 2), offset="{1,-2}", source_rect="{{3,5},{4,2}}", source_size="{8,8}")),
    ("turned.png", frame((8, 0, 2, 4), rotated=True)),
    ("half.png", frame((12, 0, 2, 2))),
    ("outside.png", frame((14, 6, 4, 4))),
], "atlas.png", (16, 8))

write_png("second.png", 4, 4, lambda x, y: BLUE)
write_plist("second.plist", [("blue.png", frame((0, 0, 4, 4)))], "second.png", (4, 4))

# A picture big enough that decoding it takes a while.
write_png("large.png", 1024, 1024, lambda x, y: ((x // 64) * 16, (y // 64) * 16, 128, 255))

write_plist("orphan.plist", [("orphan.png", frame((0, 0, 4, 4)))], "no_such_texture.png", (4, 4))

with open("broken.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + b"this is not a picture" * 8)
with open("broken.plist", "w") as f:
    f.write('<?xml version="1.0"?><plist version="1.0"><dict><key>frames</key><dict>')
