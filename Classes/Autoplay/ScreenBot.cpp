/*
 * Turns picture names into tappable buttons and taps one after it has held still. A search
 * resolves the names to sprite frames once, then walks the node tree comparing frame pointers, and
 * the button it yields goes to want() once per game frame. The counters there advance per call,
 * not by clock, so steadiness and the pause after a press are measured in calls.
 */
#include "Autoplay/ScreenBot.h"

#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
bool onScreen(engine::Vec2 p) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height;
}

// Walks depth first. menuEnabled is passed by value, so a menu's state reaches its own subtree but
// not its siblings, and a nested menu replaces the state of the outer one. An invisible node ends
// the walk for everything below it.
void collect(engine::Node* node, const std::unordered_map<engine::SpriteFrame*, const std::string*>& wanted,
             bool menuEnabled, std::vector<ScreenBot::Button>& out) {
    if (!node->isVisible()) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menuEnabled = menu->isEnabled();
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
        auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        auto it = image ? wanted.find(image->getSpriteFrame()) : wanted.end();
        if (it != wanted.end()) {
            const engine::Vec2 centre = ScreenBot::centreOf(item);
            if (onScreen(centre))
                out.push_back({item, *it->second, centre, menuEnabled && item->isEnabled()});
        }
    }
    for (const auto& child : node->getChildren()) collect(child.get(), wanted, menuEnabled, out);
}
}  // namespace

engine::Vec2 ScreenBot::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

std::vector<ScreenBot::Button> ScreenBot::buttons(engine::Node* root,
                                                  const std::vector<std::string>& frames) {
    std::vector<Button> out;
    if (!root) return out;
    std::unordered_map<engine::SpriteFrame*, const std::string*> wanted;
    auto* cache = engine::SpriteFrameCache::getInstance();
    // A name the cache does not resolve is left out. If two names give the same frame, emplace
    // keeps the first, and buttons are reported under that name.
    for (const std::string& name : frames)
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(name)) wanted.emplace(f, &name);
    collect(root, wanted, true, out);
    return out;
}

// The result points into the vector passed in, so the caller must keep that vector alive and
// unchanged while using it.
const ScreenBot::Button* ScreenBot::find(const std::vector<Button>& all, const std::string& frame,
                                         bool pressableOnly) {
    for (const Button& b : all)
        if (b.frame == frame && (b.pressable || !pressableOnly)) return &b;
    return nullptr;
}

engine::Sprite* ScreenBot::visibleSprite(engine::Node* root, const std::string& frame) {
    if (!root || !root->isVisible()) return nullptr;
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!wanted) return nullptr;
    auto* sprite = dynamic_cast<engine::Sprite*>(root);
    if (sprite && sprite->getSpriteFrame() == wanted && onScreen(centreOf(sprite))) return sprite;
    for (const auto& child : root->getChildren())
        if (engine::Sprite* found = visibleSprite(child.get(), frame)) return found;
    return nullptr;
}

bool ScreenBot::want(const Button* button) {
    if (cooldown_ > 0) {
        --cooldown_;
        return false;
    }
    if (!button) {
        steady_ = 0;
        lastFrame_.clear();
        return false;
    }
    // A button that slides or changes is not read yet.
    if (button->frame != lastFrame_ || button->centre != lastCentre_) {
        // The first sight of a button only records it with a count of 0. With kSteadyFrames at 20,
        // the press comes on the 21st call in a row with the same frame and centre.
        lastFrame_ = button->frame;
        lastCentre_ = button->centre;
        steady_ = 0;
        return false;
    }
    if (++steady_ < kSteadyFrames) return false;
    pressAt(button->centre);
    steady_ = 0;
    // Forgetting the button makes a second press start over: 30 calls are swallowed by the
    // cooldown, then it must be read afresh.
    lastFrame_.clear();
    cooldown_ = kAfterPressFrames;
    return true;
}

void ScreenBot::pressAt(engine::Vec2 point) { taps_(point, -1); }
