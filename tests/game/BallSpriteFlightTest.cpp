// The pitched ball's sixteen paths and the batted ball's flight into the field.
#include <cmath>
#include <cstdint>
#include <vector>

#include "BallSprite.h"
#include "SpriteWorld.h"
#include "Utils/GameViewHelper.h"
#include "engine/core/Director.h"

using engine::Vec2;

namespace {

// Puts one hidden ball on a scene and steps it frame by frame through throws and hits, so
// positions, scales and times can be compared with figures worked out from the window size.
// Heights are multiplied by s, the layout's vertical scale, and c is the middle of the window.
// Throws start at y0 above the middle. The ball stays in place between cases, so tests that loop
// put it back themselves.
class BallSpriteFlightTest : public SpriteWorld {
protected:
    BallSpriteFlightTest() {
        const engine::Size win = harness.director()->getWinSize();
        W = win.width;
        H = win.height;
        c = Vec2(W / 2, H / 2);
        s = GameViewHelper::scaleRatio().y;
        y0 = 455.0f * s;
        ball = BallSprite::createWithModel(LevelModel());
        ball->setPosition(c.x, y0);
        // Starts hidden, so that a ball seen later has been shown by the throw itself.
        ball->setVisible(false);
        scene->addChild(ball, 7);
    }

    // Frames until the ball's own actions have all finished (the spin on the
    // picture never does); -1 if they run past the limit.
    int framesUntilIdle(int limit = 600) {
        // Checks before stepping, so a ball that is already idle gives 0. With the default limit
        // at most 601 frames are run.
        for (int n = 0; n <= limit; ++n) {
            if (ball->getNumberOfRunningActions() == 0) return n;
            harness.step();
        }
        return -1;
    }

    // Feeds these values, in order, to the 32-bit random draws.
    void scriptRandom(const std::vector<uint32_t>& values) {
        // The counter is held by a shared pointer so that copies of the function go on in one
        // common sequence. The values are copied in and start over when used up; there must be at
        // least one, as the index is taken modulo their number.
        auto index = std::make_shared<size_t>(0);
        harness.setRandom([values, index] { return values[(*index)++ % values.size()]; });
    }

