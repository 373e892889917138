#pragma once
// The player's records on one board: the longest hit of a stage and the
// totals of hits, perfect hits and matches won, written into the wells of
// the board picture. Shown under the match detail and on the stage-clear screen.
#include <string>

#include "engine/sprites/Sprite.h"

namespace engine {
class Label;
}

class RecordBoard : public engine::Sprite {
public:
    // `frame` is the board picture of the screen's own sheet; null when it is missing.
    static engine::RefPtr<RecordBoard> create(const std::string& frame, int stage);
    bool initWithStage(const std::string& frame, int stage);

    engine::Label* getBestLabel() const { return best_; }
    engine::Label* getHitsLabel() const { return totals_[0]; }
    engine::Label* getPerfectsLabel() const { return totals_[1]; }
    engine::Label* getWinsLabel() const { return totals_[2]; }

protected:
    RecordBoard() = default;

private:
    engine::Label* addNumber(const std::string& text, engine::Vec2 anchor, engine::Vec2 at, float scale);

    engine::Label* best_ = nullptr;
    engine::Label* totals_[3] = {nullptr, nullptr, nullptr};
};
