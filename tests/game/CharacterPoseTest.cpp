// The batter's, the pitcher's and the fielders' frame animations.
#include <string>
#include <vector>

#include "BallSprite.h"
#include "EnemySprite.h"
#include "OutfieldSprite.h"
#include "PlayerSprite.h"
#include "SpriteWorld.h"
#include "engine/actions/AnimationCache.h"

namespace {

// Helpers that step the world's clock and turn the picture on a sprite back into a file name, so
// the tests can compare whole sequences of names.
class CharacterPoseTest : public SpriteWorld {
protected:
    // The frame shown at each moment, in seconds from now, as a name from `names`.
    std::vector<std::string> framesAt(engine::Sprite* sprite, const std::vector<float>& moments,
                                      const std::vector<std::string>& names) {
        std::vector<std::string> shown;
        int stepped = 0;
        for (float moment : moments) {
            // Moments are totals from the call, so only the frames not yet stepped are run. For
            // 0.075 and then 0.225 the second step covers just the 0.15 s between them. A later
            // call starts counting again from zero.
            const int target = engine::Harness::framesFor(moment);
            harness.step(target - stepped);
            stepped = target;
            shown.push_back(nameShown(sprite, names));
        }
        return shown;
    }
    // Every frame change over `seconds`, frame by frame, starting with the first shown.
    std::vector<std::string> frameChanges(engine::Sprite* sprite, float seconds,
                                          const std::vector<std::string>& names) {
        std::vector<std::string> changes;
        for (int i = 0; i < engine::Harness::framesFor(seconds); ++i) {
            // Steps before it looks, so the picture shown before the call is not recorded.
            harness.step();
            const std::string name = nameShown(sprite, names);
            // Only neighbouring repeats are merged. An animation that looped would add its first
            // name again and make the list longer.
            if (changes.empty() || changes.back() != name) changes.push_back(name);
        }
        return changes;
    }
    // Returns the first candidate that matches. A picture outside the list gives "?", which makes
    // the comparison in the test fail visibly instead of being skipped.
    static std::string nameShown(engine::Sprite* sprite, const std::vector<std::string>& names) {
        for (const std::string& candidate : names) {
            if (shows(sprite, candidate)) return candidate;
        }
        return "?";
    }
    static std::vector<std::string> numbered(const std::string& stem, int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
        return names;
    }
};

using Frames = std::vector<std::string>;

// The last sample checks that the loop goes on: 3.075 / 0.15 is 20.5, so twenty frames have passed
// and the twenty-first, again the first picture, is showing.
TEST_F(CharacterPoseTest, TheBatterStandsInTwoFramesUntilTold) {
    auto player = PlayerSprite::create();
    ASSERT_TRUE(player);
    EXPECT_TRUE(shows(player.get(), "main_player_stay_1.png"));
    scene->addChild(player);
    // Samples half-way through each 0.15 s frame.
    EXPECT_EQ(
        framesAt(player.get(), {0.075f, 0.225f, 0.375f, 0.525f, 3.075f}, numbered("main_player_stay_", 2)),
        (Frames{"main_player_stay_1.png", "main_player_stay_2.png", "main_player_stay_1.png",
                "main_player_stay_2.png", "main_player_stay_1.png"}));
}

TEST_F(CharacterPoseTest, ASwingPlaysItsSoundAndFourFramesAndStaysOnTheLast) {
    auto player = PlayerSprite::create();
    scene->addChild(player);
    player->playAnimationSwing();
    EXPECT_EQ(soundsPlayed("SE_Swing.mp3"), 1u);
    const Frames names = numbered("main_player_swing_", 4);
    // 0.025 s frames at 60 fps: every one shows, in order, and the last holds.
    EXPECT_EQ(frameChanges(player.get(), 1.0f, names), names);

    // A second swing starts over from the first frame, with its own sound.
    player->playAnimationSwing();
    // 0.05 s is two frames of 0.025 s, so the swing is on its third picture when the next call
    // interrupts it.
    harness.advance(0.05f);
    ASSERT_EQ(nameShown(player.get(), names), "main_player_swing_3.png");
    player->playAnimationSwing();
    // The count runs from the start of the test: one finished swing, one interrupted and the one
    // just begun.
    EXPECT_EQ(soundsPlayed("SE_Swing.mp3"), 3u);
    EXPECT_EQ(framesAt(player.get(), {0.0125f}, names), (Frames{"main_player_swing_1.png"}));
    // A single action shows that the interrupted swing was stopped and does not run on beside the
    // new one.
    EXPECT_EQ(player->getNumberOfRunningActions(), 1u);
}

TEST_F(CharacterPoseTest, WinAndLosePosesHoldUntilTheStayPoseReplacesThem) {
    auto player = PlayerSprite::create();
    scene->addChild(player);
    Frames names = numbered("main_player_stay_", 2);
    // The stay pictures are in the list too, so a pose that fell back to standing would be
    // reported by name.
    names.insert(names.end(), {"main_player_win.png", "main_player_lose.png"});

    player->playAnimationWin();
    // The sample at 2 s shows that the one-picture pose holds and does not return to the stay
    // animation by itself.
    EXPECT_EQ(framesAt(player.get(), {0.05f, 2.0f}, names),
              (Frames{"main_player_win.png", "main_player_win.png"}));
    player->playAnimationLose();
    EXPECT_EQ(framesAt(player.get(), {0.05f, 2.0f}, names),
              (Frames{"main_player_lose.png", "main_player_lose.png"}));
    player->playAnimationStay();
    EXPECT_EQ(framesAt(player.get(), {0.075f, 0.225f, 0.375f}, names),
              (Frames{"main_player_stay_1.png", "main_player_stay_2.png", "main_player_stay_1.png"}));
    EXPECT_EQ(player->getNumberOfRunningActions(), 1u) << "each pose stops the one before";
}

// The name alone is the key of the shared cache. Two callers that use one name with different
// pictures both get whatever was built first, so each animation needs a name of its own.
TEST_F(CharacterPoseTest, CreateAnimationBuildsOnceByNameAndIgnoresLaterArguments) {
    auto* cache = engine::AnimationCache::getInstance();
    auto first = GameSprite::createAnimation("test_pose", "main_player_swing_%d.png", 1, 4, 0.025f);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->getFrames().size(), 4u);
    EXPECT_EQ(first->getFrames()[3]->getSpriteFrame(), frame("main_player_swing_4.png"));
    EXPECT_FLOAT_EQ(first->getDelayPerUnit(), 0.025f);
    EXPECT_FALSE(first->getRestoreOriginalFrame());
    EXPECT_EQ(cache->getAnimation("test_pose"), first.get());

