/*
 * Plays three-frame animations on a live sprite and checks which frame is on show at chosen
 * moments. The fixture loads two atlases and puts one sprite under a scene it has entered; a test
 * then attaches an Animate, steps the director at 1/60 s and reads the result back as frame names.
 * Names are found by comparing pointers with the shared frame cache, so the atlases have to be
 * loaded before any frame is looked up.
 */
#include "SpriteTestFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

using engine::Animate;
using engine::Animation;
using engine::RefPtr;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;

namespace {
class AnimateTest : public SpriteTestFixture {
protected:
    void SetUp() override {
        SpriteTestFixture::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("second.plist");
        scene = engine::Node::create();
        // The scene is entered by hand because nothing here gives it to the director; TearDown
        // pairs this with onExit.
        scene->onEnter();
        sprite = Sprite::createWithSpriteFrameName("blue.png");
        scene->addChild(sprite);
    }
    void TearDown() override {
        scene->onExit();
        // Both references are let go before the base teardown runs, while what the base fixture
        // set up is still in place.
        scene = nullptr;
        sprite = nullptr;
        SpriteTestFixture::TearDown();
    }

    // Asks the cache at each call, so nameOf depends on two lookups of one name giving the same
    // pointer.
    static RefPtr<SpriteFrame> frame(const char* name) {
        return retained(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }

    // Three frames of 0.1 s each.
    static RefPtr<Animation> threeFrames(unsigned loops, bool restore) {
        RefPtr<Animation> animation = Animation::createWithSpriteFrames(
            std::vector<RefPtr<SpriteFrame>>{frame("red.png"), frame("trimmed.png"), frame("turned.png")},
            0.1f, loops);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }

    // The frame shown after each of `frames` steps of 1/60 s, by name.
    std::vector<std::string> framesShown(int frames) {
        std::vector<std::string> names;
        // Entry i is read after tick i + 1: shown[2] is the state after 3/60 = 0.05 s.
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            names.push_back(nameOf(sprite->getSpriteFrame()));
        }
        return names;
    }

    static std::string nameOf(SpriteFrame* shown) {
        for (const char* name : {"red.png", "trimmed.png", "turned.png", "blue.png"}) {
            // Matches by identity. A frame outside the list comes back as "?", which fails the
            // comparison with a readable message.
            if (shown == frame(name)) return name;
        }
        return "?";
    }

    RefPtr<engine::Node> scene;
    RefPtr<Sprite> sprite;
};
}  // namespace

TEST_F(AnimateTest, FramesFollowTheClockThenTheLastStaysOrTheOriginalReturns) {
    struct Case {
        bool restore;
        const char* afterEnd;
    };
    for (const Case& c : {Case{false, "turned.png"}, Case{true, "blue.png"}}) {
        SCOPED_TRACE(c.restore ? "restore" : "keep last");
        // The first pass leaves turned.png up, so each pass starts again from blue.png, the frame
        // a restore has to bring back.
        sprite->setSpriteFrame(frame("blue.png"));
        RefPtr<Animate> animate = Animate::create(threeFrames(1, c.restore));
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
        sprite->runAction(animate);
        // 30 ticks are 0.5 s, so the last entry is read 0.2 s after the 0.3 s animation ended.
        std::vector<std::string> shown = framesShown(30);
        // Sampled well inside each 6-frame slot, so a one-frame start offset does not matter.
        EXPECT_EQ(shown[2], "red.png");
        // 10 ticks are 0.167 s, inside the second slot (0.1 to 0.2 s); the next sample, at 16
        // ticks or 0.267 s, is inside the third.
        EXPECT_EQ(shown[9], "trimmed.png");
        EXPECT_EQ(shown[15], "turned.png");
        EXPECT_EQ(shown[29], c.afterEnd);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, LoopsReplayTheFramesInOrder) {
    sprite->runAction(Animate::create(threeFrames(2, false)));
    // Two loops last 0.6 s, or 36 ticks. Index 20 is 0.35 s, 0.05 s into the second loop, and
    // index 44 is 0.75 s, when the last frame must have stayed.
    std::vector<std::string> shown = framesShown(45);
    std::vector<std::string> sampled = {shown[2],  shown[9],  shown[15], shown[20],
                                        shown[27], shown[33], shown[44]};
    EXPECT_EQ(sampled, (std::vector<std::string>{"red.png", "trimmed.png", "turned.png", "red.png",
                                                 "trimmed.png", "turned.png", "turned.png"}));
}

TEST_F(AnimateTest, StoppingEarlyRestoresOnlyWhenAsked) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restore" : "keep");
        sprite->setSpriteFrame(frame("blue.png"));
        engine::Action* running = sprite->runAction(Animate::create(threeFrames(1, restore)));
        framesShown(9);
        // 9 ticks are 0.15 s, the middle of the second slot. Without this check the result after
        // the stop would prove nothing.
        ASSERT_EQ(nameOf(sprite->getSpriteFrame()), "trimmed.png");
        sprite->stopAction(running);
        EXPECT_EQ(nameOf(sprite->getSpriteFrame()), restore ? "blue.png" : "trimmed.png");
    }
}

TEST_F(AnimateTest, AMissingFrameKeepsItsTimeButChangesNothing) {
    // A name the sheet lacks leaves a gap: the frame before stays up for its slot.
    RefPtr<Animation> animation = Animation::createWithSpriteFrames(
        std::vector<RefPtr<SpriteFrame>>{frame("red.png"), frame("missing.png"), frame("turned.png")}, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    sprite->runAction(Animate::create(animation));
    std::vector<std::string> shown = framesShown(20);
    // Index 9 falls in the slot of the missing name, so the first frame must still be up.
    EXPECT_EQ(shown[9], "red.png");
    EXPECT_EQ(shown[15], "turned.png");
}
