#pragma once
// Named sprite frames from atlas property lists. An atlas is a dict with
// `frames` (name -> `frame` "{{x,y},{w,h}}" in sheet pixels, `rotated`,
// `offset` "{x,y}", `sourceColorRect`, `sourceSize` "{w,h}") and `metadata`
// (`format` 2, `textureFileName` beside the list, `size`). A rotated frame is
// stored turned 90 degrees clockwise, so it covers {w = h, h = w} of the sheet.
// Owned by the director.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    // The running director's cache.
    static SpriteFrameCache* getInstance();

    SpriteFrameCache();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads the list and its texture (through the texture cache, so a
    // texture loaded earlier is reused). A missing or broken list is logged and skipped.
    void addSpriteFramesWithFile(const std::string& plist);
    // Several lists at once: their pictures decode in parallel first.
    void addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    // Lists not needed for the first screens, whose pictures the texture cache
    // is decoding ahead: loaded at the first frame after all those pictures
    // are in, or at once (waiting for the decode) when a frame name is missed before.
    void addSpriteFramesWithFilesLater(const std::vector<std::string>& plists);
    // Lists given to addSpriteFramesWithFilesLater() and not loaded yet.
    bool hasLaterFiles() const { return !later_.empty(); }
    // Uses `texture` instead of the list's texture file.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                       const std::string& key = {});
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    // Null for an unknown name, with one log line the first time each name is missed.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    std::string keyFor(const std::string& plist) const;
    void loadLaterFiles();
    // The pictures of the lists not loaded yet.
    std::vector<std::string> texturesOf(const std::vector<std::string>& plists) const;

    std::vector<std::string> later_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Frames each loaded list added, by the list's full path; a name a later
    // list took over stays when the first list is removed.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> loadedFiles_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
