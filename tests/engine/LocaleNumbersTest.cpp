// Content and settings read the same under a decimal-comma locale, as the
// JVM host can set one for the whole process.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "IoTestHelpers.h"
#include "SpriteTestFixture.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/ParticleSystem.h"

using engine::Value;

namespace {

// Saves the process locale, switches to a decimal-comma one for the test body and puts the old one
// back in TearDown. The locale is shared by the whole process, so leaving it changed would affect
// whatever test runs next.
class LocaleNumbersTest : public SpriteTestFixture {
protected:
    void SetUp() override {
        SpriteTestFixture::SetUp();
        // A null name only queries. The returned pointer belongs to the C library and a later
        // setlocale may overwrite it, so the name is copied into a string before the loop below.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // Systems spell the same locale differently. setlocale answers null and changes nothing
        // for a name it doesn't have, so the first one accepted stays in force.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name)) return;
        }
        // A skip raised in SetUp keeps the test body from running, but TearDown still runs.
        GTEST_SKIP() << "no decimal-comma locale here (scripts/install-deps.sh makes de_DE.UTF-8)";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        engine::BMFontConfiguration::purgeCache();
        SpriteTestFixture::TearDown();
    }

    // Reads a file with the C locale, then with the comma one.
    template <typename Read>
    auto underBothLocales(Read read) {
        // The current name has to be copied before the switch to "C", which may invalidate the
        // pointer. The second read happens only after the comma locale is back, so the pair is
        // always (C result, comma result).
        const std::string comma = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        auto plain = read();
        std::setlocale(LC_ALL, comma.c_str());
        return std::make_pair(plain, read());
    }

    std::string saved_;
};

}  // namespace

TEST_F(LocaleNumbersTest, TheLocaleReallyReadsACommaAsTheDecimalPoint) {
    // Without this the other cases would prove nothing.
    EXPECT_EQ(std::strtod("1.7", nullptr), 1.0);
    // strtod stops at the first character it can't use. Under a comma locale "1.7" therefore ends
    // at the point and gives 1.0, while "1,7" is read whole.
    EXPECT_EQ(std::strtod("1,7", nullptr), 1.7);
}

TEST_F(LocaleNumbersTest, TheGamesLevelTableReadsAsInTheCLocale) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const auto [plain, comma] = underBothLocales(
        [&] { return files->getValueVectorFromFile(STROVELLE_RESOURCES_DIR "/data/Levels.plist"); });
    // Two failed loads would both be empty and compare equal, so an empty result is ruled out
    // first.
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(plain == comma);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(LocaleNumbersTest, AtlasRectanglesParticlesAndFontsReadTheirNumbers) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("atlas.plist");
    engine::SpriteFrame* trimmed = cache->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getRectInPixels(), engine::Rect(4, 0, 4, 2));
    EXPECT_EQ(trimmed->getOffsetInPixels(), engine::Vec2(1, -2));

    // A system that can't be created is reported as -1. The check that life is above zero rejects
    // that, so two failures can't pass as a match.
    const auto [plainLife, commaLife] = underBothLocales([] {
        auto system = engine::ParticleSystem::create(STROVELLE_TEST_DATA_DIR "/particle/fade.plist");
        return system ? system->getLife() : -1.0f;
    });
    EXPECT_GT(plainLife, 0.0f);
    EXPECT_EQ(plainLife, commaLife);

    auto font = engine::BMFontConfiguration::getOrLoad(STROVELLE_TEST_DATA_DIR "/fonts/tiny.fnt");
    ASSERT_TRUE(font);
    EXPECT_GT(font->lineHeight, 0);
}

TEST_F(LocaleNumbersTest, ValuesAndTheStoreConvertNumbersAndTextTheSameWay) {
    EXPECT_EQ(Value(0.5f).asString(), "0.5");
    // Seventeen significant digits are enough for a double to survive the trip to text and back.
    EXPECT_EQ(Value(1.0 / 3.0).asString(), "0.33333333333333331");
    EXPECT_EQ(Value("2.25").asDouble(), 2.25);
    // Leading space, a plus sign and an exponent are accepted, and the text after the number is
    // ignored: 1.5e1 is 15.
    EXPECT_EQ(Value(" +1.5e1 points").asFloat(), 15.0f);
    // The fraction is dropped, not rounded.
    EXPECT_EQ(Value("1.9").asInt(), 1);
    EXPECT_TRUE(Value("0.1").asBool());

    iotest::ScratchDir dir;
    // The old instance goes before the path changes, so the next getInstance creates a store after
    // the scratch path is set.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(dir / "UserDefault.sqlite");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFloatForKey("key_total_timer", 17.5f);
    store->setStringForKey("ratio", "0.25");
    store->flush();
    // Values are flushed, then the instance is dropped, so the reads below go through a newly
    // created store. One value goes in as a float and comes out as text, the other the reverse
    // way, which covers both conversions.
    engine::UserDefault::destroyInstance();
    store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("key_total_timer"), "17.5");
    EXPECT_EQ(store->getDoubleForKey("ratio"), 0.25);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath("");
}

TEST_F(LocaleNumbersTest, LogLinesKeepTheDecimalPointOnEveryThread) {
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 2.5);
    ASSERT_STREQ(plain, "2,5") << "the locale would not show the fault";

    std::vector<std::string> platformLines;
    engine::setLogToStderr(true);
    // The lambda holds platformLines by reference, so it is detached below before that vector goes
    // out of scope.
    engine::setLogOutput(
        [&](engine::LogPriority, const char*, const char* text) { platformLines.emplace_back(text); });
    logLines.clear();
    engine::log("timer %f, speed %.2f, rate %g, tiny %e", 58.8, 1.25, 0.5, 0.001);
    // A loader thread logs through the same path.
    std::thread([] { engine::logWithTag("Loader", "%.3f s", 0.125); }).join();
    engine::setLogOutput(nullptr);
    engine::setLogToStderr(false);

    const std::vector<std::string> expected = {"timer 58.800000, speed 1.25, rate 0.5, tiny 1.000000e-03",
                                               "Loader: 0.125 s"};
    EXPECT_EQ(logLines, expected);
    // The platform output gets the tag as a separate argument, so its text lacks the "Loader: "
    // prefix that the sink's line carries.
    EXPECT_EQ(platformLines, (std::vector<std::string>{expected[0], "0.125 s"}));
    // The rest of the process keeps the locale it chose.
    std::snprintf(plain, sizeof plain, "%.1f", 2.5);
    EXPECT_STREQ(plain, "2,5");
}
