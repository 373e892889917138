// How the match picks a pitch's path and flight time, and the decoy balls of path 6.
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "PitchPath.h"
#include "SpriteWorld.h"
#include "engine/core/Director.h"

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
// These are flight times, so a larger entry means a slower ball, and the table runs from slowest
// to fastest.
const std::vector<float> kSpeeds = {1.5f, 1.2f, 0.9f, 0.8f, 0.7f};  // slow, medium, fast1, fast2, fast3

LevelModel levelWithPaths(std::vector<int> paths) { return LevelModel(0, 100, {}, std::move(paths), {}); }

// Every weight on one path, so any draw picks it.
LevelModel onlyPath(int path) {
    // Path numbers start at 1 and the table has sixteen entries, so path 7 is index 6; the
    // argument has to lie within 1 to 16.
    std::vector<int> paths(16, 0);
    paths[path - 1] = 99;
    return levelWithPaths(paths);
}

class BallSpritePitchChoiceTest : public SpriteWorld {
protected:
    // getRandInt(1, 99) answers r for a raw draw of r - 1.
    void drawR(int r) {
        // Captured by copy, because the lambda runs after this call has returned. r starts at 1: a
        // 0 would turn into the largest 32-bit value.
        harness.setRandom([r] { return static_cast<uint32_t>(r - 1); });
    }
};

TEST_F(BallSpritePitchChoiceTest, ThePathIsTheFirstWhoseRunningWeightReachesTheDraw) {
    // The running weights are 10, 30, 30, 60, stay at 60 up to path 15 and end at 65. The zero at
    // path 3 adds nothing, so draw 31 skips it and lands on path 4.
    const std::vector<int> weights = {10, 20, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};  // sums to 65
    struct Case {
        std::vector<int> weights;
        int r;
        int path;
    };
    // A draw above the total, such as 66 against 65, falls back to path 1, as do an all-zero and
    // an empty table. In the last row the exact sum is -2 after four entries and 2147483645 after
    // five, hence path 5; a wrapped 32-bit sum would be 0 after two entries and pick path 3.
    const std::vector<Case> cases = {
        {weights, 1, 1},
        {weights, 10, 1},
        {weights, 11, 2},
        {weights, 30, 2},
        {weights, 31, 4},
        {weights, 60, 4},
        {weights, 61, 16},
        {weights, 65, 16},
        {weights, 66, 1},
        {weights, 99, 1},
        {std::vector<int>(16, 0), 1, 1},
        {std::vector<int>(16, 0), 99, 1},
        {{}, 50, 1},
        // Set directly, weights no table would pass: the running sum neither wraps nor overflows.
        {{kIntMin, kIntMin, kIntMax, kIntMax, kIntMax}, 50, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "r = " << k.r);
        drawR(k.r);
        float speed = 1.2f;
        EXPECT_EQ(choosePathType(levelWithPaths(k.weights), speed, kSpeeds, 0, false), k.path);
    }
}

// Each tricky path has a least flight time (fast1's or more); faster draws are slowed to it.
TEST_F(BallSpritePitchChoiceTest, TrickyPathsAreNeverThrownFasterThanFastOne) {
    struct Case {
        int path;
        float speedIn;
        int stage;
        float speedOut;
    };
    // Path 7 lifts 0.7 to 1.2 but leaves 1.5 alone, while path 11 lifts even 1.5, to 1.6. On stage
    // 2, paths 13 and 14 are first raised to 0.9 and then stretched by 1.25, so 0.7 ends at 1.125.
    // Path 16 multiplies by 1.1 with no floor: 0.7 gives 0.77.
    const std::vector<Case> cases = {
        {1, 0.7f, 0, 0.7f},    {2, 0.7f, 0, 0.7f},   {3, 0.7f, 0, 0.7f},    {4, 0.7f, 0, 0.7f},
        {6, 0.7f, 0, 0.7f},    {10, 0.7f, 0, 1.0f},  {10, 0.7f, 2, 1.0f},   {10, 1.2f, 0, 1.2f},
        {5, 0.7f, 0, 0.9f},    {9, 0.8f, 0, 0.9f},   {15, 0.7f, 0, 0.9f},   {5, 1.2f, 0, 1.2f},
        {5, 0.9f, 0, 0.9f},    {7, 0.7f, 0, 1.2f},   {7, 1.5f, 0, 1.5f},    {8, 0.7f, 0, 1.3f},
        {12, 0.8f, 0, 1.3f},   {12, 1.2f, 0, 1.3f},  {11, 0.7f, 0, 1.6f},   {11, 1.5f, 0, 1.6f},
        {13, 0.7f, 0, 0.9f},   {14, 1.2f, 0, 1.2f},  {13, 0.7f, 2, 1.125f}, {14, 0.8f, 2, 1.125f},
        {13, 1.5f, 2, 1.875f}, {16, 1.2f, 0, 1.32f}, {16, 0.7f, 2, 0.77f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "path " << k.path << " from " << k.speedIn << " on stage " << k.stage);
        drawR(50);
        float speed = k.speedIn;
        EXPECT_EQ(choosePathType(onlyPath(k.path), speed, kSpeeds, k.stage, false), k.path);
        EXPECT_FLOAT_EQ(speed, k.speedOut);
    }
}