    float W = 0, H = 0, s = 0, y0 = 0;
    Vec2 c;
    engine::RefPtr<BallSprite> ball;
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Runs each path to its end and checks how long it took, where the ball stopped and that it is
// hidden again.
TEST_F(BallSpriteFlightTest, EveryPathLastsAsLongAsItsMovesAndEndsWhereItsLastMoveGoes) {
    const float x = 1.0f;
    // Below the lower edge of the window, so the ball has left the picture when such a path ends.
    const Vec2 bottom(c.x, -50.0f * s);
    struct Case {
        int path;
        float duration;  // in units of x, after the 0.3 s wait
        Vec2 end;
    };
    const std::vector<Case> cases = {
        {0, 1.0f, bottom},
        {1, 1.0f, bottom},
        {2, 1.0f, bottom},
        {3, 1.25f, {0, 50 * s}},
        {4, 1.2f, {2 * c.x, 50 * s}},
        {5, 1.0f, bottom},
        {6, 1.0f, bottom},
        {7, 1.4f, bottom},
        {8, 1.0f, bottom},
        {9, 1.3f, {-2 * c.x, -50 * s}},
        {10, 1.0f, bottom},
        {11, 1.05f, bottom},
        {12, 1.3f, bottom},
        {13, 1.0f, {0.925f * W, -50 * s}},
        {14, 1.0f, {0.1f * W, -50 * s}},
        {15, 1.0f, bottom},
        {16, 1.3f, bottom},
        {17, 1.0f, bottom},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "path " << k.path);
        // The previous path left the ball at its end point, and paths start from where the ball
        // is.
        ball->setPosition(c.x, y0);
        ball->playAnimationGo(x, k.path);
        const int frames = framesUntilIdle();
        // With x = 1, path 3 should take 0.3 + 1.25 = 1.55 s. One frame either way is allowed for
        // rounding.
        const int expected = engine::Harness::framesFor(0.3f + k.duration * x);
        EXPECT_LE(std::abs(frames - expected), 1) << "ran " << frames << " frames, expected " << expected;
        expectNear(ball->getPosition(), k.end, 0.01f, "end point");
        EXPECT_FALSE(ball->isVisible()) << "the ball hides when its path ends";
    }
}

TEST_F(BallSpriteFlightTest, PathsPassTheirWaypointsWithTheirScale) {
    // x = 2 puts every waypoint of the table on a whole frame.
    const float x = 2.0f;
    struct Case {
        int path;
        float at;  // in units of x, after the 0.3 s wait
        Vec2 position;
        float scale;
    };
    const Vec2 start(c.x, y0);
    // A cubic curve worked out independently of the engine. Where start is passed twice, the first
    // control point lies on the starting point. At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and
    // 1/8.
    auto bezier = [](Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
        const float u = 1 - t;
        return Vec2(u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                    u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y);
    };
    // Curves are checked at half their time: path 3 lasts 1.25, so it is sampled at 0.625. Points
    // within a straight move use the share of that move already done: path 15 falls from 0.35 to
    // 1.0, so at 0.6 it has covered 0.25 / 0.65 of the way. Path 16 grows from 0.5 by 1.25 per x,
    // which makes 1.0625 at 0.45.
    const std::vector<Case> cases = {
        {1, 0.5f, {c.x, (y0 - 50 * s) / 2}, 1.0f},
        {2, 0.1f, {c.x, 0.75f * y0}, 1.0f},
        {3, 0.625f, bezier(start, start, {3.5f * c.x, 0.85f * (y0 - 100 * s)}, {0, 50 * s}, 0.5f), 1.0f},
        {4, 0.6f, bezier(start, start, {-c.x, 0.75f * (y0 - 100 * s)}, {2 * c.x, 50 * s}, 0.5f), 1.0f},
        {7, 0.0f, {c.x, 493 * s}, 1.0f},
        {7, 0.65f, {c.x, 528 * s}, 1.0f},
        {8, 0.15f, {c.x, 0.85f * y0}, 1.0f},
        {8, 0.325f, {c.x + 50, 0.85f * y0}, 1.0f},
        {8, 0.5f, {c.x, 0.85f * y0}, 1.0f},
        {9, 0.325f, bezier(start, start, {-15, 0.75f * y0}, {c.x, 0.65f * y0}, 0.5f), 1.0f},
        {9, 0.65f, {c.x, 0.65f * y0}, 1.0f},
        {9, 0.975f,
         bezier({c.x, 0.65f * y0}, {2 * c.x, 0.65f * y0}, {2 * c.x + 15, 0.35f * y0}, {-2 * c.x, -50 * s},
                0.5f),
         1.0f},
        {10, 0.0f, start, 2.0f},
        {10, 0.45f, {c.x, 0.8f * y0}, 2.0f},
        {10, 1.0f, {c.x, -50 * s}, 2.0f},
        {11, 0.25f, {c.x, 0.8f * y0}, 1.0f},
        {11, 0.35f, {c.x + 15, 0.9f * y0}, 1.0f},
        {11, 0.6f, {c.x, 0.6f * y0}, 1.0f},
        {11, 0.7f, {c.x + 15, 0.7f * y0}, 1.0f},
        {12, 0.5f, {c.x, 0.85f * y0}, 1.0f},
        {12, 0.7f, {c.x, 0.85f * y0}, 1.0f},
        {13, 0.35f, {0.15f * W, 0.7f * y0}, 1.0f},
        {14, 0.35f, {0.85f * W, 0.7f * y0}, 1.0f},
        {15, 0.0f, start, 0.75f},
        {15, 0.35f, {c.x, 0.85f * y0}, 2.0f},
        {15, 0.6f, {c.x, 0.85f * y0 + (-50 * s - 0.85f * y0) * (0.25f / 0.65f)}, 1.0f},
        {15, 1.0f, {c.x, -50 * s}, 1.0f},
        {16, 0.0f, start, 0.5f},
        {16, 0.45f, {c.x, 0.85f * y0}, 0.5f + 1.25f * 0.45f},
        {16, 1.0f, {c.x, 0.85f * y0 + (-50 * s - 0.85f * y0) * (0.55f / 0.85f)}, 1.75f},
        {16, 1.3f, {c.x, -50 * s}, 1.75f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "path " << k.path << " at " << k.at << " x");
        ball->setPosition(start);
        // A case that stops in the middle of a path leaves actions running, and this throw has to
        // replace them, or two paths would move the ball at once.
        ball->playAnimationGo(x, k.path);
        if (k.at == 0.0f) {
            // What is set at once holds through the wait, before the first move.
            EXPECT_FLOAT_EQ(ball->getScale(), k.scale);
            harness.advance(0.3f);
        } else {
            // For example, 0.325 with x = 2 is 0.3 + 0.65 = 0.95 s after the throw.
            harness.advance(0.3f + k.at * x);
        }
        expectNear(ball->getPosition(), k.position, 0.5f, "position");
        EXPECT_NEAR(ball->getScale(), k.scale, 0.01f);
    }
}

// The table checks path 8 only at its stops; this follows the ball between them. The two loops
// cover 0.15 to 0.325 and 0.325 to 0.5 of x, one hop each.
TEST_F(BallSpriteFlightTest, PathEightHopsDownAndThenUpBetweenItsStops) {
    const float x = 2.0f;
    ball->playAnimationGo(x, 8);
    harness.advance(0.3f + 0.15f * x);
    const float stopY = 0.85f * y0;
    // Both start at the stop's own height, so a hop in the wrong direction leaves the value there
    // and fails the check.
    float lowest = stopY, highest = stopY;
    for (int i = 0; i < engine::Harness::framesFor(0.175f * x); ++i) {
        harness.step();
        lowest = std::min(lowest, ball->getPositionY());
    }
    for (int i = 0; i < engine::Harness::framesFor(0.175f * x); ++i) {
        harness.step();
        highest = std::max(highest, ball->getPositionY());
    }
    // The hop's height scales with the layout, as every height of a path does.
    EXPECT_NEAR(lowest, stopY - 25 * s, 1.0f);
    EXPECT_NEAR(highest, stopY + 25 * s, 1.0f);
}

TEST_F(BallSpriteFlightTest, TheBallShowsAfterTheWaitExceptPathFiveWhichStaysHiddenLonger) {
    const float x = 1.2f;
    struct Case {
        int path;
        float hiddenFor;  // seconds from the throw
    };
    // With x = 1.2, path 5 should stay hidden for 0.3 + 0.18 = 0.48 s, against 0.3 s for path 1.
    for (const Case& k : {Case{1, 0.3f}, Case{5, 0.3f + 0.15f * x}}) {
        SCOPED_TRACE(::testing::Message() << "path " << k.path);
        ball->setPosition(c.x, y0);
        ball->playAnimationGo(x, k.path);
        const int hiddenFrames = engine::Harness::framesFor(k.hiddenFor);
        int firstShown = -1;
        // Stops two frames short of the end, because the ball hides again when its path is over.
        for (int n = 1; n <= engine::Harness::framesFor(0.3f + x) - 2; ++n) {
            harness.step();
            if (ball->isVisible() && firstShown < 0) firstShown = n;
            // Once shown, the ball has to stay visible; a flicker would otherwise go unnoticed.
            if (firstShown > 0) {
                EXPECT_TRUE(ball->isVisible()) << "hidden again at frame " << n;
            }
        }
        EXPECT_LE(std::abs(firstShown - hiddenFrames), 1) << "first shown at frame " << firstShown;
        // Lets the path run out, so that the next throw starts from an idle ball.
        framesUntilIdle();
    }
}

TEST_F(BallSpriteFlightTest, AThrowResetsTheBallSpinsItOnceAndLogsItsTime) {
    // Opacity, scale and colour are first set to values a throw does not use, so the checks below
    // prove that they were reset.
    ball->setOpacity(40);
    ball->setScale(3.0f);
    ball->setColorBall({255, 0, 0});
    ball->playAnimationGo(1.5f, 6);
    EXPECT_TRUE(ball->getIsEffectBalls());
    // The time is printed with six decimals, so 1.5 appears as 1.500000.
    EXPECT_EQ(linesContaining("time: 1.500000"), 1u);
    EXPECT_EQ(ball->getOpacity(), 255);
    EXPECT_FLOAT_EQ(ball->getScale(), 1.0f);
    EXPECT_EQ(ball->getBallColor(), engine::Color3B::white());
    EXPECT_TRUE(ball->getShadowSprite()->isVisible());
    EXPECT_FALSE(ball->getEffectSprite()->isVisible());
    const engine::Size size = ball->getContentSize();
    expectNear(ball->getEffectSprite()->getPosition(), {size.width / 2, 1.25f * size.height}, 0.001f,
               "effect");

    // A second throw must not stack a second spin: 40 degrees each 0.05 s.
    ball->playAnimationGo(1.5f, 1);
    EXPECT_FALSE(ball->getIsEffectBalls()) << "only path 6 releases decoys";
    const float before = ball->getBallPicture()->getRotation();
    harness.advance(0.5f);
    // Ten steps of 40 degrees fit into 0.5 s and make 400; a second spin on top would make 800.
    // The angle is not wrapped at 360, so the difference can be compared directly.
    EXPECT_NEAR(ball->getBallPicture()->getRotation() - before, 400.0f, 1.0f);
}

TEST_F(BallSpriteFlightTest, TheBallIsBuiltFromItsPictures) {
    // The 12-pixel fixture ball is 6 points at content scale 2.
    const engine::Size size = ball->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 6);
    EXPECT_FLOAT_EQ(size.height, 6);
    EXPECT_TRUE(shows(ball->getBallPicture(), "main_ball.png"));
    expectNear(ball->getBallPicture()->getPosition(), {3, 3}, 0.001f, "picture");
    EXPECT_TRUE(shows(ball->getShadowSprite(), "main_ball_shadow.png"));
    expectNear(ball->getShadowSprite()->getPosition(), {3, -25 * s}, 0.001f, "shadow");
    EXPECT_TRUE(shows(ball->getEffectSprite(), "main_effect_enemy_1.png"));
    EXPECT_EQ(ball->getEffectSprite()->getLocalZOrder(), -1);
    // This is the place before any throw. playAnimationGo moves the effect to 1.25 times the
    // ball's height, as the throw test checks.
    expectNear(ball->getEffectSprite()->getPosition(), {3, 6 * 1.15f * s}, 0.001f, "effect");
    EXPECT_FALSE(ball->getIsSuper() || ball->getIsMagic() || ball->getIsEffectBalls() ||
                 ball->getIsEffectBallsFromStart());
    EXPECT_EQ(ball->getBallDelegate(), nullptr);
}

