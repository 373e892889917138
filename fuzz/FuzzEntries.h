#pragma once
// One entry per reader of outside bytes: each takes one input, runs it
// through the reader the way the game does, and answers 0. The libFuzzer
// targets and the regression test call the same functions.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

int fuzzOnePlist(const uint8_t* data, size_t size);
// The bytes as a sprite-sheet property list, laid over a fixed 256x256 texture.
int fuzzOneAtlas(const uint8_t* data, size_t size);
int fuzzOnePng(const uint8_t* data, size_t size);
// The bytes as the settings store file.
int fuzzOneUserDefault(const uint8_t* data, size_t size);
// The bytes as both level tables ("Stage.plist" and "Levels.plist").
int fuzzOneDataHelper(const uint8_t* data, size_t size);
// The bytes as a text bitmap font, laid out in a label and drawn.
int fuzzOneBMFont(const uint8_t* data, size_t size);
// The bytes as a particle property list, run for a few frames and drawn.
int fuzzOneParticle(const uint8_t* data, size_t size);
// The bytes as the package archive: opened, every file under assets/ read
// directly and through the file layer.
int fuzzOneZip(const uint8_t* data, size_t size);
// The bytes as a sheet's ETC1 copy beside a sound PNG, loaded as the texture
// loader does and made into a texture.
int fuzzOnePkm(const uint8_t* data, size_t size);

// Named in the message of a failed check, so a replayed file that breaks
// a promise says which one it was.
void setInputName(const std::string& name);

// Drops the engine objects and the scratch folder the entries made.
void fuzzShutdown();

}  // namespace fuzz
