#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the game's own content and
the test fixtures: small real inputs, squeezed where the originals are large.
Run from anywhere; it rewrites only the seeds it makes."""
import os
import re
import shutil
import sqlite3
import struct
import zlib
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def out(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def read(rel):
    with open(os.path.join(ROOT, rel), "rb") as f:
        return f.read()


def compact_plist(rel, drop_zero=False):
    """The same property list without layout whitespace; zero integers left
    out when asked (the level reader reads a missing number as 0)."""
    tree = ET.fromstring(read(rel))

    def strip(node):
        node.text = node.text if node.tag in ("string", "key", "integer", "real") else None
        node.tail = None
        if drop_zero and node.tag == "dict":
            kids = list(node)
            for key, value in zip(kids[::2], kids[1::2]):
                if value.tag == "integer" and value.text.strip() == "0":
                    node.remove(key)
                    node.remove(value)
        for child in node:
            strip(child)

    strip(tree)
    return b'<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(tree)


def png(width, height, color_type, bit_depth, rows, palette=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))
    if palette:
        data += chunk(b"PLTE", palette)
    return data + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def store(name, rows, wal=False):
    path = os.path.join(CORPUS, "userdefault", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    db.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
    db.executemany("INSERT INTO settings VALUES (?, ?, ?)", rows)
    db.commit()
    if wal:
        db.execute("PRAGMA journal_mode=WAL")
    db.close()
    for side in ("-wal", "-shm", "-journal"):
        if os.path.exists(path + side):
            os.remove(path + side)


def archive(entries):
    """A zip archive of (name, bytes, stored) with fixed times, so seeds are
    the same bytes on every run; a name ending in '/' is a folder entry."""
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name, data, stored in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if stored or name.endswith("/") else zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return buffer.getvalue()


def pkm(width, height, blocks):
    """An ETC1 file: the header, then the blocks of the padded picture."""
    padded_w, padded_h = (width + 3) // 4 * 4, (height + 3) // 4 * 4
    return b"PKM 10\0\0" + struct.pack(">HHHH", padded_w, padded_h, width, height) + blocks


def main():
    # Property lists of every shape the game reads.
    out("plist", "stage.plist", compact_plist("resources/data/Stage.plist"))
    out("plist", "all_types.plist", read("tests/data/plist/all_types.plist"))
    out("plist", "array_root.plist", read("tests/data/plist/array_root.plist"))
    out("plist", "atlas.plist", read("tests/data/sprites/second.plist"))
    out("plist", "nested.plist", "<plist><dict><key>a</key><array><dict><key>b</key><data> QUJD\n REVG </data>"
        "</dict><date>2024-01-01T00:00:00Z</date><integer>-2147483649</integer><real>1e-3</real>"
        "<string><![CDATA[x<y]]></string></array></dict></plist>")

    for name in ("atlas.plist", "second.plist", "orphan.plist", "broken.plist"):
        out("atlas", name, read("tests/data/sprites/" + name))
    out("atlas", "rotated.plist", "<plist><dict><key>frames</key><dict><key>r.png</key><dict><key>frame</key>"
        "<string>{{250,0},{16,6}}</string><key>rotated</key><true/><key>offset</key><string>{1,-1}</string>"
        "<key>sourceSize</key><string>{18,8}</string></dict></dict><key>metadata</key><dict><key>format</key>"
        "<integer>2</integer></dict></dict></plist>")

    for rel in ("tests/data/sprites/atlas.png", "tests/data/sprites/second.png", "tests/data/fonts/tiny.png",
                "tests/data/particle/dot.png"):
        out("png", os.path.basename(rel), read(rel))
    out("png", "gray16.png", png(3, 2, 0, 16, [b"\x00\x01\xff\xff\x80\x00"] * 2))
    out("png", "palette.png", png(4, 1, 3, 8, [b"\x00\x01\x02\x01"], palette=b"\xff\x00\x00\x00\xff\x00\x00\x00\xff"))
    out("png", "gray_alpha.png", png(2, 2, 4, 8, [b"\x10\x80\xf0\xff"] * 2))
    out("png", "rgb.png", png(1, 3, 2, 8, [b"\x01\x02\x03"] * 3))

    store("store.sqlite", [("key_stage_unlock", "int", 3), ("key_total_timer", "float", 12.5),
                           ("key_is_wingame", "bool", 1), ("Strovelle_name", "string", "ストロー"),
                           ("double", "double", 0.25), ("odd", "blob", b"\x00\x01")])
    store("store_wal.sqlite", [("Strovelle_NumberGem", "int", 40)], wal=True)
    store("empty.sqlite", [])

    # The level tables: the game's own (squeezed) and the usual faults.
    out("datahelper", "stage.plist", compact_plist("resources/data/Stage.plist"))
    out("datahelper", "levels.plist", compact_plist("resources/data/Levels.plist", drop_zero=True))
    out("datahelper", "short.plist", read("tests/data/plist/array_root.plist"))

    tiny = read("tests/data/fonts/tiny.fnt").decode()
    out("bmfont", "tiny.fnt", tiny.replace('file="tiny.png"', 'file="page.png"'))
    out("bmfont", "tiny_missing_page.fnt", tiny)
    lines = read("resources/fonts/time_font_white.fnt").decode().splitlines()
    digits = [l for l in lines[:4]] + [l for l in lines if re.match(r"char id=(3[2-9]|4[0-9]|5[0-7]) ", l)]
    out("bmfont", "time_font.fnt", "\n".join(digits).replace('file="time_font_white.png"', 'file="page.png"') + "\n")

    # The package archive: the game's layout, a stored entry, folders, and nothing under assets/.
    stage = compact_plist("resources/data/Stage.plist")
    dot = read("tests/data/particle/dot.png")
    out("zip", "package.zip", archive([("assets/", b"", False), ("assets/data/Stage.plist", stage, False),
                                       ("assets/images/dot.png", dot, True), ("assets/fonts/", b"", False),
                                       ("outside.txt", b"not an asset", False)]))
    out("zip", "nested.zip", archive([("assets/a/b/c.txt", b"deep" * 20, False), ("assets/a.txt", b"", True)]))
    out("zip", "no_assets.zip", archive([("images/dot.png", dot, False)]))

    # ETC1 copies: blocks from a real sheet, a picture whose sides are not
    # multiples of four, and a header that claims more blocks than follow.
    blocks = read("resources/images/main_gameimage_1.pkm")[16:16 + 8 * 4]
    out("pkm", "square.pkm", pkm(8, 8, blocks))
    out("pkm", "odd_sides.pkm", pkm(5, 3, blocks[:16]))
    out("pkm", "short.pkm", pkm(16, 16, blocks))

    out("particle", "ending_particle.plist", read("resources/particle/ending_particle.plist"))
    for name in ("burst.plist", "fade.plist", "steady.plist"):
        data = read("tests/data/particle/" + name).decode()
        out("particle", name, re.sub(r"<key>textureFileName</key>\s*<string>[^<]*</string>",
                                     "<key>textureFileName</key><string>page.png</string>", data))


if __name__ == "__main__":
    main()