// Counts the landing reports, so a test can tell one from none or several.
class CountingDelegate : public BallDelegate {
public:
    void returnDone() override { ++calls; }
    int calls = 0;
};

// Fixes the random draw, so that the landing point of each direction can be worked out exactly.
TEST_F(BallSpriteFlightTest, ABattedBallLandsWhereItsDirectionSends) {
    const int reach = static_cast<int>(std::floor(0.75f * W));  // 240
    struct Case {
        int direction;
        uint32_t draw;  // the raw random value
        float landX;
    };
    // With a width of 320 and the middle at 160, direction 1 lands at draw - 160, from -160 to 80.
    // Direction 2 lands at 60 + draw, and direction 3 at 480 - draw, from 480 down to 240.
    // Directions 0 and 4 land in the middle whatever is drawn.
    const std::vector<Case> cases = {
        {1, 0, -c.x},
        {1, static_cast<uint32_t>(reach), reach - c.x},
        {2, 0, c.x - 100},
        {2, 100, c.x},
        {2, 200, c.x + 100},
        {3, 0, W + c.x},
        {3, static_cast<uint32_t>(reach), W + c.x - reach},
        {0, 123, c.x},
        {4, 123, c.x},
    };
    const int distance = 87;
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << k.direction << ", draw " << k.draw);
        scriptRandom({k.draw});
        ball->setPosition(c.x, 100 * s);
        ball->playAnimationReturn(0.65f, distance, k.direction);
        // The flight takes 2.25 times the given time, here 1.4625 s. The extra 0.02 s makes sure
        // that the last frame of the jump has run.
        harness.advance(2.25f * 0.65f + 0.02f);
        expectNear(ball->getPosition(), {k.landX, 1.45f * H + distance}, 0.01f, "landing");
        framesUntilIdle();
    }
}

