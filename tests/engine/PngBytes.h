#pragma once
// PNG files put together chunk by chunk, so a test can hand the reader a
// picture with exactly one thing wrong in it: a CRC, the zlib stream, a cut.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pngbytes {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

struct Chunk {
    std::string type;
    Bytes body;
    // XORed into the CRC as written: 0 writes the true one.
    uint32_t crcFlip = 0;
};

inline uint32_t chunkCrc(const Chunk& c) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(c.type.data()), 4);
    // zlib answers 0 for a null buffer, which an empty body's may be.
    if (!c.body.empty()) crc = crc32(crc, c.body.data(), uInt(c.body.size()));
    return uint32_t(crc);
}

inline Bytes file(const std::vector<Chunk>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& c : chunks) {
        put32(out, uint32_t(c.body.size()));
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.body.begin(), c.body.end());
        put32(out, chunkCrc(c) ^ c.crcFlip);
    }
    return out;
}

inline Chunk header(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType) {
    Chunk c{"IHDR", {}};
    put32(c.body, width);
    put32(c.body, height);
    c.body.insert(c.body.end(), {bitDepth, colorType, 0, 0, 0});
    return c;
}

// Rows already carrying their filter byte, deflated into one zlib stream.
inline Bytes deflated(const Bytes& rows) {
    uLongf size = compressBound(uLong(rows.size()));
    Bytes out(size);
    compress2(out.data(), &size, rows.data(), uLong(rows.size()), 9);
    out.resize(size);
    return out;
}

}  // namespace pngbytes
