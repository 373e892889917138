/*
 * Turns atlas property lists into named frames that sprites look up by name. A list given as a
 * file is resolved to its full path, skipped if loaded already, parsed, paired with a texture and
 * handed to addSpriteFramesWithDictionary(), which checks each entry and stores the good ones. Two
 * maps work together: frames_ holds the frames by name, and loadedFiles_ notes which list added
 * which frame, so one list can be unloaded without taking another's frames. Lists put off for
 * later wait in later_ until a scheduled check finds no prefetch running or a lookup misses.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
// "{{1,2},{3,4}}" -> 1 2 3 4; false unless exactly `count` numbers.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and blanks are plain separators, so nesting is not checked: "1,2,3,4" reads
    // the same as the nested form. On failure `out` may be partly filled, so callers must not use
    // it then.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            double value = 0;
            const size_t used = numbers::parseLeadingDouble(p, value);
            // A lone sign or dot uses no characters; without this test the loop would never move
            // on.
            if (used == 0 || !std::isfinite(value)) return false;
            if (found == count) return false;
            out[found++] = static_cast<float>(value);
            p += used;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string textureFileOf(const ValueMap& dictionary, const std::string& fullPath) {
    std::string textureFile;
    if (const Value* metadata = find(dictionary, "metadata")) {
        if (const Value* name = find(metadata->asValueMap(), "textureFileName"))
            textureFile = name->asString();
    }
    if (textureFile.empty()) {
        // No name given: the picture beside the list with the same base name.
        return fullPath.substr(0, fullPath.find_last_of('.')) + ".png";
    }
    // The name comes from the list's data, so it is checked before it is joined to a directory; a
    // refused name gives an empty path.
    if (!FileUtils::isContentName(textureFile)) return "";
    return FileUtils::directoryOf(fullPath) + textureFile;
}
}  // namespace

SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache* SpriteFrameCache::getInstance() { return Director::getInstance()->getSpriteFrameCache(); }

std::string SpriteFrameCache::keyFor(const std::string& plist) const {
    // An unresolved name serves as its own key, so frames added from a dictionary under such a key
    // can still be queried and removed by it.
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return fullPath.empty() ? plist : fullPath;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logError("SpriteFrameCache: cannot find %s", plist.c_str());
        return;
    }
    // Failures below return before anything is recorded here, so a list that could not be read may
    // be tried again.
    if (loadedFiles_.count(fullPath)) return;
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (dictionary.empty()) {
        logError("SpriteFrameCache: %s holds no atlas", plist.c_str());
        return;
    }
    if (!texture) {
        const std::string textureFile = textureFileOf(dictionary, fullPath);
        if (!FileUtils::getInstance()->isFileExist(textureFile)) {
            logError("SpriteFrameCache: %s: its texture %s is missing", plist.c_str(), textureFile.c_str());
            return;
        }
        texture = TextureCache::getInstance()->addImage(textureFile);
        // A picture that is there but does not decode: the decoder has named it and the fault.
        if (!texture) return;
    }
    addSpriteFramesWithDictionary(dictionary, texture, fullPath);
}

std::vector<std::string> SpriteFrameCache::texturesOf(const std::vector<std::string>& plists) const {
    std::vector<std::string> textures;
    for (const std::string& plist : plists) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
        // Lists that cannot be found are passed over silently; addSpriteFramesWithFile() logs them
        // when it gets to them.
        if (fullPath.empty() || loadedFiles_.count(fullPath)) continue;
        const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(fullPath);
        if (!dictionary.empty()) textures.push_back(textureFileOf(dictionary, fullPath));
    }
    return textures;
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    // Decoding the pictures is nearly all the work, and each is independent.
    TextureCache::getInstance()->addImages(texturesOf(plists));
    // Each list is parsed a second time here, but its picture is now in the texture cache. Order
    // matters: when two newly loaded lists share a frame name, the later one's frame wins.
    for (const std::string& plist : plists) addSpriteFramesWithFile(plist);
}

void SpriteFrameCache::addSpriteFramesWithFilesLater(const std::vector<std::string>& plists) {
    later_.insert(later_.end(), plists.begin(), plists.end());
    Director* director = Director::getInstance();
    // Where the platform did not start them before the window: now, on cores the first frames leave idle.
    director->getTextureCache()->prefetchImages(texturesOf(plists), true);
    // The key and `this` identify the check, so loadLaterFiles() and removeSpriteFrames() can
    // cancel it. If no picture is being prefetched, the lists load the first time it runs.
    director->getScheduler()->schedule(
        [this, director](float) {
            // Only adding: by now the pictures are decoded, so nothing waits.
            if (director->getTextureCache()->getPrefetchingCount() == 0) loadLaterFiles();
        },
        this, 0, false, "spriteFramesLater");
}

void SpriteFrameCache::loadLaterFiles() {
    std::vector<std::string> plists;
    // Emptying later_ before loading keeps a lookup made during the load from starting it again.
    plists.swap(later_);
    if (Director* director = Director::getInstanceIfCreated())
        director->getScheduler()->unschedule("spriteFramesLater", this);
    addSpriteFramesWithFiles(plists);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& key) {
    const std::string label = key.empty() ? std::string("atlas") : key;
    // Faults of the whole atlas are caught before anything is recorded; from the loop on, a bad
    // entry costs only itself.
    const Value* framesValue = find(dictionary, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::Map || !texture) {
        logError("SpriteFrameCache: %s has no frames", label.c_str());
        return;
    }
    if (const Value* metadata = find(dictionary, "metadata")) {
        if (const Value* format = find(metadata->asValueMap(), "format")) {
            // A list that states no format is accepted.
            if (format->asInt() != 2) {
                logError("SpriteFrameCache: %s is in atlas format %d, not 2", label.c_str(), format->asInt());
                return;
            }
        }
    }
    // The entry is made even if every frame is then refused, so the list counts as loaded.
    auto& added = loadedFiles_[key];
    for (const auto& [name, entry] : framesValue->asValueMap()) {
        const ValueMap& frame = entry.asValueMap();
        float rect[4], offset[2] = {0, 0}, source[2];
        const Value* rectValue = find(frame, "frame");
        if (!rectValue || !parseNumbers(rectValue->asString(), rect, 4) || rect[2] < 0 || rect[3] < 0) {
            logError("SpriteFrameCache: %s: frame %s has no usable rectangle", label.c_str(), name.c_str());
            continue;
        }
        bool rotated = false;
        if (const Value* r = find(frame, "rotated")) rotated = r->asBool();
        // A turned frame covers its height across and its width down.
        float coverW = rotated ? rect[3] : rect[2], coverH = rotated ? rect[2] : rect[3];
        // For example, {{10,20},{30,50}} turned covers 50 across and 30 down, reaching x 60 and y
        // 50, and fits a 64x64 texture; unturned it would reach y 70 and be refused.
        if (rect[0] < 0 || rect[1] < 0 || rect[0] + coverW > texture->getPixelsWide() ||
            rect[1] + coverH > texture->getPixelsHigh()) {
            logError("SpriteFrameCache: %s: frame %s lies outside its %dx%d texture", label.c_str(),
                     name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        if (const Value* o = find(frame, "offset")) {
            // A failed parse may have stored the first number already, so both are reset.
            if (!parseNumbers(o->asString(), offset, 2)) offset[0] = offset[1] = 0;
        }
        const Value* s = find(frame, "sourceSize");
        // Without a readable source size the frame counts as untrimmed, with its own size as the
        // original.
        if (!s || !parseNumbers(s->asString(), source, 2)) {
            source[0] = rect[2];
            source[1] = rect[3];
        }
        RefPtr<SpriteFrame> spriteFrame =
            SpriteFrame::create(retained(texture), Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                Vec2(offset[0], offset[1]), Size(source[0], source[1]));
        addSpriteFrame(spriteFrame, name);
        // The bare pointer is only compared in removeSpriteFramesFromFile(), never followed, as
        // the frame may be gone by then.
        added.emplace_back(name, spriteFrame.get());
    }
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
    // Forgetting an earlier miss lets the name be logged again if it is later removed and asked
    // for.
    reportedMissing_.erase(name);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedFiles_.count(keyFor(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = loadedFiles_.find(keyFor(plist));
    if (it == loadedFiles_.end()) return;
    for (const auto& [name, frame] : it->second) {
        auto current = frames_.find(name);
        // If lists A and B both name "hero" and B came last, frames_ holds B's frame; removing A
        // sees a different pointer and leaves it.
        if (current != frames_.end() && current->second.get() == frame) frames_.erase(current);
    }
    loadedFiles_.erase(it);
}

// The list stays marked as loaded, so adding its file again does not bring this frame back until
// the list itself is removed.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    // Dropped along with their check, or the waiting lists would fill the cache again later.
    later_.clear();
    if (Director* director = Director::getInstanceIfCreated())
        director->getScheduler()->unschedule("spriteFramesLater", this);
    frames_.clear();
    loadedFiles_.clear();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // One miss loads all the waiting lists, since which of them holds the name is not known.
    // later_ is empty afterwards, so the next unknown name does not pay for this again.
    if (!later_.empty()) {
        // Asked for before its list came in: it comes in now.
        loadLaterFiles();
        it = frames_.find(name);
        if (it != frames_.end()) return it->second.get();
    }
    if (reportedMissing_.insert(name).second)
        logWarning("SpriteFrameCache: no sprite frame named %s", name.c_str());
    return nullptr;
}

}  // namespace engine
