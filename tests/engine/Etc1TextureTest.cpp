// Opaque sheets with an ETC1 file beside their PNG are read and sent to the
// GPU compressed when the context takes ETC1 (the extension, on a GPU, or
// forced), and decoded from the PNG otherwise; either way they draw alike,
// survive a new context, come out of the package, and a stage's sheets take a
// fraction of the GPU memory.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GLTestFixture.h"
#include "engine/core/Director.h"
#include "engine/render/Etc1Choice.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Etc1Choice;
using engine::Etc1File;
using engine::Image;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureCache;

namespace {

constexpr const char* kEtc1 = "GL_OES_compressed_ETC1_RGB8_texture";

std::string sheet(int n) {
    return STROVELLE_RESOURCES_DIR "/images/main_gameimage_" + std::to_string(n) + ".png";
}

TEST(Etc1Choice, ExtensionIsFoundOnlyAsAWholeName) {
    struct Case {
        const char* list;
        bool found;
    } cases[] = {
        {"GL_OES_compressed_ETC1_RGB8_texture", true},
        {"GL_EXT_a GL_OES_compressed_ETC1_RGB8_texture GL_EXT_b", true},
        {"GL_EXT_a GL_OES_compressed_ETC1_RGB8_texture", true},
        {"", false},
        {"GL_OES_compressed_ETC1_RGB8_texture_2 GL_EXT_a", false},
        {"XGL_OES_compressed_ETC1_RGB8_texture", false},
        {"GL_OES_compressed_ETC1_RGB8_texture_x GL_OES_compressed_ETC1_RGB8_texture", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Etc1Choice::hasExtension(c.list, kEtc1), c.found) << c.list;
}

// Extension yes or no, a phone's GPU or a CPU rasteriser, and the override.
TEST(Etc1Choice, Etc1NeedsTheExtensionAndAGpuUnlessForced) {
    using Override = Etc1Choice::Override;
    const std::string with = std::string("GL_EXT_a ") + kEtc1, without = "GL_EXT_a GL_OES_depth24";
    const char* gpu = "Mali-G78";
    const char* cpu = "llvmpipe (LLVM 15.0.6, 256 bits)";
    struct Case {
        const std::string& extensions;
        const char* renderer;
        Override override;
        bool etc1;
    } cases[] = {
        {with, gpu, Override::Automatic, true},
        {with, cpu, Override::Automatic, false},
        {without, gpu, Override::Automatic, false},
        {without, cpu, Override::Automatic, false},
        {with, gpu, Override::On, true},
        {with, cpu, Override::On, true},
        {without, gpu, Override::On, false},
        {without, cpu, Override::On, false},
        {with, gpu, Override::Off, false},
        {with, cpu, Override::Off, false},
        {without, gpu, Override::Off, false},
        {without, cpu, Override::Off, false},
    };
    for (const Case& c : cases) {
        const Etc1Choice::Decision d = Etc1Choice::decide(c.extensions, c.renderer, c.override);
        EXPECT_EQ(d.etc1, c.etc1) << c.extensions << " / " << c.renderer << " / " << int(c.override);
        EXPECT_STRNE(d.why, "");
    }
}

TEST(Etc1Choice, SoftwareRasterisersAreKnownByName) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                             "Software Rasterizer", "Google SwiftShader", "LLVMPIPE"})
        EXPECT_TRUE(Etc1Choice::isSoftwareRenderer(name)) << name;
    for (const char* name :
         {"Mali-G78", "Adreno (TM) 640", "PowerVR Rogue GE8320", "Mesa Intel(R) UHD Graphics 620",
          "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", ""})
        EXPECT_FALSE(Etc1Choice::isSoftwareRenderer(name)) << name;
}

