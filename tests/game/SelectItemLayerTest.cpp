/*
 * Plays the item-box overlay on a headless scene: three boxes are offered, one can be opened, and
 * the tap on it stores a power or a slow item. Tests set the random draw and the first-award flag
 * where they matter, open the layer, wait out the choose delay and tap a box. Results are then
 * read from the stored counters, the box's child sprites and the recorded sounds. Many checks sit
 * just before or just after a timed change, so the waits add up and cannot be altered one at a
 * time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameKeys.h"
#include "OverlayTestSupport.h"
#include "PrivateUserDefault.h"
#include "SelectItemLayer.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"

using engine::RefPtr;

namespace {

class SelectItemLayerTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        loadOverlayFrames();
    }

    // Every raw draw answers `raw`: getRandInt(1, 99) then gives raw % 99 + 1.
    void drawAlways(uint32_t raw) {
        harness->setRandom([raw] { return raw; });
    }
    void notFirstAward() { engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsFirstGet, false); }

    // Anchor and position are zeroed so that the layer's coordinates match the screen's. The scene
    // owns the layer afterwards, so the pointer is good only until the overlay removes itself. The
    // frame stepped here counts towards the timings in the tests.
    SelectItemLayer* open() {
        RefPtr<SelectItemLayer> layer = SelectItemLayer::create();
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        layer->setAnchorPoint(engine::Vec2(0, 0));
        layer->setPosition(0, 0);
        scene->addChild(layer, 11);
        harness->step();
        return layer.get();
    }
    static engine::Node* box(SelectItemLayer* layer, int tag) {
        return layer->getBoxMenu()->getChildByTag(tag);
    }

    static int power() { return PrivateUserDefault::getNumberPower(); }
    static int slow() { return PrivateUserDefault::getNumberSlow(); }
};

TEST_F(SelectItemLayerTest, FirstAwardIsPowerWhateverTheDrawAndBox) {
    for (int tapped : {1, 2, 3}) {
        SCOPED_TRACE(tapped);
        // An award changes the stored counter and clears the first-award flag, so each box needs a
        // fresh start. The overlay frames are then loaded again for the new run.
        restartWith({});
        loadOverlayFrames();
        drawAlways(98);  // 99: a slow item, were it not the first award
        SelectItemLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        advance(SelectItemLayer::kChooseDelay + 0.05f);
        tapOn(box(layer, tapped));
        EXPECT_EQ(power(), 1);
        EXPECT_EQ(slow(), 0);
        // The fallback is true, so false can only come from a stored value.
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsFirstGet, true));
        EXPECT_TRUE(layer->getIsPowerAwarded());
    }
}

TEST_F(SelectItemLayerTest, LaterAwardsFollowTheDrawAtTheFiftyMark) {
    struct Case {
        uint32_t raw;
        bool power;
    };
    // Raw 49 draws 50, which still gives power; raw 50 draws 51, the first slow result. Raw 0 and
    // 98 are the two ends, 1 and 99.
    for (const Case& c : {Case{0, true}, Case{49, true}, Case{50, false}, Case{98, false}}) {
        SCOPED_TRACE(c.raw);
        restartWith({});
        loadOverlayFrames();
        notFirstAward();
        // Different non-zero starting counts show both a wrong counter being raised and a count
        // being overwritten instead of increased.
        PrivateUserDefault::setNumberPower(4);
        PrivateUserDefault::setNumberSlow(7);
        drawAlways(c.raw);
        SelectItemLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        advance(SelectItemLayer::kChooseDelay + 0.05f);
        engine::Node* tapped = box(layer, 2);
        const size_t piecesBefore = tapped->getChildrenCount();
        tapOn(tapped);

        // Stored at the tap, before any animation.
        EXPECT_EQ(power(), c.power ? 5 : 4);
        EXPECT_EQ(slow(), c.power ? 7 : 8);
        EXPECT_EQ(layer->getIsPowerAwarded(), c.power);
        // Back, icon and the opening lid on the tapped box.
        ASSERT_EQ(tapped->getChildrenCount(), piecesBefore + 3);
        const auto& pieces = tapped->getChildren();
        // New pieces are appended in the order back, icon, lid, so the icon is second from the end
        // and the lid is last.
        auto* icon = dynamic_cast<engine::Sprite*>(pieces[pieces.size() - 2].get());
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(shows(
            icon, c.power ? "main_select2_frame_item_icon_1.png" : "main_select2_frame_item_icon_2.png"));
        auto* lid = dynamic_cast<engine::Sprite*>(pieces.back().get());
        ASSERT_NE(lid, nullptr);
        // The result text appears once the lid is open (nine frames of 0.075 s).
        EXPECT_FALSE(layer->getMessage()->isVisible());
        // Nine frames of 0.075 s take 0.675 s. The checks at 0.5 s and 0.6 s fall before that and
        // the one at 0.7 s after it. The lid is not checked at 0.6 s, because its ninth frame is
        // due at that very moment.
        advance(0.5f);
        EXPECT_FALSE(shows(lid, "main_sc_2_9.png"));
        advance(0.1f);
        EXPECT_FALSE(layer->getMessage()->isVisible());
        advance(0.1f);
        EXPECT_TRUE(layer->getMessage()->isVisible());
        EXPECT_TRUE(shows(layer->getMessage(), c.power ? "main_sc_text_2.png" : "main_sc_text_3.png"));
        EXPECT_TRUE(shows(lid, "main_sc_2_9.png"));
    }
}

TEST_F(SelectItemLayerTest, TapsBeforeTheBoxesOpenUpDoNothing) {
    SelectItemLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Taps at about 0.2 s, 1.0 s and 1.65 s after opening (each tap takes a frame).
    for (float wait : {0.2f, 0.8f, 0.6f}) {
        advance(wait);
        tapOn(box(layer, 1));
        EXPECT_EQ(power() + slow(), 0) << wait;
        EXPECT_FALSE(layer->getBoxMenu()->isEnabled());
    }
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsFirstGet, true));
    // Brings the total to about 1.8 s, when the boxes take taps. The draw is not fixed in this
    // test, but a first award is power whatever is drawn.
    advance(0.15f);
    tapOn(box(layer, 1));
    EXPECT_EQ(power(), 1);
}

TEST_F(SelectItemLayerTest, OnlyTheFirstBoxOpens) {
    notFirstAward();
    drawAlways(0);
    SelectItemLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    advance(SelectItemLayer::kChooseDelay + 0.05f);
    const size_t pieces = box(layer, 3)->getChildrenCount();
    tapOn(box(layer, 1));
    advance(0.1f);
    tapOn(box(layer, 3));
    // Calling the handler directly goes around the disabled menu, so the layer itself must also
    // refuse a second box. With the draw fixed at power, a second award would show as 2.
    layer->itemTouched(box(layer, 3));
    EXPECT_EQ(power(), 1);
    EXPECT_EQ(box(layer, 3)->getChildrenCount(), pieces);
    EXPECT_FALSE(layer->getBoxMenu()->isEnabled());
}

TEST_F(SelectItemLayerTest, ShowPlaysItsSoundsAndEndsWithTheOverlayGone) {
    SelectItemLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    advance(SelectItemLayer::kChooseDelay + 0.05f);
    audio->clearCalls();
    tapOn(box(layer, 1));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_sc2.mp3"});
    advance(0.25f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"SE_sc2.mp3", "SE_sc2.mp3", "SE_sc1.mp3"}));
    advance(0.5f);
    EXPECT_EQ(effectsPlayed().back(), "SE_ITEMget.mp3");

    // 2.175 s after the tap in all.
    advance(2.1f - 0.75f);
    // The earlier waits of 0.25 s and 0.5 s are already spent, so this is 2.1 s after the tap,
    // just before the end. The next wait reaches 2.25 s.
    EXPECT_EQ(layer->getParent(), scene.get());
    advance(0.15f);
    // The layer may be destroyed by now, so the scene's children are counted instead of asking the
    // layer for its parent.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SelectItemLayerTest, BuildsTheBoxesCentredWithTheMessageBelow) {
    SelectItemLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    engine::Menu* menu = layer->getBoxMenu();
    EXPECT_EQ(layer->getChildByTag(SelectItemLayer::kBoxMenuTag), menu);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(160, 568 * 0.55f));
    // Three 80-point boxes 20 apart, in tag order from the left.
    EXPECT_FLOAT_EQ(centreOf(box(layer, 1)).x, 60);
    // Box width and gap make steps of 100 points, so the outer centres are 100 either side of 160.
    EXPECT_FLOAT_EQ(centreOf(box(layer, 2)).x, 160);
    EXPECT_FLOAT_EQ(centreOf(box(layer, 3)).x, 260);
    EXPECT_TRUE(shows(layer->getMessage(), "main_sc_text_1.png"));

    // The finger shows over box k from 0.5 k s to 0.5 k + 0.5 s.
    auto fingerOf = [&](int k) { return box(layer, k)->getChildren().back().get(); };
    // The finger is its box's last child only while no box has been opened, so nothing is tapped
    // here. The checks fall at 0.75 s and 1.25 s, the middle of the first two turns, and at 2.25
    // s, after the third has ended at 2.0 s.
    advance(0.75f);
    EXPECT_TRUE(fingerOf(1)->isVisible());
    EXPECT_FALSE(fingerOf(2)->isVisible());
    advance(0.5f);
    EXPECT_FALSE(fingerOf(1)->isVisible());
    EXPECT_TRUE(fingerOf(2)->isVisible());
    advance(1.0f);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(fingerOf(k)->isVisible()) << k;
}

}  // namespace
