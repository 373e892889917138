#pragma once
// A parsed AngelCode bitmap font (.fnt, text format): line metrics, glyph
// rectangles in the page pictures, kerning pairs. Parsed once per file and
// shared by every label that uses it. All numbers are in font pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class BMFontConfiguration {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, y down
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // The cached configuration of the file, parsed on first use; null (with
    // one log line) when the file is missing or not a bitmap font.
    static std::shared_ptr<const BMFontConfiguration> getOrLoad(const std::string& fntFile);
    // Parses text; sourceDir is where page pictures are looked for. Null on faults.
    static std::shared_ptr<const BMFontConfiguration> parse(const std::string& text, const std::string& sourceDir,
                                                            const std::string& sourceName);
    static void purgeCache();

    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    // Full paths (or names for FileUtils) of the page pictures, by page id.
    std::vector<std::string> pageFiles;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, int> kerning;

    const Glyph* glyph(uint32_t codePoint) const {
        auto it = glyphs.find(codePoint);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    int kerningAmount(uint32_t first, uint32_t second) const {
        auto it = kerning.find((uint64_t(first) << 32) | second);
        return it == kerning.end() ? 0 : it->second;
    }
};

}  // namespace engine
