#!/usr/bin/env python3
"""Writes dot.png (4x4 opaque white) and the particle fixture lists."""
import struct
import zlib


def png(path, w, h):
    rows = b"".join(b"\x00" + b"\xff\xff\xff\xff" * w for _ in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


BASE = {
    "emitterType": 0, "maxParticles": 8, "duration": 1.0, "angle": 90.0, "angleVariance": 0.0,
    "speed": 0.0, "speedVariance": 0.0, "gravityx": 0.0, "gravityy": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0, "tangentialAcceleration": 0.0,
    "tangentialAccelVariance": 0.0, "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0,
    "sourcePositionVariancey": 0.0, "startParticleSize": 10.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 10.0, "finishParticleSizeVariance": 0.0, "rotationStart": 0.0,
    "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0, "finishColorRed": 1.0, "finishColorGreen": 1.0,
    "finishColorBlue": 1.0, "finishColorAlpha": 1.0, "finishColorVarianceRed": 0.0,
    "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 1, "textureFileName": "dot.png",
}


def plist(path, **overrides):
    entries = dict(BASE, **overrides)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, value in entries.items():
        lines.append(f"\t<key>{key}</key>")
        if isinstance(value, str):
            lines.append(f"\t<string>{value}</string>")
        elif isinstance(value, int):
            lines.append(f"\t<integer>{value}</integer>")
        else:
            lines.append(f"\t<real>{value!r}</real>")
    lines += ["</dict>", "</plist>", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


png("dot.png", 4, 4)
# 8 per second for 1 s, each living 1 s.
plist("burst.plist")
# One particle at a time (0.81 s life): red to blue, size 10 to 20, falling under gravity.
plist("fade.plist", maxParticles=1, duration=-1.0, particleLifespan=0.81, gravityy=-100.0,
      startColorGreen=0.0, startColorBlue=0.0, finishColorRed=0.0, finishColorGreen=0.0,
      finishParticleSize=20.0)
# Runs for ever, 4 at a time.
plist("steady.plist", maxParticles=4, duration=-1.0, particleLifespan=0.5)
