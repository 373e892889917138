// assetgen_media: regenerates resources/fonts, sounds, particle and data.
//   assetgen_media [--out RESOURCES_DIR] [--only fonts|sounds|particle|data]...
//                  [--font-preview PNG]
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "AudioFile.h"
#include "BitmapFont.h"
#include "FontPreview.h"
#include "LevelTables.h"
#include "Mastering.h"
#include "Music.h"
#include "Particle.h"
#include "Shaders.h"
#include "SoundEffects.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

const char* kJapaneseFont = "/usr/share/fonts/truetype/sawarabi-gothic/sawarabi-gothic-medium.ttf";
const char* kJapaneseFontLicence = "/usr/share/doc/fonts-sawarabi-gothic/copyright";
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

bool makeFonts(const std::string& dir) {
    bool ok = copyFile(kJapaneseFont, dir + "/Basic.ttf") &&
              copyFile(kJapaneseFontLicence, dir + "/Basic.LICENSE.txt");
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return false;
    }
    const Rgb white{255, 255, 255}, ink{26, 30, 52};
    // Pixel sizes are twice the point size each font is drawn at.
    const BitmapFontStyle styles[] = {
        // Clock-style readout: white on a navy outline.
        {"time_font_white", kBoldFont, 32, white, {226, 234, 246}, 3, ink, 0, ink, 0, 2, 0.5f},
        // Distance "123m" at the lower right of the field: big gold numbers.
        {"main_font_score-export2x",
         kBoldFont,
         48,
         {255, 246, 140},
         {255, 170, 0},
         4,
         {58, 30, 0},
         0,
         {},
         0,
         3,
         0.55f},
        // Damage "-204" next to the gauge, drawn at half scale: red on a
        // white rim with a dark edge so it pops against sky and stands.
        {"main_font_score_new-export2x",
         kBoldFont,
         64,
         {255, 120, 60},
         {215, 10, 20},
         5,
         white,
         3,
         {70, 0, 0},
         0,
         4,
         0.5f},
        // Item stock counts on the item panel: small white numbers.
        {"main_select2_frame_item_font-export2x",
         kBoldFont,
         28,
         white,
         {236, 236, 236},
         3,
         {64, 32, 0},
         0,
         {},
         0,
         1,
         0.4f},
        // Gem counts: the popup tints the count black, the "+5" bonus stays
        // white, so a white fill with a dark rim serves both.
        {"main_font_plus-export", kBoldFont, 36, white, {240, 240, 240}, 3, {42, 42, 42}, 0, {}, 0, 2, 0.4f},
    };
    for (const BitmapFontStyle& style : styles) ok = writeBitmapFont(style, dir) && ok;
    TTF_Quit();
    return ok;
}

bool makeSounds(const std::string& dir) {
    char tmpl[] = "/tmp/assetgen_media_XXXXXX";
    const char* tmp = mkdtemp(tmpl);
    if (!tmp) return false;
    bool ok = true;
    std::vector<NamedSound> effects = makeSoundEffects();
    masterEffects(effects);
    double batLoudness = 0;
    for (const NamedSound& s : effects)
        if (s.fileName == kBatHit) batLoudness = loudestMomentaryOf(s);
    std::vector<StereoTrack> music = makeMusic();
    masterMusic(music, batLoudness - 4.0);
    for (const NamedSound& s : effects) {
        const std::string wav = std::string(tmp) + "/" + s.fileName + ".wav";
        ok = writeWav(wav, s.samples, nullptr) && encodeMp3(wav, dir + "/" + s.fileName, false) && ok;
    }
    for (const StereoTrack& t : music) {
        const std::string wav = std::string(tmp) + "/" + t.fileName + ".wav";
        ok = writeWav(wav, t.left, &t.right) && encodeMp3(wav, dir + "/" + t.fileName, true) && ok;
    }
    std::error_code ec;
    fs::remove_all(tmp, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = STROVELLE_RESOURCES_DIR;
    std::set<std::string> only;
    std::string preview;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--font-preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.insert(argv[++i]);
        } else {
            std::fprintf(
                stderr, "usage: %s [--out DIR] [--only fonts|sounds|particle|data]... [--font-preview PNG]\n",
                argv[0]);
            return 2;
        }
    }
    auto wanted = [&](const char* part) { return only.empty() || only.count(part) > 0; };
    auto folder = [&](const char* name) {
        const std::string dir = out + "/" + name;
        fs::create_directories(dir);
        return dir;
    };

    bool ok = true;
    if (wanted("data")) {
        const std::string dir = folder("data");
        ok = writeLevelTables(dir) && writeGrayShaders(dir) && ok;
    }
    if (wanted("particle")) ok = writeEndingParticle(folder("particle")) && ok;
    if (wanted("fonts")) ok = makeFonts(folder("fonts")) && ok;
    if (!preview.empty()) ok = writeFontPreview(out + "/fonts", preview) && ok;
    if (wanted("sounds")) ok = makeSounds(folder("sounds")) && ok;
    if (!ok) {
        std::fprintf(stderr, "assetgen_media: some content was not written\n");
        return 1;
    }
    std::printf("assetgen_media: wrote content under %s\n", out.c_str());
    return 0;
}