    // The pictures, numbers and delay all differ from the first call, yet the same object with its
    // four frames comes back.
    auto again = GameSprite::createAnimation("test_pose", "main_player_stay_%d.png", 2, 1, 0.5f);
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(again->getFrames().size(), 4u);

    // The figures share theirs through the same cache.
    auto player = PlayerSprite::create();
    // The ball is made only for its cache entries, so a default level model will do. No pose is
    // played before the names are looked up.
    auto ball = BallSprite::createWithModel(LevelModel());
    struct Case {
        const char* name;
        size_t frames;
        float delay;
    };
    for (const Case& k :
         {Case{"player_stay", 2, 0.15f}, Case{"player_swing", 4, 0.025f}, Case{"player_win", 1, 0.1f},
          Case{"player_lose", 1, 0.1f}, Case{"ball_go", 2, 0.15f}, Case{"ball_return", 2, 0.15f}}) {
        SCOPED_TRACE(k.name);
        engine::Animation* cached = cache->getAnimation(k.name);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->getFrames().size(), k.frames);
        EXPECT_FLOAT_EQ(cached->getDelayPerUnit(), k.delay);
    }
    // The ball's return borrows the pictures of the perfect effect, so changing those changes
    // both.
    EXPECT_EQ(cache->getAnimation("ball_return")->getFrames()[1]->getSpriteFrame(),
              frame("main_effect_perfect_2.png"));
}

TEST_F(CharacterPoseTest, ThePitcherStandsThenThrowsInFourFramesWithItsSound) {
    auto enemy = EnemySprite::create(3);
    ASSERT_TRUE(enemy);
    scene->addChild(enemy);
    EXPECT_TRUE(shows(enemy.get(), "main_enemy_3_stay.png"));
    Frames names = numbered("main_enemy_3_throw_", 4);
    // With the stay picture in the list, a pitcher who went back to standing too early would show
    // up by name in the samples.
    names.push_back("main_enemy_3_stay.png");

    enemy->playAnimationThrow();
    EXPECT_EQ(soundsPlayed("SE_Throw.mp3"), 1u);
    // The first four samples are 0.1 s apart, one for each picture. The fifth comes a full second
    // after the fourth and shows that the throw ends on its last picture.
    EXPECT_EQ(framesAt(enemy.get(), {0.05f, 0.15f, 0.25f, 0.35f, 1.35f}, names),
              (Frames{"main_enemy_3_throw_1.png", "main_enemy_3_throw_2.png", "main_enemy_3_throw_3.png",
                      "main_enemy_3_throw_4.png", "main_enemy_3_throw_4.png"}));
    // The throw does not lead back to the stay pose, so the caller has to ask for it.
    enemy->playAnimationStay();
    EXPECT_EQ(framesAt(enemy.get(), {0.05f, 1.0f}, names),
              (Frames{"main_enemy_3_stay.png", "main_enemy_3_stay.png"}));

    enemy->setHP(250);
    EXPECT_EQ(enemy->getHP(), 250);
}

// The samples fall half-way through frames of 0.5 s. At 10.25 s twenty frames have passed, an even
// number, so the first picture is showing again.
TEST_F(CharacterPoseTest, AFielderIdlesInTwoFramesForEver) {
    auto fielder = OutfieldSprite::createWithType(3);
    ASSERT_TRUE(fielder);
    EXPECT_TRUE(shows(fielder.get(), "main_enemy_3_outfield_1.png"));
    scene->addChild(fielder);
    EXPECT_EQ(framesAt(fielder.get(), {0.25f, 0.75f, 1.25f, 10.25f}, numbered("main_enemy_3_outfield_", 2)),
              (Frames{"main_enemy_3_outfield_1.png", "main_enemy_3_outfield_2.png",
                      "main_enemy_3_outfield_1.png", "main_enemy_3_outfield_1.png"}));
}

// The create functions return null when the first picture cannot be found, so callers must check
// the result. Type 3 is built afterwards to show that the refusal comes from the number 99.
TEST_F(CharacterPoseTest, FiguresWhoseFirstFrameIsMissingAreNotBuilt) {
    EXPECT_FALSE(EnemySprite::create(99));
    EXPECT_FALSE(OutfieldSprite::createWithType(99));
    EXPECT_TRUE(EnemySprite::create(3));
    EXPECT_TRUE(OutfieldSprite::createWithType(3));
}

}  // namespace
