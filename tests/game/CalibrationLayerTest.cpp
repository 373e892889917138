// The timing check: taps made a steady time after each landing of the ball
// set the latency offset to that time; stray taps and missed beats do not
// move it; once done, a tap closes it.
#include <gtest/gtest.h>

#include <vector>

#include "CalibrationLayer.h"
#include "LatencyOffset.h"
#include "OverlayTestSupport.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

class CalibrationLayerTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        writeSheet("calibration_kit", {{"main_ball.png", 24, 24}});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("calibration_kit.plist");
        engine::RefPtr<CalibrationLayer> check = CalibrationLayer::create();
        ASSERT_TRUE(check);
        layer = check.get();
        scene->addChild(check, 42);
        harness->step();
    }

    // Plays the whole check: after each landing, `late(beat)` ms after it
    // (nothing for a negative value), a tap stamped then, handled 5 frames on.
    void play(const std::vector<double>& late, bool strayTap = false) {
        size_t seen = 0;
        for (int frame = 0; frame < 60 * 12 && !layer->isFinished(); ++frame) {
            harness->step();
            if (layer->getLandings().size() == seen) continue;
            const double landing = layer->getLandings()[seen];
            const double wanted = seen < late.size() ? late[seen] : -1;
            ++seen;
            if (strayTap && seen == 4) tapStamped(landing + 500);
            if (wanted < 0) continue;
            harness->step(5);
            tapStamped(landing + wanted);
        }
    }
    void tapStamped(double ms) {
        harness->touchDown({160, 300}, 0, ms);
        harness->touchUp({160, 300}, 0, ms);
    }

    CalibrationLayer* layer = nullptr;
};

TEST_F(CalibrationLayerTest, TheMedianLatenessOfTheTapsBecomesTheOffset) {
    const struct {
        const char* what;
        std::vector<double> late;
        bool stray;
        int offset;
    } cases[] = {
        {"a steady 70 ms", {70, 70, 70, 70, 70, 70, 70, 70}, false, 70},
        {"spread round 90 ms", {80, 100, 85, 95, 90, 70, 110, 90}, false, 90},
        {"some beats missed, a stray tap", {40, -1, 40, 40, -1, 40, 40, 40}, true, 40},
        {"no taps keep the offset", {-1, -1, -1, -1, -1, -1, -1, -1}, false, LatencyOffset::kDefaultMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LatencyOffset::setMs(LatencyOffset::kDefaultMs);
        scene->removeAllChildren();
        engine::RefPtr<CalibrationLayer> check = CalibrationLayer::create();
        layer = check.get();
        scene->addChild(check, 42);
        harness->step();
        play(c.late, c.stray);
        ASSERT_TRUE(layer->isFinished());
        EXPECT_EQ(layer->getLandings().size(), static_cast<size_t>(CalibrationLayer::kBeats));
        EXPECT_EQ(LatencyOffset::getMs(), c.offset);
        // A tap on the result closes the check.
        engine::RefPtr<CalibrationLayer> keep = engine::retained(layer);
        tapStamped(engine::Director::getInstance()->getFrameClockMs());
        EXPECT_EQ(layer->getParent(), nullptr);
    }
}

TEST_F(CalibrationLayerTest, TheBallLandsOnceABeatAtASteadyPace) {
    play({});
    const std::vector<double>& landings = layer->getLandings();
    ASSERT_EQ(landings.size(), static_cast<size_t>(CalibrationLayer::kBeats));
    for (size_t i = 1; i < landings.size(); ++i)
        EXPECT_NEAR(landings[i] - landings[i - 1], CalibrationLayer::kBeatSeconds * 1000.0, 1.0) << i;
}

}  // namespace
