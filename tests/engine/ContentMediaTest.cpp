// The generated fonts, sounds, particle file, shaders and level tables are
// complete and readable by the libraries the engine uses to load them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <numeric>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The build passes the directory in as a macro. Holding it in a std::string lets each test append
// a sub-path with plain +.
const std::string kResources = STROVELLE_RESOURCES_DIR;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so a caller's search for a required word then fails and reports it.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// --- property lists ---------------------------------------------------------

// Value node stored under key in a plist <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const std::string& key) {
    // A plist dict is a flat run of siblings, key, value, key, value, so the value is the node
    // right after its key. Stepping with next_sibling("key") looks at direct children only: a key
    // inside a nested dict is not found, and the first of two equal keys wins.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (key == k.text().get()) return k.next_sibling();
    // An empty pugixml node can still be used: its name is "" and its text converts to 0. Lookups
    // can therefore be chained through a missing dict, and the callers' name checks do the
    // failing.
    return {};
}

// A plist writes 3 as integer and 3.5 as real, and both count here. The empty node from a failed
// dictValue has the name "" and so is not a number.
bool isNumber(pugi::xml_node n) {
    return std::string(n.name()) == "integer" || std::string(n.name()) == "real";
}

// Integer entries prefix1..prefixN of a dict, in key-number order; a missing
// or non-integer entry fails the test.
std::vector<int> intList(pugi::xml_node dict, const std::string& prefix, int count,
                         const std::string& where) {
    // The result has exactly count elements even when entries are missing, because the push below
    // follows a check that doesn't return. Callers can index it freely: prefix "path" with count
    // 16 gives path1 at index 0 and path16 at index 15.
    std::vector<int> out;
    for (int i = 1; i <= count; ++i) {
        const pugi::xml_node v = dictValue(dict, prefix + std::to_string(i));
        EXPECT_STREQ(v.name(), "integer") << where << " " << prefix << i;
        // A missing entry is stored as 0, which keeps the later entries at their proper index.
        out.push_back(v.text().as_int());
    }
    return out;
}

// The returned node is only a handle into doc, so the caller owns the document and must keep it
// alive while using the node. EXPECT is used because gtest's ASSERT macros can't return from a
// function with a result; after a failed load the callers' checks of the root's name fail too.
pugi::xml_node loadPlistRoot(pugi::xml_document& doc, const std::string& path) {
    const pugi::xml_parse_result r = doc.load_file(path.c_str());
    EXPECT_TRUE(r) << path << ": " << r.description();
    return doc.child("plist").first_child();
}

// --- sounds -----------------------------------------------------------------

const char* const kMusic[] = {"BGM_Title.mp3", "BGM_InGame2.mp3", "BGM_Result.mp3"};
// swells: the crowd rises into its cheer; everything else marks a moment
// (bat, tap, coin) and must sound at once.
struct Effect {
    const char* name;
    // Chooses the limit for the first audible sample: 0.3 s when true, 0.03 s when false.
    bool swells;
};
// The effects test walks this table, so a name added here gets the length, loudness and start
// checks with no further code.
const Effect kEffects[] = {{"SE_Button2.mp3", false},
                           {"SE_Enter.mp3", false},
                           {"SE_Jump.mp3", false},
                           {"SE_Coin.mp3", false},
                           {"SE_Bat_Metal.mp3", false},
                           {"SE_Hit.mp3", false},
                           {"SE_Swing.mp3", false},
                           {"SE_Throw.mp3", false},
                           {"SE_Crowds1.mp3", true},
                           {"SE_Crowds2.mp3", true},
                           {"SE_PlayBall1.mp3", false},
                           {"SE_StrikeGameSet1.mp3", false},
                           {"SE_StrikeGameSet2.mp3", false},
                           {"SE_StrikeGameSet3.mp3", false},
                           {"SE_countup.mp3", false},
                           {"SE_ITEMef.mp3", false},
                           {"SE_ITEMget.mp3", false},
                           {"SE_popup.mp3", false},
                           {"SE_sc_chance.mp3", false},
                           {"SE_sc1.mp3", false},
                           {"SE_sc2.mp3", false}};

