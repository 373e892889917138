#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// Every picture, sound, font, sheet and shader name written in the game's
// code exists in the shipped content. Names with a number in them ("%d")
// must have at least one shipped expansion, and every expansion the code
// can ask for with a small number must be there too.
namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(STROVELLE_TEST_DATA_DIR).parent_path().parent_path();
const fs::path kResources = kSource / "resources";

std::set<std::string> shippedFrames() {
    std::set<std::string> frames;
    std::ifstream list(kResources / "images" / "frames.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        frames.insert(line.substr(0, line.find(' ')));
    }
    return frames;
}

bool shippedFile(const std::string& name) {
    if (fs::exists(kResources / name)) return true;
    for (const char* folder : {"particle", "images", "data", "fonts", "sounds"}) {
        if (fs::exists(kResources / folder / name)) return true;
    }
    return false;
}

std::map<std::string, std::string> namesInCode() {
    std::map<std::string, std::string> names;  // name -> first source naming it
    const std::regex literal("\"([A-Za-z0-9_%./-]+\\.(png|plist|fnt|mp3|ttf|vsh|fsh))\"");
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "Classes")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            names.emplace((*it)[1].str(), entry.path().filename().string());
        }
    }
    return names;
}

// "%d" (any number of them) -> a regex of digits; "%s" and "%%d" are composed
// at run time from other parts and are matched loosely.
std::regex patternOf(const std::string& name) {
    std::string rx;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 3, "%%d") == 0) {
            rx += "[0-9]+";
            i += 2;
            continue;
        }
        if (name.compare(i, 2, "%d") == 0 || name.compare(i, 2, "%s") == 0) {
            rx += "[A-Za-z0-9]+";
            ++i;
            continue;
        }
        if (std::string(".()[]{}+*?^$|\\").find(name[i]) != std::string::npos) rx += '\\';
        rx += name[i];
    }
    return std::regex(rx);
}

TEST(ContentNames, EveryNameInTheGamesCodeIsShipped) {
    const std::set<std::string> frames = shippedFrames();
    ASSERT_FALSE(frames.empty()) << "resources/images/frames.txt is missing";
    auto isShipped = [&](const std::string& name) { return frames.count(name) > 0 || shippedFile(name); };
    std::vector<std::string> allFiles;
    for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
        allFiles.push_back(fs::relative(entry.path(), kResources).string());
        allFiles.push_back(entry.path().filename().string());
    }

    const auto names = namesInCode();
    ASSERT_GT(names.size(), 50u);
    // Files the game writes rather than reads.
    const std::set<std::string> written = {"result.png"};
    for (const auto& [name, source] : names) {
        if (written.count(name)) continue;
        if (name.find('%') == std::string::npos) {
            EXPECT_TRUE(isShipped(name)) << name << " (named in " << source << ") is not shipped";
            continue;
        }
        if (name == "%d.png") continue;  // a suffix the code appends to other names
        const std::regex pattern = patternOf(name);
        bool any = false;
        for (const std::string& frame : frames) any = any || std::regex_match(frame, pattern);
        for (const std::string& file : allFiles) any = any || std::regex_match(file, pattern);
        EXPECT_TRUE(any) << name << " (named in " << source << ") matches nothing shipped";
    }
}

TEST(ContentNames, NumberedFamiliesAreCompleteForTheNumbersTheGameUses) {
    const std::set<std::string> frames = shippedFrames();
    struct Family {
        const char* format;
        int first, last;
    };
    // Pitcher ids come from the line-ups (1..21) plus 22 for the last stage's team;
    // picture sets 1..4; stages 1..6; frames of two-frame animations 1..2.
    const Family families[] = {
        {"main_enemy_%d_stay.png", 1, 22},
        {"main_enemy_%d_catcher.png", 1, 22},
        {"main_enemy_%d_outfield_1.png", 1, 22},
        {"main_back_%d_2.png", 1, 4},
        {"main_back_%d_1.png", 1, 4},
        {"main_back_%d_3.png", 1, 4},
        {"main_league_name_%d.png", 1, 6},
        {"main_select_btn_stage_%d.png", 1, 6},
        {"main_player_stay_%d.png", 1, 2},
        {"main_player_swing_%d.png", 1, 4},
        {"main_effect_perfect_%d.png", 1, 2},
        {"main_popup_btn_movie_%d.png", 1, 2},
    };
    for (const Family& f : families) {
        for (int n = f.first; n <= f.last; ++n) {
            char name[128];
            snprintf(name, sizeof name, f.format, n);
            EXPECT_TRUE(frames.count(name)) << name;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(fs::exists(kResources / "images" / ("ending_cutin_" + std::to_string(n) + ".png"))) << n;
    }
}

}  // namespace
