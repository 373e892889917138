// Checks the committed sprite sheets against what the game looks up: every
// atlas is well formed and lies inside its texture, the generator's frame
// list matches the atlases, and each set of sheets that is loaded together
// (the start-up sheets, one stage group, the loading sheet) holds every frame
// the screens of that moment name, with no name twice; the ETC1 copies lie
// beside the opaque sheets only.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kImages = fs::path(STROVELLE_RESOURCES_DIR) / "images";

// These sheets are the base of every set checked below; one stage group, the loading sheet or both
// are added to them. Names are relative to the images folder and carry no extension, because the
// same name leads to the .plist, .png and .pkm files.
const std::vector<std::string> kStartupSheets = {
    "main_gameimage_12", "main_gameimage_enemy", "main_gameimage_select_1", "main_gameimage_select_2",
    "title_gameimage",   "ending_gameimage",     "ending_gameimage_cutin",
};
// Only one group is taken to be loaded at a time, so two groups may use the same frame name. The
// stage test pairs stages 0 and 1 with A, 2 and 3 with B, 4 with C and 5 with D.
const std::map<char, std::vector<std::string>> kGroups = {
    {'A', {"main_gameimage_1", "main_gameimage_2", "main_gameimage_3"}},
    {'B', {"main_gameimage_4", "main_gameimage_5", "main_gameimage_6"}},
    {'C', {"main_gameimage_7", "main_gameimage_8", "main_gameimage_9"}},
    {'D', {"main_gameimage_10", "main_gameimage_11"}},
};
// This name includes a folder, which is why atlasProblems compares only its last part with the
// texture name.
const std::string kLoadingSheet = "loading/main_gameimage_loading";

// A frame's place in texture pixels. The far edges x + w and y + h are exclusive, so a frame 8
// wide at x = 56 just fits a texture 64 wide.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One atlas as read from disk, faults included. loadSheet fills it without judging the texture;
// atlasProblems does that later, so a test can change a field in between and check again.
struct Sheet {
    std::string name;
    int width = 0, height = 0;  // from the metadata
    // Read from the PNG's own header to be compared with the metadata; empty when the file is
    // missing, too short or not a PNG.
    std::optional<std::pair<int, int>> pngSize;
    std::string textureFile;
    int format = 0;
    std::map<std::string, Rect> frames;
    std::vector<std::string> problems;  // malformed entries found while reading
};

// Reads only the first 24 bytes: the 8-byte signature, the length and type of the first chunk,
// then width at byte 16 and height at byte 20. No pixels are decoded, so a file holding just this
// header is enough for the fixture below.
std::optional<std::pair<int, int>> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG numbers are stored with the high byte first: 0, 0, 4, 0 gives 1024. Each byte is widened
    // to unsigned before the shift so that the top one cannot overflow a signed int.
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    return std::make_pair(be32(16), be32(20));
}

// "{{40,40},{32,8}}" gives x = 40, y = 40, w = 32, h = 8. On failure r may be partly filled, so
// callers must not use it.
bool parseRect(const std::string& s, Rect& r) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// Calls f(key, value) for each key/value pair of a plist <dict>.
template <typename F>
void eachPair(const pugi::xml_node& dict, F f) {
    // The value is the node right after its key, and the search for the next "key" steps over it.
    // Only direct children are visited; a nested dict needs its own call.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        f(std::string(key.child_value()), key.next_sibling());
}

