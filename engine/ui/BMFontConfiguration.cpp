/*
 * Turns text .fnt files into immutable configurations shared through a cache that one mutex
 * guards. getOrLoad resolves the name, looks in the cache, and on a miss reads the file and hands
 * its text to parse, then stores the result whether or not it succeeded. parse walks the text line
 * by line and picks a branch by the first word, with attributes splitting the rest into pairs and
 * intOf reading numbers from them. Callers share ownership of the result, so it can outlive its
 * cache entry.
 */
#include "engine/ui/BMFontConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Held for the lookup and again for the store, but not while a file is read and parsed, so a slow
// font does not block lookups of others.
std::mutex cacheMutex;
// The map is built on first call; callers must hold cacheMutex for as long as they use the
// reference.
std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> entries;
    return entries;
}

// key=value pairs of one line; values may be quoted and hold spaces.
std::unordered_map<std::string, std::string> attributes(const std::string& line, size_t from) {
    std::unordered_map<std::string, std::string> out;
    size_t i = from;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') {
            // A bare word with no '=' is kept as a key with an empty value.
            if (!key.empty()) out[key] = "";
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line. The index then ends one past the
            // line's length, which is why every loop tests i < n before reading a character.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // When a key is repeated on a line, the last value wins.
        out[key] = value;
    }
    return out;
}

// Numbers past int range are clamped: atoi's answer for them is undefined.
// The leading whole number counts (a line may end in "\r"); none reads as 0.
int intOf(const std::unordered_map<std::string, std::string>& attrs, const char* key) {
    auto it = attrs.find(key);
    if (it == attrs.end()) return 0;
    double v = 0;
    if (numbers::parseLeadingDouble(it->second, v) == 0 || std::isnan(v)) return 0;
    // Truncation drops the fraction, so "-3.7" reads as -3, and "99999999999" becomes 2147483647.
    // The clamp has to come before the cast, since converting an out-of-range double to int is
    // undefined.
    return int(
        std::clamp<double>(std::trunc(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Lines may come in any order and unknown tags are skipped, because validity is judged only once
// the whole text is read. Missing attributes read as 0.
std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                      const std::string& sourceDir,
                                                                      const std::string& sourceName) {
    auto config = std::make_shared<BMFontConfiguration>();
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t tagEnd = line.find_first_of(" \t");
        std::string tag = line.substr(0, tagEnd);
        // A line that is a single word has no attributes, so scanning starts at its end and finds
        // none.
        if (tagEnd == std::string::npos) tagEnd = line.size();
        if (tag == "common") {
            auto a = attributes(line, tagEnd);
            config->lineHeight = intOf(a, "lineHeight");
            config->base = intOf(a, "base");
            config->scaleW = intOf(a, "scaleW");
            config->scaleH = intOf(a, "scaleH");
            sawCommon = true;
        } else if (tag == "page") {
            auto a = attributes(line, tagEnd);
            int id = intOf(a, "id");
            // The id becomes a vector index, so this bound keeps a bad value from forcing a huge
            // or negative resize.
            if (id < 0 || id > 255) continue;
            // Pages may arrive out of order: id 2 first makes three entries, leaving 0 and 1 empty
            // until their own lines fill them.
            if (config->pageFiles.size() <= size_t(id)) config->pageFiles.resize(id + 1);
            // A page outside the resources stays empty: its glyphs draw nothing.
            if (FileUtils::isContentName(a["file"])) config->pageFiles[id] = sourceDir + a["file"];
        } else if (tag == "char") {
            auto a = attributes(line, tagEnd);
            Glyph g;
            g.x = intOf(a, "x");
            g.y = intOf(a, "y");
            g.width = intOf(a, "width");
            g.height = intOf(a, "height");
            g.xOffset = intOf(a, "xoffset");
            g.yOffset = intOf(a, "yoffset");
            g.xAdvance = intOf(a, "xadvance");
            g.page = intOf(a, "page");
            // A repeated id replaces the earlier glyph.
            config->glyphs[uint32_t(intOf(a, "id"))] = g;
        } else if (tag == "kerning") {
            auto a = attributes(line, tagEnd);
            // Must match the key built in kerningAmount: first in the high 32 bits, second in the
            // low. For 65 and 86 that is 65 * 2^32 + 86, so the pair 86, 65 has a different key.
            uint64_t key = (uint64_t(uint32_t(intOf(a, "first"))) << 32) | uint32_t(intOf(a, "second"));
            config->kerning[key] = intOf(a, "amount");
        }
    }
    // Counts page entries, not usable names: a font whose only page was refused still passes, and
    // so does one without glyphs.
    if (!sawCommon || config->lineHeight <= 0 || config->pageFiles.empty()) {
        logError("BMFont: %s is not a text bitmap font", sourceName.c_str());
        return nullptr;
    }
    return config;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    // An empty result means the file was not found. Its cache key then includes the resource root,
    // so the same name is looked up afresh under another root.
    const std::string fullPath = files->fullPathForFilename(fntFile);
    // Failures are cached as null too: every label of a broken font asks
    // again, and one line about it is enough.
    const std::string key =
        fullPath.empty() ? "missing:" + files->getDefaultResourceRootPath() + fntFile : fullPath;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto it = cache().find(key);
        // The entry may be null, which repeats an earlier failure without logging it again.
        if (it != cache().end()) return it->second;
    }
    std::shared_ptr<const BMFontConfiguration> config;
    if (fullPath.empty()) {
        logError("BMFont: font file not found: %s", fntFile.c_str());
    } else {
        std::string text;
        // A file that did not read has been named by the file layer already.
        if (files->readFile(fullPath, text)) {
            if (text.empty())
                logError("BMFont: %s is empty", fntFile.c_str());
            else
                config = parse(text, FileUtils::directoryOf(fullPath), fntFile);
        }
    }
    // Every failure path above leaves config null, and that null is stored like a success.
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache()[key] = config;
    return config;
}

// Configurations still held elsewhere stay valid. Fonts that failed are forgotten too, so the next
// request tries the file again and may log again.
void BMFontConfiguration::purgeCache() {
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache().clear();
}

}  // namespace engine