// Uses the harness's own draws instead of scripted ones, forty times over. The limit itself is
// allowed, since draws of 0 and 200 land exactly 100 points from the middle.
TEST_F(BallSpriteFlightTest, CentreHitsLandWithinAHundredPointsOfTheMiddle) {
    for (int i = 0; i < 40; ++i) {
        ball->setPosition(c.x, 100 * s);
        ball->playAnimationReturn(0.5f, 50, 2);
        harness.advance(2.25f * 0.5f + 0.02f);
        EXPECT_LE(std::fabs(ball->getPositionX() - c.x), 100.0f);
    }
}

TEST_F(BallSpriteFlightTest, ABattedBallReportsItsLandingOnceThenFadesAway) {
    CountingDelegate delegate;
    ball->setBallDelegate(&delegate);
    // The ball is hit 0.6 s into a path of 1.55 s, so the return has to stop both the pitch's
    // moves and the spin while they are running.
    ball->playAnimationGo(1.0f, 3);
    harness.advance(0.6f);
    const float t = 0.65f;
    ball->setPosition(c.x, 100 * s);
    ball->playAnimationReturn(t, 120, 2);
    EXPECT_EQ(ball->getBallPicture()->getRotation(), 0.0f);

    harness.advance(0.5f * t);
    EXPECT_NEAR(ball->getScale(), 2.85f, 0.05f);
    EXPECT_TRUE(ball->isVisible());

    // Nothing is reported until the jump has landed, at 2.25 t.
    const int landing = engine::Harness::framesFor(2.25f * t);
    // Counting goes on from the half t already played, so frame stays the number of frames since
    // the hit. The loop gives up five frames after the expected landing, so a missing report fails
    // instead of hanging.
    int frame = engine::Harness::framesFor(0.5f * t);
    while (delegate.calls == 0 && frame < landing + 5) {
        harness.step();
        ++frame;
    }
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_LE(std::abs(frame - landing), 1) << "reported at frame " << frame << ", landing at " << landing;
    EXPECT_FALSE(ball->getShadowSprite()->isVisible());
    EXPECT_FALSE(ball->getEffectSprite()->isVisible());
    EXPECT_FLOAT_EQ(ball->getBallPicture()->getRotation(), 0.0f) << "the spin stopped at the bat";

    // From landing to 2.5 t is another 0.25 t, about 0.16 s, in which the ball shrinks to nothing.
    harness.advance(2.5f * t - 2.25f * t + 0.02f);
    EXPECT_NEAR(ball->getScale(), 0.0f, 0.001f);
    harness.advance(1.0f);
    EXPECT_EQ(ball->getOpacity(), 0);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_EQ(framesUntilIdle(), 0);
    // Checked again after everything has finished, as a late second report would not show up
    // earlier.
    EXPECT_EQ(delegate.calls, 1);
}