// Faults are recorded in the sheet instead of stopping the load, so one run can report them all.
// Only an unparsable plist ends it early, and a frame without a usable rectangle is left out of
// frames.
Sheet loadSheet(const fs::path& plist, const std::string& name) {
    Sheet sheet;
    sheet.name = name;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        sheet.problems.push_back("cannot parse " + plist.string());
        return sheet;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    eachPair(root, [&](const std::string& key, pugi::xml_node value) {
        if (key == "frames") {
            eachPair(value, [&](const std::string& frameName, pugi::xml_node entry) {
                Rect r;
                // Fields are gathered first so that their order in the plist does not matter. An
                // absent field becomes an empty node, whose text and name are empty strings, so
                // the checks below report it like a wrong value.
                std::map<std::string, pugi::xml_node> fields;
                eachPair(entry, [&](const std::string& k, pugi::xml_node v) { fields[k] = v; });
                // The remaining checks need the size, so this entry is dropped here; the return
                // leaves only the lambda and the walk goes on with the next frame.
                if (!fields["frame"] || !parseRect(fields["frame"].child_value(), r)) {
                    sheet.problems.push_back(frameName + ": no frame rectangle");
                    return;
                }
                char expect[64];
                std::snprintf(expect, sizeof expect, "{%d,%d}", r.w, r.h);
                // The checks from here on require untrimmed frames: the source size equals the
                // frame size, so a frame of {{40,40},{32,8}} must state {32,8}.
                if (std::string(fields["sourceSize"].child_value()) != expect)
                    sheet.problems.push_back(frameName + ": sourceSize differs from the frame");
                std::snprintf(expect, sizeof expect, "{{0,0},{%d,%d}}", r.w, r.h);
                if (std::string(fields["sourceColorRect"].child_value()) != expect)
                    sheet.problems.push_back(frameName + ": sourceColorRect differs from the frame");
                if (std::string(fields["offset"].child_value()) != "{0,0}")
                    sheet.problems.push_back(frameName + ": offset is not {0,0}");
                // A plist boolean is an element, <false/> or <true/>, so its value is the node's
                // name and not its text.
                if (std::string(fields["rotated"].name()) != "false")
                    sheet.problems.push_back(frameName + ": rotated frames are not expected");
                // emplace keeps the first rectangle when a name comes again, and the later one is
                // only reported.
                if (!sheet.frames.emplace(frameName, r).second)
                    sheet.problems.push_back(frameName + ": listed twice");
            });
        } else if (key == "metadata") {
            eachPair(value, [&](const std::string& k, pugi::xml_node v) {
                if (k == "format") sheet.format = v.text().as_int();
                if (k == "textureFileName") sheet.textureFile = v.child_value();
                // Text that does not match leaves the sides at 0, which then shows up as a
                // difference from the PNG.
                if (k == "size") std::sscanf(v.child_value(), "{%d,%d}", &sheet.width, &sheet.height);
            });
        }
    });
    // Done after the walk because the texture name comes from the metadata, which may stand before
    // or after the frames. It is resolved against the plist's own folder.
    sheet.pngSize = pngSize(plist.parent_path() / sheet.textureFile);
    return sheet;
}

// Sheets are cut to what they hold; the GL backend clamps and never mipmaps,
// so any side up to 2048 works, kept to whole groups of four texels.
bool isAllowedSide(int v) { return v > 0 && v <= 2048 && v % 4 == 0; }

// Everything wrong with one sheet: its header, the texture and each frame's place in it.
std::vector<std::string> atlasProblems(const Sheet& s) {
    // Starts from the faults found while reading, so a caller needs only this one list; an empty
    // result means that the sheet passed.
    std::vector<std::string> out = s.problems;
    const std::string leaf = fs::path(s.name).filename().string();
    if (s.format != 2) out.emplace_back("format is not 2");
    if (s.textureFile != leaf + ".png") out.push_back("texture file is " + s.textureFile);
    // Without the real size neither the sides nor the places of the frames can be judged, so the
    // list ends here and frame faults stay unreported.
    if (!s.pngSize) {
        out.emplace_back("texture missing or not a PNG");
        return out;
    }
    const auto [pw, ph] = *s.pngSize;
    if (pw != s.width || ph != s.height) out.emplace_back("metadata size differs from the PNG");
    if (!isAllowedSide(pw) || !isAllowedSide(ph)) out.emplace_back("texture size not allowed");
    if (s.frames.empty()) out.emplace_back("no frames");
    // Copied to a vector for access by index. The map's order by name is kept, so in a pair that
    // is too close the first name reported is the alphabetically earlier one.
    std::vector<std::pair<std::string, Rect>> list(s.frames.begin(), s.frames.end());
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect& a = list[i].second;
        if (a.w <= 0 || a.h <= 0 || a.x < 0 || a.y < 0 || a.x + a.w > pw || a.y + a.h > ph)
            out.push_back(list[i].first + " lies outside the texture");
        // Frames keep 2 px apart so filtering never bleeds a neighbour in.
        for (size_t j = i + 1; j < list.size(); ++j) {
            const Rect& b = list[j].second;
            // Both rectangles are grown by 1 px on every side and tested for overlap. With a
            // ending at x = 10 and b starting at 11, 10 < 11 holds and the pair is reported; with
            // b starting at 12, 11 < 11 fails and it passes. Frames 2 px apart on either axis are
            // far enough.
            if (a.x - 1 < b.x + b.w + 1 && b.x - 1 < a.x + a.w + 1 && a.y - 1 < b.y + b.h + 1 &&
                b.y - 1 < a.y + a.h + 1)
                out.push_back(list[i].first + " is closer than 2 px to " + list[j].first);
        }
    }
    return out;
}

