/*
 * Plays particle systems from plist files on a test harness and checks when particles are born,
 * how they move and fade, how they are drawn and when a finished system goes away. The fixture
 * sets the search paths and puts an empty scene on the harness; add() loads a system into that
 * scene, then a test advances time and reads the system's particle count or the quads of the last
 * frame. The last two tests look at loading alone: a missing file, and numbers out of range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ParticleSystem.h"

using engine::Harness;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;
using engine::Quad;
using engine::RefPtr;
using engine::Vec2;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths(
            {STROVELLE_TEST_DATA_DIR "/particle", STROVELLE_RESOURCES_DIR "/particle"});
        scene = engine::Scene::create();
        harness.runScene(scene);
        harness.step();
    }
    // Drops the file singleton, and with it the search paths set above, so they don't reach the
    // next test.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    // Gives null when the file can't be loaded, so a caller asserts before using the result. The
    // fall test measures from the default position.
    RefPtr<ParticleSystem> add(const char* file, Vec2 at = Vec2(100, 100)) {
        RefPtr<ParticleSystem> system = ParticleSystem::create(file);
        if (system) {
            system->setPosition(at);
            scene->addChild(system);
        }
        return system;
    }

    // A small linear congruential source, so a run can be replayed.
    static std::function<uint32_t()> seeded(uint32_t seed) {
        // The state is held by value in the lambda, hence mutable, and unsigned arithmetic wraps
        // at 32 bits. Seed 7 first gives 7 * 1664525 + 1013904223 = 1025555898.
        return [state = seed]() mutable {
            state = state * 1664525u + 1013904223u;
            return state;
        };
    }

    Harness harness;
    RefPtr<engine::Scene> scene;
};

// Corners 0 and 3 lie diagonally opposite, so their mean is the centre.
Vec2 centreOf(const Quad& q) { return (q[0].position + q[3].position) * 0.5f; }

}  // namespace

TEST_F(ParticleSystemTest, EmitsMaxOverLifePerSecondAndAllDieAfterTheirLife) {
    RefPtr<ParticleSystem> burst = add("burst.plist");  // 8 particles, 1 s life, 1 s duration
    ASSERT_TRUE(burst);
    EXPECT_FLOAT_EQ(burst->getEmissionRate(), 8);
    // t is the time elapsed once the advance below is done, so 2, 4 and 6 particles are expected.
    // One either way is allowed, as births fall on whole frames.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        harness.advance(0.25f);
        EXPECT_NEAR(float(burst->getParticleCount()), 8 * t, 1.0f) << "after " << t << " s";
    }
    harness.advance(0.3f);  // past the duration: no more births
    EXPECT_FALSE(burst->isActive());
    const size_t atStop = burst->getParticleCount();
    EXPECT_GE(atStop, 7u);
    EXPECT_LE(atStop, 8u);
    // About 1.55 s in: particles born before 0.55 s have used up their one second.
    harness.advance(0.5f);
    EXPECT_LT(burst->getParticleCount(), atStop);  // the first ones have died
    // About 2.15 s in: even a particle born at the very end of the duration is gone by 2 s.
    harness.advance(0.6f);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), scene.get());  // not asked to remove itself

    // A system that runs for ever keeps its pool close to full.
    RefPtr<ParticleSystem> steady = add("steady.plist");
    harness.advance(3);
    EXPECT_TRUE(steady->isActive());
    // One place may stand empty between a death and the next birth, so three passes as well as
    // four.
    EXPECT_GE(steady->getParticleCount(), 3u);
    EXPECT_LE(steady->getParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, ParticleInterpolatesColourAndSizeAndFallsWhereItWasBorn) {
    RefPtr<ParticleSystem> fade = add("fade.plist");  // red to blue, 10 to 20, life 0.81 s, gravity -100
    ASSERT_TRUE(fade);
    // Limits the wait to 119 steps, so a system that never emits fails the assert below instead of
    // hanging the test.
    int guard = 0;
    while (fade->getParticleCount() == 0 && ++guard < 120) harness.step();
    ASSERT_EQ(fade->getParticleCount(), 1u);
    // Free movement: moving the emitter leaves a born particle where it is.
    fade->setPosition(Vec2(150, 100));
    harness.step(24);

    const float dt = Harness::kFrameTime;
    const int updates = 25;  // the birth frame steps the new particle too
    const float age = updates * dt;
    ASSERT_EQ(harness.lastFrame().size(), 1u);
    ASSERT_EQ(harness.lastFrame()[0].quads.size(), 1u);
    const Quad& q = harness.lastFrame()[0].quads[0];
    // Red falls from 1 to 0 over the life while blue does the reverse. The tolerance of 2 leaves
    // room for rounding to whole bytes.
    const float red = 1 - age / 0.81f;
    EXPECT_NEAR(q[0].color.r, 255 * red, 2);
    EXPECT_NEAR(q[0].color.b, 255 * (1 - red), 2);
    EXPECT_EQ(q[0].color.g, 0);
    EXPECT_EQ(q[0].color.a, 255);
    EXPECT_NEAR(q[1].position.x - q[0].position.x, 10 + 10 * age / 0.81f, 0.05f);
    // Velocity first, then position, each frame: y = -g dt^2 n(n+1)/2.
    const Vec2 centre = centreOf(q);
    // Still the x of the birth place, although the emitter now stands at 150.
    EXPECT_NEAR(centre.x, 100, 1e-3);
    // For 25 updates 1 + 2 + ... + 25 = 325, a fall of 325 * 100 * dt^2. Moving before speeding up
    // would give 300 in place of 325.
    EXPECT_NEAR(centre.y, 100 - 100 * dt * dt * updates * (updates + 1) / 2, 1e-3);
}

TEST_F(ParticleSystemTest, GameEffectDrawsInOneBatchAndReplaysUnderASeed) {
    auto run = [this](uint32_t seed) {
        // Set before the system exists, so every draw it makes comes from the seeded source.
        harness.setRandom(seeded(seed));
        RefPtr<ParticleSystem> system = ParticleSystemQuad::create("ending_particle.plist");
        EXPECT_TRUE(system);
        // A fatal ASSERT can't be used in a lambda that returns a value, so the null case leaves
        // by hand.
        if (!system) return std::vector<Quad>();
        system->setPosition(Vec2(160, 600));
        scene->addChild(system);
        harness.advance(1.0f);
        std::vector<Quad> quads = system->buildLocalQuads();
        EXPECT_EQ(harness.lastFrame().size(), 1u);
        if (!harness.lastFrame().empty()) {
            const auto& batch = harness.lastFrame()[0];
            EXPECT_EQ(batch.quads.size(), system->getParticleCount());
            EXPECT_EQ(batch.texture, system->getTexture());
            // The file's straight-alpha blend, turned for premultiplied pictures.
            EXPECT_EQ(batch.blend, engine::BlendFunc::alphaPremultiplied());
        }
        // Taken out so that the next run again finds a single batch in the frame.
        system->removeFromParent();
        return quads;
    };
    const std::vector<Quad> first = run(7), again = run(7), other = run(8);
    ASSERT_GT(first.size(), 10u);
    ASSERT_EQ(first.size(), again.size());
    // Compared without tolerance: the same seed and the same frames must give identical floats.
    for (size_t i = 0; i < first.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(first[i][c].position, again[i][c].position);
            EXPECT_EQ(first[i][c].color, again[i][c].color);
        }
    }
    // Unequal counts already settle it. The loop runs only when the sizes match, so indexing the
    // other run stays in range.
    bool differs = other.size() != first.size();
    for (size_t i = 0; !differs && i < first.size(); ++i)
        differs = first[i][0].position != other[i][0].position;
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAFinishedSystemOutOfItsParent) {
    RefPtr<ParticleSystem> burst = add("burst.plist");
    burst->setAutoRemoveOnFinish(true);
    harness.advance(1.5f);
    // At 1.5 s births have ended, but particles born after 0.5 s are still alive.
    EXPECT_EQ(burst->getParent(), scene.get());  // still has living particles
    harness.advance(1.0f);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, MissingFileGivesNothingAndOneLogLine) {
    std::vector<std::string> lines;
    engine::setLogToStderr(false);
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    RefPtr<ParticleSystem> none = ParticleSystem::create("nope.plist");
    // The sink refers to the local vector, so it is unhooked before the checks, where a failed
    // ASSERT would leave the function.
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
    EXPECT_FALSE(none);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nope.plist"), std::string::npos);
}

TEST_F(ParticleSystemTest, OutOfRangeNumbersInTheFileAreClampedOrFallBack) {
    struct Case {
        const char* maxParticles;
        const char* blendSource;
        size_t expectedTotal;  // 0: the file is refused
        uint32_t expectedSource;
    };
    // A huge count is cut to 10000, while NaN or a negative count refuses the whole file. A blend
    // source of 7.7e30 or -5 falls back to 0x0302, and 1 is kept.
    const Case cases[] = {
        {"<real>1e30</real>", "<real>7.7e30</real>", 10000, 0x0302},
        {"<integer>12</integer>", "<real>-5</real>", 12, 0x0302},
        {"<integer>12</integer>", "<integer>1</integer>", 12, 1},
        {"<real>nan</real>", "<integer>1</integer>", 0, 0},
        {"<real>-1e30</real>", "<integer>1</integer>", 0, 0},
    };
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "particle-limits.plist";
    engine::setLogToStderr(false);
    for (const Case& c : cases) {
        const std::string text = std::string("<plist><dict><key>maxParticles</key>") + c.maxParticles +
                                 "<key>blendFuncSource</key>" + c.blendSource + "</dict></plist>";
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
        RefPtr<ParticleSystem> system = ParticleSystem::create(path);
        // A refused file has no system to question, so expectedSource is not read for it.
        if (c.expectedTotal == 0) {
            EXPECT_FALSE(system) << c.maxParticles;
            continue;
        }
        ASSERT_TRUE(system) << c.maxParticles;
        EXPECT_EQ(system->getTotalParticles(), c.expectedTotal) << c.maxParticles;
        EXPECT_EQ(system->getBlendFunc().src, c.expectedSource) << c.blendSource;
    }
    engine::setLogToStderr(true);
    engine::FileUtils::getInstance()->removeFile(path);
}
