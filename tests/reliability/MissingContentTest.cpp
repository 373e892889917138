// The game on damaged content: one resource at a time is removed or broken,
// and two matches are played from the title, through a stage clear, and back. The game
// must keep running, say what is wrong once, and let the player reach the title.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DataHelper.h"
#include "GameKeys.h"
#include "PlayDriver.h"
#include "engine/IoTestHelpers.h"
#include "engine/io/UserDefault.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAll(const fs::path& path, const std::string& data) {
    fs::remove(path);  // a link to the shipped file: never write through it
    std::ofstream(path, std::ios::binary) << data;
}

// Ways to damage one file of the content copy.
using Damage = std::function<void(const fs::path&)>;

Damage removed() {
    return [](const fs::path& path) { fs::remove(path); };
}
// The first half of the file: a copy cut short.
Damage truncated() {
    return [](const fs::path& path) {
        const std::string data = readAll(path);
        writeAll(path, data.substr(0, data.size() / 2));
    };
}
Damage garbage() {
    return [](const fs::path& path) { writeAll(path, std::string(4096, '\x5a')); };
}
// Drops one frame's entry from a sheet's property list.
Damage withoutFrame(const std::string& frame) {
    return [frame](const fs::path& path) {
        const std::string data = readAll(path);
        const std::regex entry("\\s*<key>" + std::regex_replace(frame, std::regex("\\."), "\\.") +
                               "</key>\\s*<dict>[^]*?</dict>");
        const std::string changed =
            std::regex_replace(data, entry, "", std::regex_constants::format_first_only);
        ASSERT_NE(changed, data) << frame << " is not in " << path;
        writeAll(path, changed);
    };
}

struct ContentCase {
    const char* what;
    const char* file;  // relative to the resource root
    Damage damage;
    // Text every line about this problem contains.
    const char* mentions;
    // How far the first match gets: won by the bot, played to its end, or
    // never started (its scene cannot be built).
    enum Match { Won, Ended, NotStarted } match = Won;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.what; }

class MissingContentTest : public ::testing::TestWithParam<ContentCase> {
protected:
    void SetUp() override {
        // Every file a link to the shipped one, so each case costs little.
        const fs::path shipped = fs::absolute(STROVELLE_RESOURCES_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
            const fs::path copy = root() / fs::relative(entry.path(), shipped);
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(entry.path(), copy);
        }
    }

    fs::path root() const { return scratch_ / "resources"; }

    iotest::ScratchDir scratchDir_;
    fs::path scratch_ = scratchDir_.path();
};

TEST_P(MissingContentTest, TheGamePlaysOnSaysSoOnceAndTheTitleIsReached) {
    const ContentCase& c = GetParam();
    ASSERT_TRUE(fs::exists(root() / c.file) || fs::is_symlink(root() / c.file)) << c.file;
    c.damage(root() / c.file);

    // The last match of the first stage, so one match also reaches the
    // stage clear (its particles and share picture).
    const std::string storePath = scratch_ / "store.sqlite";
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(storePath);
    engine::UserDefault::getInstance()->setIntegerForKey(GameKeys::kIndexSavedStage + std::string("0"),
                                                         DataHelper::kMatchesPerStage - 1);
    engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsTutDiamond, true);
    engine::UserDefault::destroyInstance();

    iotest::LogCapture logs;
    struct Trace {
        iotest::LogCapture& logs;
        ~Trace() {
            if (std::getenv("CONTENT_TRACE")) std::cout << logs.joined();
        }
    } trace{logs};
    PlayDriver::Options options;
    options.resourceRoot = root().string();
    options.storePath = storePath;
    options.realAudio = true;
    PlayDriver driver(options);
    ASSERT_TRUE(driver.launch());

    using Screen = PlayDriver::Screen;
    if (c.match != ContentCase::NotStarted) {
        // Two matches, the second on the next stage: a fault met again is not news.
        ASSERT_TRUE(driver.playMatches(2)) << driver.describe();
        if (c.match == ContentCase::Won) {
            EXPECT_EQ(driver.matchesWon(), 2);
        }
    } else {
        // The detail is as far as it goes: its play button builds no match.
        ASSERT_TRUE(driver.playUntil([&] { return driver.screen() == Screen::Detail; }, 60))
            << driver.describe();
        driver.playUntil([] { return false; }, 3);
        EXPECT_EQ(driver.screen(), Screen::Detail);
        EXPECT_EQ(driver.matchesLeft(), 0);
    }
    // After the match and the stage clear, or from the detail: the way back.
    ASSERT_TRUE(driver.playUntil(
        [&] {
            const Screen s = driver.screen();
            return s == Screen::StageList || s == Screen::Detail;
        },
        60))
        << driver.describe();
    ASSERT_TRUE(driver.backToTitle()) << driver.describe();

    size_t about = 0;
    std::string said;
    for (const std::string& line : logs.lines) {
        if (line.find(c.mentions) == std::string::npos) continue;
        ++about;
        said += "\n  " + line;
    }
    EXPECT_EQ(about, 1u) << "lines about " << c.mentions << ":" << said;
}

INSTANTIATE_TEST_SUITE_P(
    Resources, MissingContentTest,
    ::testing::Values(
        ContentCase{"startup sheet list missing", "images/title_gameimage.plist", removed(),
                    "title_gameimage.plist"},
        ContentCase{"startup sheet picture broken", "images/main_gameimage_enemy.png", garbage(),
                    "main_gameimage_enemy.png", ContentCase::NotStarted},
        ContentCase{"stage sheet picture cut short", "images/main_gameimage_1.png", truncated(),
                    "main_gameimage_1.png"},
        ContentCase{"stage sheet list missing", "images/main_gameimage_2.plist", removed(),
                    "main_gameimage_2.plist"},
        ContentCase{"match frame missing from its sheet", "images/main_gameimage_12.plist",
                    withoutFrame("main_ef_perfect.png"), "main_ef_perfect.png"},
        ContentCase{"popup close button frame missing", "images/main_gameimage_12.plist",
                    withoutFrame("main_popup_btn_close.png"), "main_popup_btn_close.png"},
        ContentCase{"bitmap font missing", "fonts/main_font_score-export2x.fnt", removed(),
                    "main_font_score-export2x.fnt"},
        ContentCase{"bitmap font not a font", "fonts/main_select2_frame_item_font-export2x.fnt", garbage(),
                    "main_select2_frame_item_font-export2x.fnt"},
        ContentCase{"bitmap font picture broken", "fonts/main_font_plus-export.png", garbage(),
                    "main_font_plus-export.png"},
        ContentCase{"button sound missing", "sounds/SE_Button2.mp3", removed(), "SE_Button2.mp3"},
        ContentCase{"match music broken", "sounds/BGM_InGame2.mp3", garbage(), "BGM_InGame2.mp3"},
        ContentCase{"level table cut short", "data/Levels.plist", truncated(), "Levels.plist",
                    ContentCase::Ended},
        ContentCase{"stage table missing", "data/Stage.plist", removed(), "Stage.plist",
                    ContentCase::NotStarted},
        ContentCase{"particle file missing", "particle/ending_particle.plist", removed(),
                    "ending_particle.plist"},
        ContentCase{"particle picture broken", "particle/ending_particle.png", garbage(),
                    "ending_particle.png"}),
    [](const ::testing::TestParamInfo<ContentCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