// The sheets are read once, at the first call, and shared by the tests. The map is returned
// writable because callers index it with [], which would add an empty sheet for an unknown name;
// look up only names from the lists above or check with count first.
std::map<std::string, Sheet>& sheets() {
    static std::map<std::string, Sheet> all = [] {
        std::map<std::string, Sheet> m;
        std::vector<std::string> names = kStartupSheets;
        for (const auto& [g, list] : kGroups) names.insert(names.end(), list.begin(), list.end());
        names.push_back(kLoadingSheet);
        for (const auto& n : names) m[n] = loadSheet(kImages / (n + ".plist"), n);
        return m;
    }();
    return all;
}

// A set merges equal names, so a frame held by two sheets goes unnoticed here; the test for names
// in two sheets covers that.
std::set<std::string> framesOf(const std::vector<std::string>& sheetNames) {
    std::set<std::string> out;
    for (const auto& n : sheetNames)
        for (const auto& [frame, rect] : sheets()[n].frames) out.insert(frame);
    return out;
}

// The pattern must hold exactly one %d and no other conversion. Results are cut at 159 characters.
std::string fmt(const std::string& pattern, int a) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a);
    return buf;
}

// As fmt, but for a pattern with exactly two %d: "main_sc_%d_%d.png" with 1 and 9 gives
// main_sc_1_9.png.
std::string fmt2(const std::string& pattern, int a, int b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a, b);
    return buf;
}

// Pitcher ids the line-ups can name: every id the data file uses when it is
// there, and always the whole range the art promises plus the last stage's 22.
std::set<int> pitcherIds() {
    std::set<int> ids;
    // This range is required even when the data file is absent, so the art is checked in full
    // without it. The file can only add ids.
    for (int id = 1; id <= 22; ++id) ids.insert(id);
    pugi::xml_document doc;
    const fs::path stage = fs::path(STROVELLE_RESOURCES_DIR) / "data" / "Stage.plist";
    if (fs::exists(stage) && doc.load_file(stage.c_str())) {
        for (pugi::xml_node d : doc.child("plist").child("array").children("dict"))
            eachPair(d, [&](const std::string& k, pugi::xml_node v) {
                // rfind with position 0 can match only at the start, so this accepts any key that
                // begins with "enemy".
                if (k.rfind("enemy", 0) == 0) ids.insert(v.text().as_int());
            });
    }
    return ids;
}

// Both ends are included: 1 to 4 adds four names.
void addRange(std::set<std::string>& out, const std::string& pattern, int from, int to) {
    for (int i = from; i <= to; ++i) out.insert(fmt(pattern, i));
}

