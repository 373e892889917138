#pragma once
// Whether opaque sheets go to the GPU as ETC1 or as RGBA: decided here only,
// once per GL context, before any sheet is read, so the loader reads either
// the .pkm or the PNG and never both. A software rasteriser has the extension,
// but its texture memory is the process's own and unpacking the blocks costs
// it CPU time, so it gets RGBA unless STROVELLE_ETC1=on forces ETC1 (tests,
// the benchmark).
#include <string>

namespace engine {

class Etc1Choice {
public:
    enum class Override { Automatic, On, Off };

    struct Decision {
        bool etc1 = false;
        const char* why = "";
    };

    // STROVELLE_ETC1=on or off; unset or anything else leaves it to the context.
    static Override readOverride();
    static Decision decide(const std::string& extensions, const std::string& renderer, Override override);
    // Mesa's llvmpipe, softpipe and swrast, and the other CPU rasterisers.
    static bool isSoftwareRenderer(const std::string& renderer);
    // Whole-token match in a space-separated GL extension list.
    static bool hasExtension(const std::string& extensions, const std::string& name);

    static constexpr const char* kExtension = "GL_OES_compressed_ETC1_RGB8_texture";
    static constexpr const char* kEnvironmentVariable = "STROVELLE_ETC1";
};

}  // namespace engine