class ContentSounds : public ::testing::Test {
protected:
    // Runs once for all sound tests. The device has to be open before decode is called, because
    // SDL_mixer converts a loaded chunk to the format of the open device.
    static void SetUpTestSuite() {
        // Has to come before SDL_Init, which picks the driver. The last argument 0 keeps a driver
        // already chosen in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_Init returns a bit mask of the decoders that are ready, so the MP3 bit is tested and
        // not the whole value.
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        // The device may differ from what was asked for, so durations are worked out from the
        // values it reports.
        Mix_QuerySpec(&rate_, &format_, &channels_);
    }
    // Closes in the reverse order of the set-up: device, decoders, then SDL itself.
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decoded samples of one file as floats, channels interleaved.
    static std::vector<float> decode(const std::string& name) {
        // Despite its name the call also decodes MP3. The samples come back at the device's rate
        // and channel count, which is why seconds can divide by rate_ and channels_ for any input
        // file.
        Mix_Chunk* chunk = Mix_LoadWAV((kResources + "/sounds/" + name).c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        std::vector<float> out;
        // The failure is already recorded above, so callers treat an empty vector as "nothing to
        // measure" or assert on it.
        if (!chunk) return out;
        // The cast below reads the buffer as signed 16-bit samples, which holds only for this
        // device format.
        EXPECT_EQ(format_, AUDIO_S16SYS);
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, two per sample. Dividing by 32768 maps -32768 to -1, 16384 to 0.5 and
        // 32767 to just under 1.
        for (size_t i = 0; i < chunk->alen / 2; ++i) out.push_back(s[i] / 32768.f);
        // The floats are copies, so the chunk can go before they are used.
        Mix_FreeChunk(chunk);
        return out;
    }
    // The vector holds one entry per channel per frame. With 2 channels at 44100 Hz, 88200 entries
    // make 88200 / 2 / 44100 = 1 second.
    static double seconds(const std::vector<float>& samples) {
        return double(samples.size()) / channels_ / rate_;
    }

    // Static because SetUpTestSuite and the static helpers share them. They stay 0 until the
    // device has been queried, so seconds has no meaning before that.
    static int rate_;
    static Uint16 format_;
    static int channels_;
};
int ContentSounds::rate_ = 0;
Uint16 ContentSounds::format_ = 0;
int ContentSounds::channels_ = 0;

// Largest absolute sample in the half-open range from..to. The default end is cut back to the
// vector's size, so a call without a range covers everything, and an empty range gives 0.
float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    // An empty range returns 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST_F(ContentSounds, EffectsDecodeShortAndNormalised) {
    for (const Effect& effect : kEffects) {
        const char* name = effect.name;
        const std::vector<float> s = decode(name);
        // decode has already reported the failure; going on with the next name lets one run list
        // every bad file.
        if (s.empty()) continue;
        EXPECT_GT(seconds(s), 0.03) << name;
        EXPECT_LT(seconds(s), 5.0) << name << " is too long for an effect";
        // Normalised: loud enough to hear in the mix, never clipped flat.
        EXPECT_GT(peak(s), 0.35f) << name;
        // A sample at the positive limit reads 32767 / 32768, about 0.99997, so a single sample at
        // full scale is enough to fail.
        EXPECT_LT(peak(s), 0.999f) << name;
        // Index of the first sample above 1% of full scale, counted over interleaved channels. In
        // a silent file it equals the size of the vector, but such a file has failed the peak
        // check already.
        const size_t firstLoud = size_t(
            std::find_if(s.begin(), s.end(), [](float v) { return std::fabs(v) > 0.01f; }) - s.begin());
        // The index is turned into seconds as in seconds(). In stereo at 44100 Hz the 0.03 s limit
        // is 2646 entries and the 0.3 s limit 26460.
        EXPECT_LT(double(firstLoud) / channels_ / rate_, effect.swells ? 0.3 : 0.03)
            << name << " starts late";
    }
}