// What a match of stage index s looks up, from the match scene, its layer, the
// figures, the ball, the popup and its overlays.
std::set<std::string> matchFrames(int stage) {
    // Names that every stage needs come first; those that depend on the stage, the picture set or
    // the pitcher are added below. A new lookup in the match code needs its frame added here, or
    // its absence from the sheets goes unnoticed.
    std::set<std::string> f = {
        "main_frame_gauge_empty.png",
        "main_frame_gauge_percent.png",
        "main_frame_gauge_tutorial.png",
        "main_frame_pause.png",
        "main_tutorial_back.png",
        "main_tutorial_finger.png",
        "main_ball.png",
        "main_ball_shadow.png",
        "main_effect_hit.png",
        "main_ef_perfect.png",
        "main_ef_nice.png",
        "main_ef_fast.png",
        "main_ef_slow.png",
        "main_player_win.png",
        "main_player_lose.png",
        "main_popup_frame.png",
        "main_popup_logo_win.png",
        "main_popup_logo_lose.png",
        "main_popup_5get.png",
        "main_popup_3get.png",
        "main_popup_1get.png",
        "main_popup_icon_diamond.png",
        "main_popup_btn_close.png",
        "main_popup_sc_chance.png",
        "movie_popup_back.png",
        "movie_popup_btn_yes.png",
        "movie_popup_btn_no.png",
        "main_sc_frame.png",
        "main_sc_back.png",
        "main_select2_frame_item_icon_1.png",
        "main_select2_frame_item_icon_2.png",
    };
    // The stage index starts at 0 but the picture names start at 1, so stage 0 needs
    // main_league_name_1.png.
    f.insert(fmt("main_league_name_%d.png", stage + 1));
    // Texts 4 and 7 are left out because the screens around the match use them;
    // startupScreenFrames lists those two.
    for (int k : {1, 2, 3, 5, 6}) f.insert(fmt("main_tutorial_text_%d.png", k));
    addRange(f, "main_player_stay_%d.png", 1, 2);
    addRange(f, "main_player_swing_%d.png", 1, 4);
    addRange(f, "main_effect_enemy_%d.png", 1, 2);
    addRange(f, "main_effect_perfect_%d.png", 1, 2);
    addRange(f, "main_ef_up_%d.png", 1, 8);
    addRange(f, "main_ef_down_%d.png", 1, 8);
    addRange(f, "main_ef_icon_up_%d.png", 1, 5);
    addRange(f, "main_ef_icon_down_%d.png", 1, 5);
    addRange(f, "main_popup_btn_movie_%d.png", 1, 2);
    addRange(f, "main_sc_text_%d.png", 1, 3);
    for (int box = 1; box <= 3; ++box)
        for (int k = 1; k <= 9; ++k) f.insert(fmt2("main_sc_%d_%d.png", box, k));
    // The ball park of the stage's picture set.
    const int set = stage <= 1 ? 1 : stage <= 3 ? 2 : stage == 4 ? 3 : 4;
    for (int piece = 1; piece <= 3; ++piece) f.insert(fmt2("main_back_%d_%d.png", set, piece));
    // In set 4 pieces 4 to 6 are single pictures and there is a cloud; in the other sets each of
    // these pieces has two frames.
    if (set == 4) {
        for (int piece = 4; piece <= 6; ++piece) f.insert(fmt2("main_back_%d_%d.png", set, piece));
        f.insert("main_back_4_cloud.png");
    } else {
        // The name is built in two steps since it holds three numbers: set 1, piece 4, frame 2
        // gives main_back_1_4_2.png.
        for (int piece = 4; piece <= 6; ++piece)
            for (int frame = 1; frame <= 2; ++frame)
                f.insert(fmt2("main_back_%d_%d", set, piece) + fmt("_%d.png", frame));
    }
    // The pitcher of any match, and the catcher and fielders of its team.
    for (int id : pitcherIds()) {
        // Each id needs eight frames: one standing, four throwing, two outfield and one catcher.
        // Every id is asked of every stage, so each group together with the start-up sheets must
        // hold them all.
        f.insert(fmt("main_enemy_%d_stay.png", id));
        for (int k = 1; k <= 4; ++k) f.insert(fmt2("main_enemy_%d_throw_%d.png", id, k));
        for (int k = 1; k <= 2; ++k) f.insert(fmt2("main_enemy_%d_outfield_%d.png", id, k));
        f.insert(fmt("main_enemy_%d_catcher.png", id));
    }
    return f;
}

