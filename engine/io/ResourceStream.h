#pragma once
// A resource file as an SDL stream, for the libraries that read through one
// (SDL_ttf's fonts, SDL_mixer's sounds): the bytes come from the file layer,
// so a folder and the package archive read alike. The stream owns its bytes
// and frees them when closed, which lets a music stream that SDL_mixer reads
// while it plays outlive the call that opened it.
#include <string>

struct SDL_RWops;

namespace engine {

class ResourceStream {
public:
    // Null (the file layer has logged why) when the file cannot be read.
    // Close it with SDL_RWclose, or hand it to a loader that frees it.
    static SDL_RWops* open(const std::string& fullPath);
};

}  // namespace engine