TEST_F(BallSpriteFlightTest, OnlyAPerfectHitSparklesAndTheNextThrowStopsIt) {
    for (bool isSuper : {false, true}) {
        SCOPED_TRACE(isSuper ? "perfect" : "plain");
        // Set before the hit, because playAnimationReturn decides from it whether the effect is
        // shown.
        ball->setIsSuper(isSuper);
        ball->playAnimationReturn(0.65f, 50, 2);
        engine::Sprite* effect = ball->getEffectSprite();
        const engine::Size size = ball->getContentSize();
        expectNear(effect->getPosition(), {size.width / 2, -0.25f * size.height * s}, 0.001f, "effect");
        EXPECT_EQ(effect->isVisible(), isSuper);
        harness.step();
        // The sparkle switches pictures, so it is sampled twice: one frame after the hit for the
        // first picture and 0.15 s later for the second. A plain hit must not show both.
        const bool firstSparkle = shows(effect, "main_effect_perfect_1.png");
        harness.advance(0.15f);
        const bool secondSparkle = shows(effect, "main_effect_perfect_2.png");
        EXPECT_EQ(firstSparkle && secondSparkle, isSuper);
        EXPECT_EQ(effect->getNumberOfRunningActions(), isSuper ? 1u : 0u);

        // The next throw must take the sparkle off even though its action is still running after a
        // perfect hit.
        ball->playAnimationGo(1.0f, 1);
        EXPECT_EQ(effect->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(effect->isVisible());
    }
}

}  // namespace