TEST(Etc1Choice, OverrideIsReadFromTheEnvironment) {
    using Override = Etc1Choice::Override;
    const char* saved = std::getenv(Etc1Choice::kEnvironmentVariable);
    const std::string kept = saved ? saved : "";
    struct Case {
        const char* value;  // null: unset
        Override read;
    } cases[] = {
        {"on", Override::On},           {"ON", Override::On},      {"1", Override::On},
        {"off", Override::Off},         {"Off", Override::Off},    {"0", Override::Off},
        {nullptr, Override::Automatic}, {"", Override::Automatic}, {"yes please", Override::Automatic},
    };
    for (const Case& c : cases) {
        if (c.value) {
            setenv(Etc1Choice::kEnvironmentVariable, c.value, 1);
        } else {
            unsetenv(Etc1Choice::kEnvironmentVariable);
        }
        EXPECT_EQ(Etc1Choice::readOverride(), c.read) << (c.value ? c.value : "(unset)");
    }
    if (saved) {
        setenv(Etc1Choice::kEnvironmentVariable, kept.c_str(), 1);
    } else {
        unsetenv(Etc1Choice::kEnvironmentVariable);
    }
}

TEST(Etc1File, CompanionOfAPngOnly) {
    EXPECT_EQ(Etc1File::companionPath("images/a.png"), "images/a.pkm");
    EXPECT_EQ(Etc1File::companionPath("a.jpg"), "");
    EXPECT_EQ(Etc1File::companionPath(".png"), "");
}

TEST(Etc1File, RefusesFilesThatDoNotHoldTheirBlocks) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("etc1test" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto header = [](int w, int h) {
        std::vector<uint8_t> bytes = {'P', 'K', 'M', ' ', '1', '0', 0, 0};
        for (int v : {(w + 3) / 4 * 4, (h + 3) / 4 * 4, w, h}) {
            bytes.push_back(uint8_t(v >> 8));
            bytes.push_back(uint8_t(v));
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"good", header(6, 4), true},       {"short", {'P', 'K', 'M'}, false},
        {"magic", header(4, 4), false},     {"blocks missing", header(8, 8), false},
        {"zero size", header(0, 4), false},
    };
    cases[0].bytes.resize(cases[0].bytes.size() + 16);  // 6x4 is two blocks
    cases[2].bytes[0] = 'X';
    cases[2].bytes.resize(cases[2].bytes.size() + 8);
    cases[3].bytes.resize(cases[3].bytes.size() + 24);  // 8x8 needs 32
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        Etc1File file;
        EXPECT_EQ(file.load(path), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(file.getBlocks().size(), Etc1File::encodedSize(6, 4));
        }
    }
    std::filesystem::remove_all(dir);
}

// Each test forces ETC1 on through the override, as on a phone's GPU (this
// machine's Mesa rasteriser would otherwise get RGBA), and turns it off by
// deciding again for a context without the extension.
class Etc1TextureTest : public GLTestFixture {
protected:
    void SetUp() override {
        const char* saved = std::getenv(Etc1Choice::kEnvironmentVariable);
        savedOverride = saved ? std::optional<std::string>(saved) : std::nullopt;
        setenv(Etc1Choice::kEnvironmentVariable, "on", 1);
        GLTestFixture::SetUp();
        if (IsSkipped()) return;
        realExtensions = glText(GL_EXTENSIONS);
        realRenderer = glText(GL_RENDERER);
        takeEtc1(true);
        if (!gl->takesEtc1()) GTEST_SKIP() << "this GL has no ETC1";
    }

    void TearDown() override {
        GLTestFixture::TearDown();
        if (savedOverride) {
            setenv(Etc1Choice::kEnvironmentVariable, savedOverride->c_str(), 1);
        } else {
            unsetenv(Etc1Choice::kEnvironmentVariable);
        }
    }