TEST_F(ContentSounds, MusicLoopsForFifteenToFortySecondsWithoutGap) {
    for (const char* name : kMusic) {
        Mix_Music* music = Mix_LoadMUS((kResources + "/sounds/" + name).c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        // Read before the handle is freed. It is the length the music path reports, to be compared
        // below with the number of samples actually decoded.
        const double duration = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
        EXPECT_GE(duration, 15.0) << name;
        EXPECT_LE(duration, 40.0) << name;

        // A loop that fades out, or starts after encoder padding, would drop
        // out audibly at each repeat: both ends must be as alive as the middle.
        const std::vector<float> s = decode(name);
        // The window at the end is found by subtracting from the size, so there must be samples
        // before going on.
        ASSERT_FALSE(s.empty());
        // Both routes through the library must agree to 50 ms. A larger difference would mean that
        // the reported length is not the length that sounds.
        EXPECT_NEAR(seconds(s), duration, 0.05) << name;
        // A window of 25 ms. The frame count is cut to a whole number before it is multiplied by
        // the channels, so the window holds whole frames: at 44100 Hz, 1102.5 becomes 1102 frames,
        // or 2204 entries in stereo.
        const size_t window = size_t(0.025 * rate_) * size_t(channels_);
        // The two ends are measured against the track's own level, not a fixed one, so a quiet
        // piece passes as long as its ends reach a tenth of its average.
        const double overall = rms(s, 0, s.size());
        EXPECT_GT(rms(s, 0, window), 0.1 * overall) << name << " starts with a gap";
        EXPECT_GT(rms(s, s.size() - window, s.size()), 0.1 * overall) << name << " fades out at the end";
        EXPECT_LT(peak(s), 0.999f) << name;
    }
}

// --- fonts ------------------------------------------------------------------

TEST(ContentFonts, BasicTtfDrawsTheGamesJapanese) {
    // The library has to be running before a font can be opened, and the font is closed again
    // before TTF_Quit.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((kResources + "/fonts/Basic.ttf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // From the share text and the tutorial: kana, kanji and full-width marks.
    for (Uint32 ch : {U'練', U'習', U'試', U'合', U'宇', U'宙', U'ク', U'リ', U'ア', U'の', U'！', U'・'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << "U+" << std::hex << ch;
    TTF_CloseFont(font);
    TTF_Quit();
    // The licence text has to ship next to the font. If it is absent readText returns an empty
    // string and the search fails.
    EXPECT_NE(readText(kResources + "/fonts/Basic.LICENSE.txt").find("CC-BY-3.0"), std::string::npos);
}

// One "char" line of a .fnt file. x, y, width and height frame the glyph in the page image, in
// pixels.
struct FntChar {
    int x, y, width, height, xoffset, yoffset, xadvance, page;
};

// Reads one key=value number from a .fnt line. found tells a missing key from a real 0, since both
// return 0, and it is overwritten on each call.
int fntField(const std::string& line, const std::string& key, bool& found) {
    // The leading space and the "=" make the key match as a whole word, so "x" doesn't hit
    // "xoffset=". In "char id=65 x=12" the match for "x" starts at index 10, and 10 + 1 + 2 = 13
    // is where "12" begins.
    const size_t at = line.find(" " + key + "=");
    found = at != std::string::npos;
    return found ? std::atoi(line.c_str() + at + key.size() + 2) : 0;
}

TEST(ContentFonts, BitmapFontsParseAndHoldEveryGlyphTheGameShows) {
    const char* const fonts[] = {"time_font_white", "main_font_score-export2x",
                                 "main_font_score_new-export2x", "main_select2_frame_item_font-export2x",
                                 "main_font_plus-export"};
    // Includes the space, which needs an entry for its advance but is excused from the ink check
    // below.
    const std::string required = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz m-+:./%x!";
    for (const char* name : fonts) {
        SCOPED_TRACE(name);
        std::ifstream in(kResources + "/fonts/" + name + ".fnt");
        ASSERT_TRUE(in.good());
        int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
        std::string pageFile;
        std::map<int, FntChar> chars;
        size_t declaredCount = 0;
        std::string line;
        bool f = false;
        while (std::getline(in, line)) {
            // rfind with position 0 is a starts-with test. The blank at the end of each prefix
            // matters: it keeps "char " from matching the "chars " line that holds the count.
            if (line.rfind("common ", 0) == 0) {
                lineHeight = fntField(line, "lineHeight", f);
                base = fntField(line, "base", f);
                scaleW = fntField(line, "scaleW", f);
                scaleH = fntField(line, "scaleH", f);
                pages = fntField(line, "pages", f);
            } else if (line.rfind("page ", 0) == 0) {
                const size_t q = line.find("file=\"");
                ASSERT_NE(q, std::string::npos) << line;
                // Skips the six characters of file=" and takes everything up to the closing quote.
                // For file="a.png" at q = 0 the quote is at 11, and 11 - 0 - 6 = 5 characters
                // remain.
                pageFile = line.substr(q + 6, line.find('"', q + 6) - q - 6);
            } else if (line.rfind("chars ", 0) == 0) {
                declaredCount = size_t(fntField(line, "count", f));
            } else if (line.rfind("char ", 0) == 0) {
                bool all = true;
                FntChar c{};
                // Pairs each key with the field it fills, so one loop reads them all and notes in
                // all whether any was missing.
                for (auto [key, out] :
                     std::initializer_list<std::pair<const char*, int*>>{{"x", &c.x},
                                                                         {"y", &c.y},
                                                                         {"width", &c.width},
                                                                         {"height", &c.height},
                                                                         {"xoffset", &c.xoffset},
                                                                         {"yoffset", &c.yoffset},
                                                                         {"xadvance", &c.xadvance},
                                                                         {"page", &c.page}}) {
                    *out = fntField(line, key, f);
                    all = all && f;
                }
                EXPECT_TRUE(all) << line;
                // Stored by character code. A repeated id overwrites the earlier entry, which
                // leaves the map smaller than the declared count and fails the comparison after
                // the loop.
                chars[fntField(line, "id", f)] = c;
            }
        }
        // Only one page name is kept while parsing, so the checks below hold for fonts with a
        // single page image, and each char must then name page 0.
        EXPECT_EQ(pages, 1);
        EXPECT_GT(lineHeight, 0);
        EXPECT_GT(base, 0);
        EXPECT_LE(base, lineHeight);
        EXPECT_EQ(chars.size(), declaredCount);

        std::string pagePath = kResources;
        pagePath += "/fonts/";
        pagePath += pageFile;
        ASSERT_TRUE(fileExists(pagePath)) << "page " << pageFile;
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives RGBA whatever the file stores, so alpha is always at offset
        // 3. n receives the file's own channel count and isn't used.
        unsigned char* pixels = stbi_load(pagePath.c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << "page " << pageFile;
        // Glyph rectangles are given in the scale the header states. If the image had another size
        // they would frame the wrong pixels.
        EXPECT_EQ(w, scaleW);
        EXPECT_EQ(h, scaleH);
        for (const auto& [id, c] : chars) {
            EXPECT_EQ(c.page, 0) << "char " << id;
            // The far edges may equal the image size, because x + width is one past the last
            // column. Zero-sized glyphs such as a space pass.
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= w && c.y + c.height <= h) << "char " << id;
            EXPECT_GT(c.xadvance, 0) << "char " << id;
        }
        for (char ch : required) {
            // The ids are character codes and plain char may be signed, so the cast keeps the
            // lookup key from going negative.
            auto it = chars.find(static_cast<unsigned char>(ch));
            // Has to stop the test, since the entry is dereferenced below.
            ASSERT_NE(it, chars.end()) << "missing '" << ch << "'";
            if (ch == ' ') continue;
            // A glyph must have ink: a blank rectangle would draw nothing.
            const FntChar& c = it->second;
            // Counts pixels with alpha above 128 inside the glyph's rectangle. The byte index is
            // (y * w + x) * 4 + 3: with w = 256, pixel (2, 1) gives 258 * 4 + 3 = 1035.
            int ink = 0;
            for (int y = c.y; y < c.y + c.height; ++y)
                for (int x = c.x; x < c.x + c.width; ++x) ink += pixels[(size_t(y) * w + x) * 4 + 3] > 128;
            // At least five pixels are needed, so a few stray dots don't pass for a glyph.
            EXPECT_GT(ink, 4) << "'" << ch << "' has no ink";
        }
        stbi_image_free(pixels);
    }
}

// --- level tables -----------------------------------------------------------

TEST(ContentTables, StageTableHoldsSixLineUpsOfLineUpPitchers) {
    pugi::xml_document doc;
    const pugi::xml_node root = loadPlistRoot(doc, kResources + "/data/Stage.plist");
    ASSERT_STREQ(root.name(), "array");
    std::set<int> used;
    int stages = 0;
    // The counter advances together with the node, so it names the stage in messages and holds the
    // total after the loop.
    for (pugi::xml_node stage = root.first_child(); stage; stage = stage.next_sibling(), ++stages) {
        ASSERT_STREQ(stage.name(), "dict") << "stage " << stages;
        EXPECT_STREQ(dictValue(stage, "stageId").name(), "integer");
        // Reads enemy1 to enemy5. An absent entry arrives as 0, so it fails the range check as
        // well as the type check.
        for (int id : intList(stage, "enemy", 5, "stage " + std::to_string(stages))) {
            // 22 is reserved for the last stage's catcher and fielders.
            EXPECT_TRUE(id >= 1 && id <= 21) << "stage " << stages << " pitcher " << id;
            used.insert(id);
        }
    }
    EXPECT_EQ(stages, 6);
    // With each id checked to lie in 1..21, a set of 21 means that none is left out. Six line-ups
    // of five give 30 places, so pitchers may appear more than once.
    EXPECT_EQ(used.size(), 21u) << "every drawn pitcher should appear in some line-up";
}

// One level's hit points and its three weight lists. Entry k of speeds belongs to entry k of the
// speed table that readLevels fills.
struct Level {
    int hp;
    std::vector<int> markers, paths, speeds;
};

// Returns the levels and appends the five speed values to speedTable, so the caller passes an
// empty vector. Everything is copied out of the document, which ends with the function.
std::vector<Level> readLevels(std::vector<double>& speedTable) {
    pugi::xml_document doc;
    const pugi::xml_node root = loadPlistRoot(doc, kResources + "/data/Levels.plist");
    EXPECT_STREQ(root.name(), "array");
    std::vector<Level> levels;
    pugi::xml_node element = root.first_child();
    EXPECT_STREQ(element.name(), "dict");
    // This order, slow to fast3, sets the index of each class. The per-level loop below uses the
    // same order, and the tests multiply the two lists entry by entry.
    for (const char* key : {"slow", "medium", "fast1", "fast2", "fast3"}) {
        const pugi::xml_node v = dictValue(element, key);
        EXPECT_TRUE(isNumber(v)) << key;
        speedTable.push_back(v.text().as_double());
    }
    EXPECT_FALSE(dictValue(element, "hp")) << "element 0 is the speed table, not a level";
    // Starts at the second element, because element 0 has just been read as the speed table. Level
    // 0 is therefore element 1 of the array.
    for (element = element.next_sibling(); element; element = element.next_sibling()) {
        const std::string where = "level " + std::to_string(levels.size());
        EXPECT_STREQ(element.name(), "dict") << where;
        EXPECT_STREQ(dictValue(element, "matchId").name(), "integer") << where;
        const pugi::xml_node hp = dictValue(element, "hp");
        EXPECT_STREQ(hp.name(), "integer") << where;
        Level level{hp.text().as_int(), {}, {}, {}};
        // Checked first so that an absent sub-dict is named once by itself, ahead of the failures
        // for its entries.
        for (const char* sub : {"markerIdRate", "pathRate", "speeds"})
            EXPECT_STREQ(dictValue(element, sub).name(), "dict") << where << " " << sub;
        level.markers = intList(dictValue(element, "markerIdRate"), "marker", 11, where);
        level.paths = intList(dictValue(element, "pathRate"), "path", 16, where);
        for (const char* key : {"slow", "medium", "fast1", "fast2", "fast3"}) {
            const pugi::xml_node v = dictValue(dictValue(element, "speeds"), key);
            EXPECT_STREQ(v.name(), "integer") << where << " " << key;
            level.speeds.push_back(v.text().as_int());
        }
        levels.push_back(level);
    }
    return levels;
}

TEST(ContentTables, LevelTableHoldsOrderedSpeedsAndThirtyWeightedLevels) {
    std::vector<double> speeds;
    const std::vector<Level> levels = readLevels(speeds);
    ASSERT_EQ(speeds.size(), 5u);
    // Flight times: a faster class never takes longer than a slower one.
    for (size_t i = 0; i + 1 < speeds.size(); ++i) EXPECT_GE(speeds[i], speeds[i + 1]) << "class " << i;
    // The list never rises, so a positive last value proves that all five are positive.
    EXPECT_GT(speeds[4], 0.0);
    // Six stages of five matches each, the same layout the difficulty test uses to index the
    // levels.
    ASSERT_EQ(levels.size(), 30u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        EXPECT_GT(l.hp, 0) << "level " << i;
        for (const auto* list : {&l.markers, &l.paths, &l.speeds}) {
            // Has to be checked apart from the sum: weights 120 and -20 would also add up to 100.
            EXPECT_TRUE(std::all_of(list->begin(), list->end(), [](int w) { return w >= 0; }))
                << "level " << i;
            const int sum = std::accumulate(list->begin(), list->end(), 0);
            // The draw is 1..99, so 99 or 100 covers every draw exactly.
            EXPECT_TRUE(sum == 99 || sum == 100) << "level " << i << " sums to " << sum;
        }
    }
}

TEST(ContentTables, DifficultyRisesFromStageToStage) {
    std::vector<double> speeds;
    const std::vector<Level> levels = readLevels(speeds);
    ASSERT_EQ(levels.size(), 30u);
    // The tutorial match throws only slow straight balls.
    EXPECT_EQ(levels[0].paths[0], 100);
    EXPECT_EQ(levels[0].speeds[0], 100);
    // Start values chosen so that stage 0 passes with any positive hit points and any realistic
    // flight time.
    double lastHp = 0, lastTime = 1e9;
    for (int stage = 0; stage < 6; ++stage) {
        double hp = 0, time = 0;
        for (int m = 0; m < 5; ++m) {
            // Levels lie in one flat list, five per stage: stage 2, match 3 is level 2 * 5 + 3 =
            // 13.
            const Level& l = levels[size_t(stage) * 5 + size_t(m)];
            // Adding a fifth of each match's value gives the stage's mean.
            hp += l.hp / 5.0;
            // Average flight time of the stage. Dividing by 100 turns a weight into a share and by
            // 5 takes the mean over the matches, hence 500. Five matches at weight 100 on a class
            // with time 1.0 add 0.2 each, 1.0 in all.
            for (size_t k = 0; k < 5; ++k) time += l.speeds[k] * speeds[k] / 500.0;
        }
        // Hit points must strictly rise from stage to stage, while the average time may stay the
        // same.
        EXPECT_GT(hp, lastHp) << "stage " << stage << " is not tougher than the one before";
        EXPECT_LE(time, lastTime) << "stage " << stage << " pitches slower than the one before";
        lastHp = hp;
        lastTime = time;
    }
    // The last stage throws every path.
    for (int m = 0; m < 5; ++m) {
        const Level& l = levels[25 + size_t(m)];
        // Levels 25 to 29 form the last stage. Each must give a weight above 0 to at least 13 of
        // its 16 paths.
        EXPECT_GT(std::count_if(l.paths.begin(), l.paths.end(), [](int w) { return w > 0; }), 12) << m;
    }
}

// --- particle ---------------------------------------------------------------

TEST(ContentParticle, EndingParticleIsAGravityEmitterWithItsTexture) {
    pugi::xml_document doc;
    const pugi::xml_node root = loadPlistRoot(doc, kResources + "/particle/ending_particle.plist");
    ASSERT_STREQ(root.name(), "dict");
    // Each of these must be there as a number. Since a missing entry would read as 0, this is also
    // what gives the value checks below their meaning, above all the one that expects emitterType
    // to be 0.
    for (const char* key : {"maxParticles",
                            "duration",
                            "emitterType",
                            "angle",
                            "angleVariance",
                            "speed",
                            "speedVariance",
                            "gravityx",
                            "gravityy",
                            "particleLifespan",
                            "particleLifespanVariance",
                            "startParticleSize",
                            "startParticleSizeVariance",
                            "finishParticleSize",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "startColorVarianceRed",
                            "finishColorRed",
                            "finishColorAlpha",
                            "sourcePositionVariancex",
                            "sourcePositionVariancey",
                            "blendFuncSource",
                            "blendFuncDestination",
                            "radialAcceleration",
                            "tangentialAcceleration"})
        EXPECT_TRUE(isNumber(dictValue(root, key))) << key;
    EXPECT_EQ(dictValue(root, "emitterType").text().as_int(), 0);
    EXPECT_GT(dictValue(root, "maxParticles").text().as_int(), 0);
    EXPECT_GT(dictValue(root, "particleLifespan").text().as_double(), 0.0);
    // Released above the top edge: the confetti has to fall into view.
    EXPECT_LT(dictValue(root, "gravityy").text().as_double(), 0.0);

    const std::string texture = dictValue(root, "textureFileName").text().get();
    // With an empty name the path below would be the directory itself, so the test stops here with
    // a clearer message.
    ASSERT_FALSE(texture.empty());
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load((kResources + "/particle/" + texture).c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << texture;
    int opaque = 0;
    // Counts nearly solid pixels by their alpha byte; four channels were requested, so it is at
    // offset 3 of each pixel.
    for (int i = 0; i < w * h; ++i) opaque += pixels[i * 4 + 3] > 200;
    stbi_image_free(pixels);
    // More than a twentieth of the pixels must be solid. A 32 x 32 texture has 1024 pixels, 1024 /
    // 20 is 51, so 52 are needed.
    EXPECT_GT(opaque, w * h / 20) << "particle texture is nearly empty";
}

// --- grey shaders -----------------------------------------------------------

// The GL entry points the check needs, loaded through SDL so the test links
// no GL library of its own.
struct Gl {
    using Enum = unsigned int;
    // Each member has the signature of the GL function that load looks up for it. The pointer is
    // cast without any check, so a wrong parameter list here would still compile and go wrong only
    // when called.
    unsigned (*CreateShader)(Enum);
    void (*ShaderSource)(unsigned, int, const char* const*, const int*);
    void (*CompileShader)(unsigned);
    void (*GetShaderiv)(unsigned, Enum, int*);
    void (*GetShaderInfoLog)(unsigned, int, int*, char*);
    unsigned (*CreateProgram)();
    void (*AttachShader)(unsigned, unsigned);
    void (*BindAttribLocation)(unsigned, unsigned, const char*);
    void (*LinkProgram)(unsigned);
    void (*GetProgramiv)(unsigned, Enum, int*);
    void (*GetProgramInfoLog)(unsigned, int, int*, char*);
    void (*UseProgram)(unsigned);
    int (*GetUniformLocation)(unsigned, const char*);
    void (*UniformMatrix4fv)(int, int, unsigned char, const float*);
    void (*Uniform1i)(int, int);
    void (*GenTextures)(int, unsigned*);
    void (*BindTexture)(Enum, unsigned);
    void (*TexParameteri)(Enum, Enum, int);
    void (*TexImage2D)(Enum, int, int, int, int, int, Enum, Enum, const void*);
    void (*VertexAttribPointer)(unsigned, int, Enum, unsigned char, int, const void*);
    void (*EnableVertexAttribArray)(unsigned);
    void (*Viewport)(int, int, int, int);
    void (*ClearColor)(float, float, float, float);
    void (*Clear)(unsigned);
    void (*Disable)(Enum);
    void (*DrawArrays)(Enum, int, int);
    void (*ReadPixels)(int, int, int, int, Enum, Enum, void*);
    void (*GetIntegerv)(Enum, int*);

    // Needs a current GL context, because SDL resolves the names for that context. Returns true
    // only if every name was found.
    bool load() {
        bool ok = true;
        // Takes the member by reference and derives the cast from its type, so a new entry point
        // needs one field and one get line. After a miss ok stays false, while the remaining names
        // are still looked up.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            ok = ok && fn;
        };
        get(CreateShader, "glCreateShader");
        get(ShaderSource, "glShaderSource");
        get(CompileShader, "glCompileShader");
        get(GetShaderiv, "glGetShaderiv");
        get(GetShaderInfoLog, "glGetShaderInfoLog");
        get(CreateProgram, "glCreateProgram");
        get(AttachShader, "glAttachShader");
        get(BindAttribLocation, "glBindAttribLocation");
        get(LinkProgram, "glLinkProgram");
        get(GetProgramiv, "glGetProgramiv");
        get(GetProgramInfoLog, "glGetProgramInfoLog");
        get(UseProgram, "glUseProgram");
        get(GetUniformLocation, "glGetUniformLocation");
        get(UniformMatrix4fv, "glUniformMatrix4fv");
        get(Uniform1i, "glUniform1i");
        get(GenTextures, "glGenTextures");
        get(BindTexture, "glBindTexture");
        get(TexParameteri, "glTexParameteri");
        get(TexImage2D, "glTexImage2D");
        get(VertexAttribPointer, "glVertexAttribPointer");
        get(EnableVertexAttribArray, "glEnableVertexAttribArray");
        get(Viewport, "glViewport");
        get(ClearColor, "glClearColor");
        get(Clear, "glClear");
        get(Disable, "glDisable");
        get(DrawArrays, "glDrawArrays");
        get(ReadPixels, "glReadPixels");
        get(GetIntegerv, "glGetIntegerv");
        return ok;
    }
};

TEST(ContentShaders, GrayProgramBuildsAndDrawsTextureGreyUnderVertexColour) {
    // The source checks come before any video set-up, so they run even on a machine where the
    // drawing part is skipped.
    const std::string vsh = readText(kResources + "/data/gray.vsh");
    const std::string fsh = readText(kResources + "/data/gray.fsh");
    for (const char* name : {"a_position", "a_color", "a_texCoord", "u_projection"})
        EXPECT_NE(vsh.find(name), std::string::npos) << "gray.vsh lacks " << name;
    EXPECT_NE(fsh.find("u_texture"), std::string::npos);
    EXPECT_NE(fsh.find("precision"), std::string::npos) << "GLSL ES fragment shaders need a precision";

    // Set before SDL_Init, which reads it. A driver already chosen in the environment is kept.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A machine without video can't judge the drawing, so the test is skipped and not failed.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // The context attributes must be set before the window and context are created, or they have
    // no effect on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("gray", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    Gl gl{};
    // The order of the test matters: load is tried only when there is a context to resolve names
    // in.
    if (!context || !gl.load()) {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        GTEST_SKIP() << "no GLES2 context: " << SDL_GetError();
    }

    // The standard GL values, spelled out because no GL header is included.
    constexpr Gl::Enum kVertexShader = 0x8B31, kFragmentShader = 0x8B30, kCompileStatus = 0x8B81,
                       kLinkStatus = 0x8B82, kTexture2D = 0x0DE1, kRgba = 0x1908, kUnsignedByte = 0x1401,
                       kFloat = 0x1406, kTriangleStrip = 5, kMinFilter = 0x2801, kMagFilter = 0x2800,
                       kNearest = 0x2600, kBlend = 0x0BE2;
    // Compiles one stage and returns its handle even on failure, since an ASSERT can't leave a
    // lambda with a result. The log explains the error here, and the link check further down stops
    // the test.
    auto compile = [&](Gl::Enum type, const std::string& src) {
        const unsigned shader = gl.CreateShader(type);
        const char* text = src.c_str();
        // GL copies the source during this call, so the pointer need not outlive it. A null length
        // array means the text ends at its zero byte.
        gl.ShaderSource(shader, 1, &text, nullptr);
        gl.CompileShader(shader);
        int ok = 0;
        gl.GetShaderiv(shader, kCompileStatus, &ok);
        char log[1024] = "";
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        EXPECT_TRUE(ok) << log;
        return shader;
    };
    const unsigned program = gl.CreateProgram();
    gl.AttachShader(program, compile(kVertexShader, vsh));
    gl.AttachShader(program, compile(kFragmentShader, fsh));
    // Attribute locations take effect at the next link, so they are bound before LinkProgram. The
    // numbers 0 to 2 are the ones the vertex arrays use below.
    gl.BindAttribLocation(program, 0, "a_position");
    gl.BindAttribLocation(program, 1, "a_color");
    gl.BindAttribLocation(program, 2, "a_texCoord");
    gl.LinkProgram(program);
    int linked = 0;
    gl.GetProgramiv(program, kLinkStatus, &linked);
    char log[1024] = "";
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    ASSERT_TRUE(linked) << log;
    gl.UseProgram(program);
    const int projection = gl.GetUniformLocation(program, "u_projection");
    const int sampler = gl.GetUniformLocation(program, "u_texture");
    // GL returns -1 for a uniform that doesn't exist or that the linked program doesn't use, so
    // declaring the name in the source isn't enough.
    ASSERT_GE(projection, 0);
    ASSERT_GE(sampler, 0);
    // With an identity projection the positions below are clip coordinates, and -1..1 spans the
    // whole viewport.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.UniformMatrix4fv(projection, 1, 0, identity);
    // Unit 0 is active by default, so it is the one the texture is bound to below.
    gl.Uniform1i(sampler, 0);

    // A reddish texel under a vertex colour that halves red: the grey of the
    // texel, then tinted.
    const unsigned char texel[4] = {200, 40, 40, 255};
    unsigned texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(kTexture2D, texture);
    // The default minifying filter expects mipmaps. With level 0 alone the texture would be
    // incomplete and sample as black.
    gl.TexParameteri(kTexture2D, kMinFilter, int(kNearest));
    gl.TexParameteri(kTexture2D, kMagFilter, int(kNearest));
    gl.TexImage2D(kTexture2D, 0, int(kRgba), 1, 1, 0, kRgba, kUnsignedByte, texel);
    // Four corners in strip order, bottom left, bottom right, top left, top right; the two
    // triangles cover the viewport.
    const float positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // The same colour at each corner, so interpolation leaves it unchanged across the whole
    // square.
    const float colours[] = {0.5f, 1, 1, 1, 0.5f, 1, 1, 1, 0.5f, 1, 1, 1, 0.5f, 1, 1, 1};
    const float uvs[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // No buffer object is bound, so GL reads straight from these arrays when drawing. They must
    // stay alive until DrawArrays.
    gl.VertexAttribPointer(0, 2, kFloat, 0, 0, positions);
    gl.VertexAttribPointer(1, 4, kFloat, 0, 0, colours);
    gl.VertexAttribPointer(2, 2, kFloat, 0, 0, uvs);
    for (unsigned i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.Viewport(0, 0, 8, 8);
    // Without blending the pixel read back is the shader's own output, not a mix with the
    // background.
    gl.Disable(kBlend);
    // Cleared to blue, so if nothing is drawn the pixel reads 0, 0, 255 and fails the checks.
    gl.ClearColor(0, 0, 1, 1);
    gl.Clear(0x4000);
    gl.DrawArrays(kTriangleStrip, 0, 4);
    unsigned char pixel[4] = {};
    // A pixel in the middle of the 8 x 8 viewport, away from the edges.
    gl.ReadPixels(4, 4, 1, 1, kRgba, kUnsignedByte, pixel);

    const double luma = 0.299 * 200 + 0.587 * 40 + 0.114 * 40;  // 87.9
    // Half the luma is about 43.9, so red may read 41 to 46 and the other two 85 to 90. Without
    // the grey step the result would be 100, 40, 40. The tolerance of 3 leaves room for rounding
    // and shader precision.
    EXPECT_NEAR(pixel[0], luma * 0.5, 3);
    EXPECT_NEAR(pixel[1], luma, 3);
    EXPECT_NEAR(pixel[2], luma, 3);

    // The window and context are left for the process to end: tearing them
    // down unloads Mesa's driver, whose own leftovers LeakSanitizer could then
    // no longer attribute to the suppressed driver libraries.
}

}  // namespace
