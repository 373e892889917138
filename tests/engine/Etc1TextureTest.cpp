// Opaque sheets with an ETC1 file beside their PNG go to the GPU compressed
// when the context has the extension, and as RGBA when it does not; either
// way they draw alike, survive a new context, and a stage's sheets take a
// fraction of the GPU memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GLTestFixture.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Etc1File;
using engine::GLRenderBackend;
using engine::Image;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureCache;

namespace {

constexpr const char* kEtc1 = "GL_OES_compressed_ETC1_RGB8_texture";

std::string sheet(int n) { return STROVELLE_RESOURCES_DIR "/images/main_gameimage_" + std::to_string(n) + ".png"; }

TEST(Etc1Extension, IsFoundOnlyAsAWholeName) {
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
    for (const Case& c : cases) EXPECT_EQ(GLRenderBackend::hasExtension(c.list, kEtc1), c.found) << c.list;
}

TEST(Etc1File, CompanionOfAPngOnly) {
    EXPECT_EQ(Etc1File::companionPath("images/a.png"), "images/a.pkm");
    EXPECT_EQ(Etc1File::companionPath("a.jpg"), "");
    EXPECT_EQ(Etc1File::companionPath(".png"), "");
}

TEST(Etc1File, RefusesFilesThatDoNotHoldTheirBlocks) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("etc1test" + std::to_string(getpid()));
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
        {"good", header(6, 4), true},
        {"short", {'P', 'K', 'M'}, false},
        {"magic", header(4, 4), false},
        {"blocks missing", header(8, 8), false},
        {"zero size", header(0, 4), false},
    };
    cases[0].bytes.resize(cases[0].bytes.size() + 16);  // 6x4 is two blocks
    cases[2].bytes[0] = 'X';
    cases[2].bytes.resize(cases[2].bytes.size() + 8);
    cases[3].bytes.resize(cases[3].bytes.size() + 24);  // 8x8 needs 32
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        Etc1File file;
        EXPECT_EQ(file.load(path), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(file.getBlocks().size(), Etc1File::encodedSize(6, 4));
        }
    }
    std::filesystem::remove_all(dir);
}

class Etc1TextureTest : public GLTestFixture {
protected:
    void SetUp() override {
        GLTestFixture::SetUp();
        if (IsSkipped()) return;
        // As the context reported it when the backend was made.
        if (!gl->usesEtc1()) GTEST_SKIP() << "this GL has no ETC1";
    }

    // An 80x120-pixel piece of a sheet (crowd on the first backgrounds) drawn 1:1 and read back.
    RefPtr<Image> drawPiece(Texture2D* texture) {
        RefPtr<Sprite> piece = Sprite::createWithTexture(engine::retained(texture), engine::Rect(0, 400, kDesignW, kDesignH));
        piece->setAnchorPoint({0, 0});
        piece->setPosition(0, 0);
        return drawAndRead(piece.get());
    }

    // Mean absolute difference per colour channel, 0-255.
    static std::array<double, 3> meanError(const Image* a, const Image* b) {
        std::array<double, 3> sum = {0, 0, 0};
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const int shift = 24 - 8 * c;
                    sum[c] += std::abs(int((a->pixelAt(x, y) >> shift) & 0xff) - int((b->pixelAt(x, y) >> shift) & 0xff));
                }
        for (double& s : sum) s /= double(a->getWidth()) * a->getHeight();
        return sum;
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

    const std::string realExtensions = std::string("GL_EXT_a ") + kEtc1;
};

TEST_F(Etc1TextureTest, CompressedSheetDrawsLikeItsPngAndGoesAgainAfterContextLoss) {
    TextureCache* cache = TextureCache::getInstance();
    gl->setReportedExtensions("GL_EXT_something");
    ASSERT_FALSE(gl->usesEtc1());
    RefPtr<Image> png = drawPiece(cache->addImage(sheet(1)));
    cache->removeAllTextures();

    gl->setReportedExtensions(realExtensions);
    ASSERT_TRUE(gl->usesEtc1());
    Texture2D* texture = cache->addImage(sheet(1));
    RefPtr<Image> etc1 = drawPiece(texture);
    // Compressed bytes, and the decoded PNG let go: its file can make it again.
    EXPECT_EQ(gl->getTextureBytes(), Etc1File::encodedSize(1924, 1136));
    EXPECT_TRUE(texture->getPixels().empty());
    // The crowd is the busiest detail the sheets have: the encoder's error here
    // (4.5 0.9 3.5) is above its whole-sheet mean (docs/etc1.md); swapped
    // channels or misplaced blocks would be tens.
    const std::array<double, 3> error = meanError(png.get(), etc1.get());
    for (double e : error) EXPECT_LE(e, 6.0) << error[0] << " " << error[1] << " " << error[2];
    // A blank piece would match a blank piece.
    EXPECT_GT(meanError(png.get(), drawAndRead(engine::Node::create().get()).get())[0], 20.0);

    engine::Director::getInstance()->onContextLost();
    std::string why;
    ASSERT_TRUE(context->replaceContext(&why)) << why;
    ASSERT_TRUE(engine::Director::getInstance()->onContextRestored());
    RefPtr<Image> again = drawPiece(texture);
    EXPECT_EQ(gl->getTextureBytes(), Etc1File::encodedSize(1924, 1136));
    EXPECT_TRUE(texture->getPixels().empty()) << "the PNG was decoded again";
    for (double e : meanError(etc1.get(), again.get())) EXPECT_EQ(e, 0.0);
}

TEST_F(Etc1TextureTest, WithoutTheExtensionTheSheetGoesAsRgba) {
    for (const char* reported : {"", "GL_OES_compressed_ETC1_RGB8_texture_not GL_EXT_a"}) {
        gl->setReportedExtensions(reported);
        EXPECT_FALSE(gl->usesEtc1()) << reported;
        Texture2D* texture = TextureCache::getInstance()->addImage(sheet(4));
        drawPiece(texture);
        EXPECT_EQ(gl->getTextureBytes(), 1924u * 1136 * 4) << reported;
        TextureCache::getInstance()->removeAllTextures();
    }
}

TEST_F(Etc1TextureTest, AStagesSheetsTakeAtLeastFourTimesLessGpuMemory) {
    const std::vector<std::string> stage = {sheet(7), sheet(8), sheet(9)};
    gl->setReportedExtensions("");
    const uint64_t rgba = gpuBytesOf(stage);
    gl->setReportedExtensions(realExtensions);
    const uint64_t etc1 = gpuBytesOf(stage);
    ASSERT_GT(etc1, 0u);
    EXPECT_EQ(rgba, (1924u * 1136 + 2 * 1924u * 1864) * 4);
    EXPECT_GE(rgba, 4 * etc1) << rgba << " bytes as RGBA, " << etc1 << " as ETC1";
}

}  // namespace