// The screens around the match, which only ever see the start-up sheets.
std::set<std::string> startupScreenFrames() {
    // Some names also appear in matchFrames, which is fine: the start-up sheets belong to both
    // checks, and a shared frame needs to be held only once.
    std::set<std::string> f = {
        // title and help
        "title_back.png",
        "title_title.png",
        "title_btn_start.png",
        "title_btn_abc.png",
        "title_btn_twitter.png",
        "title_btn_sound_on.png",
        "title_btn_sound_off.png",
        "title_btn_help.png",
        "title_btn_ranking.png",
        "title_new.png",
        "main_ball.png",
        "main_effect_hit.png",
        "main_enemy_1_stay.png",
        "help_back.png",
        "help_help.png",
        "help_btn_left.png",
        "help_btn_right.png",
        "help_point.png",
        // stage select and its hints
        "select_back.png",
        "main_select_frame.png",
        "main_select_btn_stage_lock.png",
        "main_select_stage_unclear.png",
        "main_select_btn_back.png",
        "main_select2_save.png",
        "main_select2_enemy_choice.png",
        "main_select2_blank.png",
        "main_select2_player.png",
        "main_select2_frame_item.png",
        "main_select2_frame_item_icon_1.png",
        "main_select2_frame_item_icon_2.png",
        "main_select2_frame_item_use.png",
        "main_select2_btn_back.png",
        "main_select2_btn_play.png",
        "main_select2_btn_save.png",
        "main_select2_popup_frame.png",
        "main_select2_popup_text.png",
        "main_select2_popup_btn_yes.png",
        "main_select2_popup_btn_no.png",
        "main_tutorial_back.png",
        "main_tutorial_text_4.png",
        "main_tutorial_text_7.png",
        "main_tutorial_finger.png",
        // stage clear
        "ending_back.png",
        "ending_btn_title.png",
        "ending_btn_nextstage.png",
        "ending_btn_twitter.png",
        "ending_btn_stageselect.png",
        "ending_rogo_congratu.png",
    };
    addRange(f, "main_player_stay_%d.png", 1, 2);
    addRange(f, "main_player_swing_%d.png", 1, 4);
    // Only pitcher 1 needs throwing frames here; for the other ids the start-up sheets must hold
    // just the selection picture added below.
    addRange(f, "main_enemy_1_throw_%d.png", 1, 4);
    addRange(f, "main_select_btn_stage_%d.png", 1, 6);
    addRange(f, "main_select_stage_clear_%d.png", 1, 6);
    addRange(f, "main_select2_frame_%d.png", 1, 6);
    addRange(f, "main_select2_trophy_%d.png", 1, 6);
    addRange(f, "ending_rogo_ef_%d.png", 1, 7);
    addRange(f, "ending_cutin_%d.png", 1, 6);
    for (int id : pitcherIds()) f.insert(fmt("main_select2_enemy%d.png", id));
    return f;
}

// Gives the names in wanted that have lacks, in alphabetical order. The direction matters: with
// the arguments swapped it finds surplus names instead, which the loading sheet test relies on.
std::vector<std::string> missing(const std::set<std::string>& wanted, const std::set<std::string>& have) {
    std::vector<std::string> out;
    for (const auto& w : wanted)
        if (!have.count(w)) out.push_back(w);
    return out;
}

// An empty list gives an empty string, so tests compare the result with "" and a failure prints
// the missing names themselves.
std::string join(const std::vector<std::string>& v) {
    std::ostringstream s;
    for (const auto& x : v) s << x << ' ';
    return s.str();
}

}  // namespace

TEST(ContentAtlas, EverySheetIsWellFormedAndItsFramesLieInsideTheTexture) {
    for (const auto& [name, sheet] : sheets()) {
        // EXPECT rather than ASSERT, so one bad sheet does not hide the faults of the next.
        const std::vector<std::string> problems = atlasProblems(sheet);
        EXPECT_TRUE(problems.empty()) << name << ": " << join(problems);
    }
}