    static std::string glText(GLenum name) {
        const GLubyte* text = glGetString(name);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

    void takeEtc1(bool etc1) { gl->decideEtc1For(etc1 ? realExtensions : "GL_EXT_a", realRenderer); }

    // An 80x120-pixel piece of a sheet (crowd on the first backgrounds) drawn 1:1 and read back.
    RefPtr<Image> drawPiece(Texture2D* texture) {
        RefPtr<Sprite> piece =
            Sprite::createWithTexture(engine::retained(texture), engine::Rect(0, 400, kDesignW, kDesignH));
        piece->setAnchorPoint({0, 0});
        piece->setPosition(0, 0);
        return drawAndRead(piece.get());
    }

    // An empty folder of this process's own under the test build's; the test removes it.
    static std::filesystem::path freshDir(const std::string& prefix) {
        std::filesystem::path dir =
            std::filesystem::path(STROVELLE_TEST_BINARY_DIR) / (prefix + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The texture is there, ETC1 or RGBA as `etc1` says, and draws like `reference`; then all go.
    void expectDrawnLike(const Image* reference, Texture2D* texture, bool etc1) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isEtc1(), etc1);
        EXPECT_TRUE(samePixels(reference, drawPiece(texture).get()));
        TextureCache::getInstance()->removeAllTextures();
    }

    // The sheet drawn from its PNG into `png`, then loaded again, as ETC1.
    Texture2D* loadAsEtc1AfterItsPng(const std::string& path, RefPtr<Image>* png) {
        TextureCache* cache = TextureCache::getInstance();
        takeEtc1(false);
        *png = drawPiece(cache->addImage(path));
        cache->removeAllTextures();
        takeEtc1(true);
        return cache->addImage(path);
    }

    // Mean absolute difference per colour channel, 0-255.
    static std::array<double, 3> meanError(const Image* a, const Image* b) {
        std::array<double, 3> sum = {0, 0, 0};
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const int shift = 24 - 8 * c;
                    sum[c] += std::abs(int((a->pixelAt(x, y) >> shift) & 0xff) -
                                       int((b->pixelAt(x, y) >> shift) & 0xff));
                }
        for (double& s : sum) s /= double(a->getWidth()) * a->getHeight();
        return sum;
    }

    static bool samePixels(const Image* a, const Image* b) {
        const std::array<double, 3> error = meanError(a, b);
        return error[0] == 0 && error[1] == 0 && error[2] == 0;
    }

    // Loads and draws each sheet once, then forgets them; the GPU bytes they held together.
    uint64_t gpuBytesOf(const std::vector<std::string>& paths) {
        TextureCache* cache = TextureCache::getInstance();
        const uint64_t before = gl->getTextureBytes();
        for (const std::string& path : paths) {
            Texture2D* texture = cache->addImage(path);
            EXPECT_NE(texture, nullptr) << path;
            if (texture) drawPiece(texture);
        }
        const uint64_t held = gl->getTextureBytes() - before;
        cache->removeAllTextures();
        EXPECT_EQ(gl->getTextureBytes(), before) << "freed textures still counted";
        return held;
    }

    std::optional<std::string> savedOverride;
    std::string realExtensions;
    std::string realRenderer;
};

TEST_F(Etc1TextureTest, CompressedSheetDrawsLikeItsPngAndGoesAgainAfterContextLoss) {
    RefPtr<Image> png;
    Texture2D* texture = loadAsEtc1AfterItsPng(sheet(1), &png);
    ASSERT_TRUE(texture && texture->isEtc1());
    RefPtr<Image> etc1 = drawPiece(texture);
    // Compressed bytes, and neither pixels nor blocks kept once they are up: the file makes them again.
    EXPECT_EQ(gl->getTextureBytes(), Etc1File::encodedSize(1924, 1136));
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_TRUE(texture->getEtc1Blocks().empty());
    // The crowd is the busiest detail the sheets have: the encoder's error here
    // is above its whole-sheet mean (docs/etc1); swapped channels or misplaced
    // blocks would be tens.
    const std::array<double, 3> error = meanError(png.get(), etc1.get());
    for (double e : error) EXPECT_LE(e, 6.0) << error[0] << " " << error[1] << " " << error[2];
    // A blank piece would match a blank piece.
    EXPECT_GT(meanError(png.get(), drawAndRead(engine::Node::create().get()).get())[0], 20.0);

    engine::Director::getInstance()->onContextLost();
    std::string why;
    ASSERT_TRUE(context->replaceContext(&why)) << why;
    ASSERT_TRUE(engine::Director::getInstance()->onContextRestored());
    ASSERT_TRUE(gl->takesEtc1()) << "the new context decides the same";
    RefPtr<Image> again = drawPiece(texture);
    EXPECT_EQ(gl->getTextureBytes(), Etc1File::encodedSize(1924, 1136));
    EXPECT_TRUE(texture->isEtc1());
    EXPECT_TRUE(texture->getPixels().empty()) << "the PNG was decoded again";
    EXPECT_TRUE(samePixels(etc1.get(), again.get()));
}