TEST_F(BallSpritePitchChoiceTest, TheSlowItemThrowsEveryPathSlow) {
    // The last argument overrides both the floors and the stage 2 stretch: path 11 gives 1.5
    // instead of 1.6, and path 13 gives 1.5 instead of 1.125.
    for (int path : {1, 5, 7, 11, 13, 16}) {
        SCOPED_TRACE(::testing::Message() << "path " << path);
        drawR(50);
        float speed = 0.7f;
        EXPECT_EQ(choosePathType(onlyPath(path), speed, kSpeeds, 2, true), path);
        EXPECT_FLOAT_EQ(speed, 1.5f);
    }
}

TEST_F(BallSpritePitchChoiceTest, AShortSpeedTableLeavesTheTimeAloneInsteadOfReadingPastIt) {
    drawR(50);
    float speed = 0.7f;
    // With the full table path 7 raises 0.7 to 1.2, the second entry. This table has just one, so
    // the path is still returned, the time stays and one line is logged.
    EXPECT_EQ(choosePathType(onlyPath(7), speed, {1.5f}, 0, false), 7);
    EXPECT_FLOAT_EQ(speed, 0.7f);
    EXPECT_EQ(linesContaining("speed table"), 1u);
}

TEST_F(BallSpritePitchChoiceTest, DecoysAreThirtyFiveTintedFadedBallsThatDropAndVanish) {
    auto layer = engine::Node::create();
    scene->addChild(layer);
    const float W = harness.director()->getWinSize().width;
    const float ballY = 300.0f, speedBall = 1.0f;
    releaseDecoyBalls(layer.get(), ballY, speedBall);

    ASSERT_EQ(layer->getChildrenCount(), 35u);
    const std::set<std::vector<int>> tints = {{255, 0, 0}, {255, 255, 0}, {255, 127, 0}, {255, 255, 255}};
    std::vector<float> startY;
    for (const auto& child : layer->getChildren()) {
        auto* decoy = static_cast<engine::Sprite*>(child.get());
        EXPECT_TRUE(shows(decoy, "main_ball.png"));
        EXPECT_EQ(decoy->getLocalZOrder(), 7);
        const engine::Color3B color = decoy->getColor();
        EXPECT_TRUE(tints.count({color.r, color.g, color.b}))
            << int(color.r) << "," << int(color.g) << "," << int(color.b);
        EXPECT_GE(decoy->getOpacity(), 80);
        EXPECT_LE(decoy->getOpacity(), 135);
        EXPECT_GE(decoy->getPositionX(), 50.0f);
        EXPECT_LE(decoy->getPositionX(), W - 50.0f);
        EXPECT_GE(decoy->getPositionY(), 0.85f * ballY);
        EXPECT_LE(decoy->getPositionY(), ballY + 100.0f);
        startY.push_back(decoy->getPositionY());
    }

    // Every decoy is still falling just before the shortest possible drop ends...
    harness.advance(0.44f * speedBall);
    EXPECT_EQ(layer->getChildrenCount(), 35u);
    // ...and all have gone once the longest has.
    harness.advance(0.12f * speedBall);
    // The clock now stands at 0.44 + 0.12 = 0.56 of speedBall.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(BallSpritePitchChoiceTest, ADecoyDropsByTheBallsHeightFromTheLowestDraws) {
    // All draws at their minimum: x 50, height 0.85 y, red, opacity 80, 0.45 speedBall.
    harness.setRandom([] { return 0u; }, [] { return 0L; });
    auto layer = engine::Node::create();
    scene->addChild(layer);
    const float ballY = 400.0f, speedBall = 1.2f;
    releaseDecoyBalls(layer.get(), ballY, speedBall);
    ASSERT_EQ(layer->getChildrenCount(), 35u);
    // Borrowed from the layer, which lets go of the decoy when its fall ends, so it is not read
    // after the second advance.
    engine::Node* decoy = layer->getChildren().front().get();
    EXPECT_FLOAT_EQ(decoy->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(decoy->getPositionY(), 0.85f * ballY);
    EXPECT_EQ(decoy->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(decoy->getOpacity(), 80);

    const float drop = 0.45f * speedBall;  // 0.54 s
    harness.advance(0.5f);
    // The fall covers the whole of ballY, wherever the decoy starts: from 340 it has dropped 400 *
    // 0.5 / 0.54 = 370.4, to about -30.4, below the screen's bottom edge.
    EXPECT_NEAR(decoy->getPositionY(), 0.85f * ballY - ballY * (0.5f / drop), 0.5f);
    harness.advance(0.05f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