// Tests the checker itself: the committed sheets are expected to pass, so they cannot show that a
// fault would be found.
TEST(ContentAtlas, AtlasCheckFlagsFramesOutsideOrTooCloseAndABadHeader) {
    // A small fixture: a 64 x 64 texture with one frame hanging off the edge,
    // two frames 1 px apart and a header that names another texture.
    const fs::path dir = fs::temp_directory_path() / "strovelle_atlas_fixture";
    fs::create_directories(dir);
    {
        // Both streams live in this inner block, so they are flushed and closed before loadSheet
        // reads the files.
        std::ofstream png(dir / "bad.png", std::ios::binary);
        // Just the 24 bytes pngSize reads: signature, chunk length 13, "IHDR", then width and
        // height of 64.
        const unsigned char head[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                        'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 64};
        png.write(reinterpret_cast<const char*>(head), sizeof head);
        std::ofstream plist(dir / "bad.plist");
        // Writes an entry whose offset, rotation and source fields are all correct, so only the
        // frame's place can be at fault.
        auto frame = [&](const char* name, const char* rect, const char* size) {
            plist << "<key>" << name << "</key><dict><key>frame</key><string>" << rect
                  << "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  << "<key>sourceColorRect</key><string>{{0,0}," << size
                  << "}</string><key>sourceSize</key><string>" << size << "</string></dict>";
        };
        plist << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
        // The right edge is 40 + 32 = 72, past the 64 px texture; the bottom edge at 48 is inside.
        frame("edge.png", "{{40,40},{32,8}}", "{32,8}");
        frame("left.png", "{{0,0},{10,10}}", "{10,10}");
        // left.png ends at x = 10 and this one starts at 11, which leaves a gap of 1 px.
        frame("right.png", "{{11,0},{10,10}}", "{10,10}");
        plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key>"
                 "<string>{64,64}</string><key>textureFileName</key><string>other.png</string></dict></"
                 "dict></plist>";
    }
    Sheet sheet = loadSheet(dir / "bad.plist", "bad");
    // Badly placed frames are still loaded; their place is judged only in atlasProblems.
    EXPECT_EQ(sheet.frames.size(), 3u);
    std::vector<std::string> problems = atlasProblems(sheet);
    // No other.png exists, so the check stops at the missing texture and the frame faults do not
    // show yet.
    EXPECT_NE(join(problems).find("texture file is other.png"), std::string::npos) << join(problems);
    // With the right texture name the frame problems show.
    sheet.textureFile = "bad.png";
    // The size was looked up under the old name while loading, so changing textureFile alone would
    // leave it empty.
    sheet.pngSize = pngSize(dir / "bad.png");
    problems = atlasProblems(sheet);
    EXPECT_NE(join(problems).find("edge.png lies outside the texture"), std::string::npos) << join(problems);
    EXPECT_NE(join(problems).find("left.png is closer than 2 px to right.png"), std::string::npos)
        << join(problems);
    fs::remove_all(dir);
}

// Compares in both directions: each listed frame must be in its sheet with the same size, and the
// totals must then agree.
TEST(ContentAtlas, GeneratorFrameListMatchesTheSheets) {
    std::ifstream list(kImages / "frames.txt");
    ASSERT_TRUE(list) << "resources/images/frames.txt is missing";
    std::map<std::string, std::string> listed;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name, sheet;
        int w = 0, h = 0;
        in >> name >> sheet >> w >> h;
        // The list is keyed by frame name alone, so a name may appear once in the whole file, not
        // once for each sheet.
        ASSERT_TRUE(listed.emplace(name, sheet).second) << name << " listed twice";
        // Checked before the lookup below, since indexing with an unknown name would add an empty
        // sheet to the shared map.
        ASSERT_TRUE(sheets().count(sheet)) << name << " names unknown sheet " << sheet;
        auto it = sheets()[sheet].frames.find(name);
        // Must be an ASSERT: the iterator is dereferenced in the next checks.
        ASSERT_NE(it, sheets()[sheet].frames.end()) << name << " is not in " << sheet;
        EXPECT_EQ(it->second.w, w) << name;
        EXPECT_EQ(it->second.h, h) << name;
    }
    size_t inSheets = 0;
    for (const auto& [name, sheet] : sheets()) inSheets += sheet.frames.size();
    // Every listed name is unique and was found in its sheet, so equal totals leave no room for an
    // unlisted frame.
    EXPECT_EQ(listed.size(), inSheets) << "a sheet holds frames the generator does not list";
}

TEST(ContentAtlas, NoFrameNameIsInTwoSheetsThatAreLoadedTogether) {
    for (const auto& [group, list] : kGroups) {
        std::vector<std::string> together = kStartupSheets;
        together.insert(together.end(), list.begin(), list.end());
        // The loading sheet can be in the cache beside any group, so its names must differ from
        // those of every group as well.
        together.push_back(kLoadingSheet);
        std::map<std::string, std::string> owner;
        for (const auto& sheetName : together)
            for (const auto& [frame, rect] : sheets()[sheetName].frames) {
                // emplace leaves the first owner in place, so on a clash the iterator still gives
                // the other sheet's name for the message.
                auto [it, fresh] = owner.emplace(frame, sheetName);
                EXPECT_TRUE(fresh) << frame << " is in both " << it->second << " and " << sheetName
                                   << " (group " << group << ")";
            }
    }
}

TEST(ContentAtlas, EachStageGroupWithTheStartupSheetsHoldsEveryFrameItsMatchesUse) {
    // Stage indexes start at 0. The group letters must be keys of kGroups, as at throws for any
    // other.
    const struct {
        int stage;
        char group;
    } cases[] = {{0, 'A'}, {1, 'A'}, {2, 'B'}, {3, 'B'}, {4, 'C'}, {5, 'D'}};
    for (const auto& c : cases) {
        std::vector<std::string> loaded = kStartupSheets;
        loaded.insert(loaded.end(), kGroups.at(c.group).begin(), kGroups.at(c.group).end());
        const std::set<std::string> have = framesOf(loaded);
        EXPECT_EQ(join(missing(matchFrames(c.stage), have)), "") << "stage " << c.stage << " misses frames";
        // The pause menu is built with the loading sheet added.
        std::set<std::string> withLoading = have;
        const std::set<std::string> loading = framesOf({kLoadingSheet});
        withLoading.insert(loading.begin(), loading.end());
        EXPECT_EQ(join(missing({"main_btn_backgame.png", "main_btn_backtitle.png", "main_btn_abc.png"},
                               withLoading)),
                  "")
            << "stage " << c.stage;
    }
}

TEST(ContentAtlas, StartupSheetsHoldEveryFrameTheOtherScreensUse) {
    // No stage group is added: these screens must work whichever group is loaded.
    EXPECT_EQ(join(missing(startupScreenFrames(), framesOf(kStartupSheets))), "");
}

TEST(ContentAtlas, LoadingSheetHoldsItsButtonsAndNothingOtherScreensNeed) {
    const std::set<std::string> loading = framesOf({kLoadingSheet});
    EXPECT_EQ(join(missing({"loading_btn_1.png", "loading_btn_2.png", "loading_gage.png"}, loading)), "");
    // The sheet leaves the cache with its overlay, so only overlay frames may live there.
    const std::set<std::string> overlayOnly = {"loading_btn_1.png",      "loading_btn_2.png",
                                               "loading_gage.png",       "main_btn_backgame.png",
                                               "main_btn_backtitle.png", "main_btn_abc.png"};
    // The arguments are turned round here: this looks for frames in the sheet that are not on the
    // permitted list.
    EXPECT_EQ(join(missing(loading, overlayOnly)), "")
        << "frames other screens need sit in the loading sheet";
}

TEST(ContentAtlas, SharePictureExistsForEveryStage) {
    for (int stage = 1; stage <= 6; ++stage) {
        // These are separate PNG files in the images folder, numbered from 1, apart from the atlas
        // frames of the same names.
        const auto size = pngSize(kImages / ("ending_cutin_" + std::to_string(stage) + ".png"));
        // An ASSERT, because the size is dereferenced below and is empty when the file cannot be
        // read.
        ASSERT_TRUE(size) << "share picture " << stage;
        EXPECT_GE(size->first, 400) << "share picture " << stage;
        EXPECT_GE(size->second, 280) << "share picture " << stage;
    }
}

// ETC1 has no alpha: a sheet with a .pkm must be opaque wherever a frame lies,
// or the game draws its translucent frames square; every sheet of a stage
// group has one, or the group's GPU memory stays that of RGBA; and it is the
// PNG's size.
TEST(ContentAtlas, ASheetHasAnEtc1CopyExactlyWhenItsFramesAreOpaque) {
    std::set<std::string> groupSheets;
    for (const auto& [g, list] : kGroups) groupSheets.insert(list.begin(), list.end());
    for (const auto& [name, sheet] : sheets()) {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        ASSERT_TRUE(image->initWithImageFile((kImages / (name + ".png")).string())) << name;
        size_t translucent = 0;
        // Only pixels inside frames count, so transparent gaps between frames do not rule out an
        // ETC1 copy. Alpha is the low byte of the pixel, and each value below 0xff adds one. The
        // loops expect the frames to lie inside the image.
        for (const auto& [frame, r] : sheet.frames)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) translucent += (image->pixelAt(x, y) & 0xff) != 0xff;
        const bool hasPkm = fs::exists(kImages / (name + ".pkm"));
        // Fails both ways: an opaque sheet without a copy, and a copy of a sheet with even one
        // translucent framed pixel.
        EXPECT_EQ(hasPkm, translucent == 0) << name << ": " << translucent << " framed pixels not opaque";
        // Nothing compares them at run time (the PNG is not opened): a stale copy would cut the wrong frames.
        engine::Etc1File pkm;
        if (hasPkm && pkm.load((kImages / (name + ".pkm")).string())) {
            EXPECT_EQ(pkm.getWidth(), image->getWidth()) << name;
            EXPECT_EQ(pkm.getHeight(), image->getHeight()) << name;
        } else if (hasPkm) {
            // Reached only when the file exists but load refused it, so a broken copy is not
            // mistaken for a missing one.
            ADD_FAILURE() << name << ".pkm does not read";
        }
        // Stricter than the equality above, which a translucent sheet without a copy would
        // satisfy; a stage sheet has to be opaque and have its copy.
        if (groupSheets.count(name)) {
            EXPECT_TRUE(hasPkm) << name << " is a stage sheet without an ETC1 copy";
        }
    }
}