TEST_F(Etc1TextureTest, WithoutTheExtensionTheSheetGoesAsRgba) {
    for (const char* reported : {"", "GL_OES_compressed_ETC1_RGB8_texture_not GL_EXT_a"}) {
        gl->decideEtc1For(reported, realRenderer);
        EXPECT_FALSE(gl->takesEtc1()) << reported;
        Texture2D* texture = TextureCache::getInstance()->addImage(sheet(4));
        EXPECT_FALSE(texture->isEtc1());
        drawPiece(texture);
        EXPECT_EQ(gl->getTextureBytes(), 1924u * 1136 * 4) << reported;
        TextureCache::getInstance()->removeAllTextures();
    }
}

// Read as ETC1, then drawn in a context that has no ETC1 (a new one on another GPU): its PNG instead.
TEST_F(Etc1TextureTest, ASheetReadAsEtc1DrawsFromItsPngInAContextWithout) {
    RefPtr<Image> png;
    Texture2D* texture = loadAsEtc1AfterItsPng(sheet(1), &png);
    ASSERT_TRUE(texture && texture->isEtc1());
    takeEtc1(false);
    RefPtr<Image> drawn = drawPiece(texture);
    EXPECT_FALSE(texture->isEtc1());
    EXPECT_EQ(gl->getTextureBytes(), 1924u * 1136 * 4);
    EXPECT_TRUE(samePixels(png.get(), drawn.get()));
}

// A sheet whose PNG cannot be decoded, beside a good .pkm: only a loader that
// never touches the PNG can make it, and without ETC1 it is missing.
TEST_F(Etc1TextureTest, TheEtc1PathNeverDecodesThePng) {
    const std::filesystem::path dir = freshDir("etc1_no_png_");
    // A file of its own for each case: the cache remembers a path that failed.
    int files = 0;
    auto brokenSheet = [&] {
        const std::string name = "broken" + std::to_string(++files);
        std::ofstream(dir / (name + ".png"), std::ios::binary) << "not a picture";
        std::filesystem::copy_file(STROVELLE_RESOURCES_DIR "/images/main_gameimage_1.pkm",
                                   dir / (name + ".pkm"));
        return (dir / (name + ".png")).string();
    };
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Image> reference = drawPiece(cache->addImage(sheet(1)));
    cache->removeAllTextures();

    enum class Load { AtOnce, Async, ReadAhead };
    for (const Load load : {Load::AtOnce, Load::Async, Load::ReadAhead}) {
        for (const bool etc1 : {true, false}) {
            static const char* const kNames[] = {"at once", "async", "read ahead"};
            SCOPED_TRACE(std::string(kNames[static_cast<int>(load)]) + (etc1 ? ", ETC1" : ", RGBA"));
            takeEtc1(etc1);
            const std::string path = brokenSheet();
            Texture2D* texture = nullptr;
            if (load == Load::Async) {
                bool called = false;
                cache->addImageAsync(path, [&](Texture2D* loaded) {
                    called = true;
                    texture = loaded;
                });
                for (int frame = 0; frame < 2000 && !called; ++frame) {
                    cache->waitForDecodes(10);
                    engine::Director::getInstance()->mainLoop(1.0f / 60);
                }
                ASSERT_TRUE(called);
            } else {
                // Asked for before its read ahead is done, it waits for that read.
                if (load == Load::ReadAhead) cache->prefetchImages({path});
                texture = cache->addImage(path);
            }
            if (!etc1) {
                EXPECT_EQ(texture, nullptr);
                continue;
            }
            expectDrawnLike(reference.get(), texture, true);
        }
    }
    std::filesystem::remove_all(dir);
}

