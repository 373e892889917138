/*
 * Builds a board sprite once from a picture and four numbers: create runs initWithStage, which
 * reads PlayRecords and lays out a label per number through addNumber. The labels are not
 * refreshed afterwards, so a later record needs a new board.
 */
#include "RecordBoard.h"

#include "PlayRecords.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/Label.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
// The item counts' font: white figures with an ink outline, as on the detail's item panel.
constexpr const char* kFont = "main_select2_frame_item_font-export2x.fnt";
// Where the board picture has its wells, in its points from the top left.
constexpr float kBestRight = 24, kBestFromTop = 47;
constexpr float kTotalsFromTop = 101, kTotalsInset = 14, kTotalsGap = 8;
}  // namespace

RefPtr<RecordBoard> RecordBoard::create(const std::string& frame, int stage) {
    RefPtr<RecordBoard> board = retained(new RecordBoard());
    if (!board->initWithStage(frame, stage)) return nullptr;
    return board;
}

bool RecordBoard::initWithStage(const std::string& frame, int stage) {
    // Looked up before anything is built, so a missing picture makes create answer null.
    engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!picture || !Sprite::init()) return false;
    setSpriteFrame(retained(picture));
    const engine::Size size = getContentSize();
    best_ = addNumber(std::to_string(PlayRecords::getBestDistance(stage)) + "m", Vec2(1, 0.5f),
                      Vec2(size.width - kBestRight, size.height - kBestFromTop), 1.0f);
    const int totals[3] = {PlayRecords::getTotalHits(), PlayRecords::getTotalPerfects(),
                           PlayRecords::getMatchesWon()};
    // Three equal wells share what the insets and gaps leave: a width of 314 gives (314 - 28 - 16)
    // / 3 = 90, with centres at 59, 157 and 255.
    const float well = (size.width - 2 * kTotalsInset - 2 * kTotalsGap) / 3;
    for (int i = 0; i < 3; ++i)
        totals_[i] = addNumber(
            std::to_string(totals[i]), Vec2(0.5f, 0.5f),
            Vec2(kTotalsInset + well * 0.5f + float(i) * (well + kTotalsGap), size.height - kTotalsFromTop),
            1.0f);
    return true;
}

// Answers null when the font gives no label, so the board still appears but its getters may return
// null.
engine::Label* RecordBoard::addNumber(const std::string& text, Vec2 anchor, Vec2 at, float scale) {
    RefPtr<engine::Label> label = engine::Label::createWithBMFont(kFont, text);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setScale(scale);
    addChild(label, 1);
    return label.get();
}
