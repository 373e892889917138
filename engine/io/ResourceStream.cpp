/*
 * Serves a whole resource from memory through SDL's stream callbacks. open() loads the file and
 * hangs a Bytes on the stream, which the callbacks reach through bytesOf; seek and read share its
 * position, kept between 0 and the data's size. Closing frees both.
 */
#include "engine/io/ResourceStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

struct Bytes {
    std::vector<uint8_t> data;
    size_t position = 0;
};

Bytes* bytesOf(SDL_RWops* stream) { return static_cast<Bytes*>(stream->hidden.unknown.data1); }

Sint64 sizeOf(SDL_RWops* stream) { return static_cast<Sint64>(bytesOf(stream)->data.size()); }

Sint64 seek(SDL_RWops* stream, Sint64 offset, int whence) {
    Bytes* bytes = bytesOf(stream);
    const Sint64 size = static_cast<Sint64>(bytes->data.size());
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(bytes->position);
    if (whence == RW_SEEK_END) base = size;
    const Sint64 target = base + offset;
    if (target < 0) return SDL_SetError("seek before the start of a resource");
    // A target past the end stops at the end, which keeps the subtraction in read from wrapping
    // below zero.
    bytes->position = static_cast<size_t>(std::min(target, size));
    return static_cast<Sint64>(bytes->position);
}

size_t read(SDL_RWops* stream, void* out, size_t size, size_t count) {
    Bytes* bytes = bytesOf(stream);
    if (size == 0) return 0;
    const size_t left = bytes->data.size() - bytes->position;
    // Only whole items are handed out: with 10 bytes left, size 4 and count 5 give 2 items, and
    // the last 2 bytes stay unread.
    const size_t whole = std::min(count, left / size);
    std::memcpy(out, bytes->data.data() + bytes->position, whole * size);
    bytes->position += whole * size;
    return whole;
}

size_t write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("resources are read-only");
    return 0;
}

int close(SDL_RWops* stream) {
    // The bytes go first, since bytesOf finds them through the stream that SDL_FreeRW releases.
    delete bytesOf(stream);
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

SDL_RWops* ResourceStream::open(const std::string& fullPath) {
    std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (data.empty()) return nullptr;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = sizeOf;
    stream->seek = seek;
    stream->read = read;
    stream->write = write;
    stream->close = close;
    stream->hidden.unknown.data1 = new Bytes{std::move(data), 0};
    return stream;
}

}  // namespace engine