// A sheet whose ETC1 copy is missing or does not read is still drawn, from its PNG.
TEST_F(Etc1TextureTest, WithoutAUsableEtc1CopyTheSheetComesFromItsPng) {
    const std::filesystem::path dir = freshDir("etc1_fallback_");
    TextureCache* cache = TextureCache::getInstance();
    takeEtc1(false);
    RefPtr<Image> reference = drawPiece(cache->addImage(sheet(1)));
    cache->removeAllTextures();
    takeEtc1(true);

    std::ifstream realPkm(STROVELLE_RESOURCES_DIR "/images/main_gameimage_1.pkm", std::ios::binary);
    const std::string pkm((std::istreambuf_iterator<char>(realPkm)), std::istreambuf_iterator<char>());
    ASSERT_GT(pkm.size(), 1000u);
    struct Case {
        const char* name;
        std::optional<std::string> pkm;  // none: no file
    };
    const Case cases[] = {
        {"no copy", std::nullopt},
        {"not an ETC1 file", std::string("not an ETC1 file")},
        {"cut short", pkm.substr(0, pkm.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = (dir / (std::string("sheet_") + std::to_string(&c - cases))).string();
        std::filesystem::copy_file(sheet(1), base + ".png");
        if (c.pkm) std::ofstream(base + ".pkm", std::ios::binary) << *c.pkm;
        expectDrawnLike(reference.get(), cache->addImage(base + ".png"), false);
    }
    std::filesystem::remove_all(dir);
}

// The phone reads its content from the package: the .pkm comes out of the archive like the PNG would.
TEST_F(Etc1TextureTest, SheetsComeCompressedOutOfThePackage) {
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Image> fromFolder = drawPiece(cache->addImage(sheet(7)));
    cache->removeAllTextures();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(STROVELLE_RESOURCES_ARCHIVE);
    files->setSearchPaths({"images"});
    const std::string root = std::string(STROVELLE_RESOURCES_ARCHIVE) + "!/assets/";
    ASSERT_EQ(files->fullPathForFilename("main_gameimage_7.pkm"), root + "images/main_gameimage_7.pkm");
    Texture2D* texture = cache->addImage("main_gameimage_7.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPath(), root + "images/main_gameimage_7.png");
    EXPECT_TRUE(texture->isEtc1());
    EXPECT_TRUE(samePixels(fromFolder.get(), drawPiece(texture).get()));
    cache->removeAllTextures();
}

TEST_F(Etc1TextureTest, EveryStageGroupsSheetsTakeAtLeastFourTimesLessGpuMemory) {
    const std::vector<std::vector<int>> groups = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11}};
    for (const std::vector<int>& group : groups) {
        std::vector<std::string> paths;
        uint64_t pixels = 0;
        for (int n : group) {
            paths.push_back(sheet(n));
            RefPtr<Image> size = Image::create();
            ASSERT_TRUE(size->initWithImageFile(sheet(n)));
            pixels += uint64_t(size->getWidth()) * size->getHeight();
        }
        SCOPED_TRACE("group from sheet " + std::to_string(group[0]));
        takeEtc1(false);
        const uint64_t rgba = gpuBytesOf(paths);
        takeEtc1(true);
        const uint64_t etc1 = gpuBytesOf(paths);
        ASSERT_GT(etc1, 0u);
        EXPECT_EQ(rgba, pixels * 4);
        EXPECT_GE(rgba, 4 * etc1) << rgba << " bytes as RGBA, " << etc1 << " as ETC1";
    }
}

}  // namespace

// A sheet the backend takes as ETC1 gets its storage with its blocks; RGBA
// storage made ahead for it would only hold memory.
TEST_F(Etc1TextureTest, StorageIsMadeAheadOnlyForSheetsThatGoAsRgba) {
    TextureCache* cache = TextureCache::getInstance();
    auto keptAfterAsking = [&] {
        cache->makeStorageAheadFor({sheet(4)});
        EXPECT_TRUE(cache->waitForDecodes(10000));
        for (int frame = 0; frame < 5; ++frame) engine::Director::getInstance()->mainLoop(1.0f / 60);
        return gl->getKeptStorageBytes();
    };
    EXPECT_EQ(keptAfterAsking(), 0u);
    takeEtc1(false);
    EXPECT_EQ(keptAfterAsking(), 1924u * 1136 * 4);
}
