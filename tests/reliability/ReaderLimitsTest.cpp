// Limits the picture reader keeps against hostile files: sizes no texture
// could have, and paths that are not files at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/PngBytes.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/sprites/Image.h"
#include "engine/ui/ParticleSystem.h"

namespace {

// Gives each test its own temporary folder and collects the engine's log lines, so a test can
// check that a refusal was reported and for which reason.
class ReaderLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        std::string pattern = (std::filesystem::temp_directory_path() / "strovelle-limits-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real folder name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
        std::filesystem::remove_all(dir);
    }

    // A real PNG of a one-pixel-wide column, so only the height is in play.
    std::vector<uint8_t> columnPng(int height, int width = 1) {
        // The picture is written by the engine and read back as bytes. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value. At 4 bytes a pixel, a height of
        // 4 makes 16 bytes, and the cast to size_t comes first so that large sizes are not
        // multiplied as int.
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_TRUE(image->initWithRawData(std::vector<uint8_t>(size_t(height) * width * 4, 0x7f), width,
                                           height, false));
        const std::string path = (dir / "column.png").string();
        EXPECT_TRUE(image->saveToFile(path));
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir;
    // Grows with each logged line. Tests with several cases clear it before each one, so a count
    // belongs to that case alone.
    std::vector<std::string> logLines;
};

}  // namespace

// Tests both sides of the boundary: the largest side must decode without a log line, and one more
// must be refused. Building the taller picture has to work as well, so the limit is expected on
// reading, not on writing.
TEST_F(ReaderLimitsTest, PicturesBeyondTheLargestSideAreRefusedBeforeDecoding) {
    struct Case {
        int height;
        bool decodes;
    };
    for (const Case c : {Case{engine::Image::kMaxSide, true}, Case{engine::Image::kMaxSide + 1, false}}) {
        const std::vector<uint8_t> bytes = columnPng(c.height);
        ASSERT_FALSE(bytes.empty());
        // Cleared after the picture is made, so lines logged while writing it do not count.
        logLines.clear();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_EQ(image->initWithImageData(bytes.data(), bytes.size()), c.decodes) << c.height;
        if (c.decodes) {
            EXPECT_EQ(image->getHeight(), c.height);
            EXPECT_TRUE(logLines.empty());
        } else {
            // A refusal must leave no pixels behind, and the wording shows that size was the
            // reason and not a failed decode.
            EXPECT_TRUE(image->getData().empty());
            ASSERT_EQ(logLines.size(), 1u);
            EXPECT_NE(logLines[0].find("larger than"), std::string::npos) << logLines[0];
        }
    }
}

// Only the header speaks here: a few bytes of PNG claiming width x height.
std::vector<uint8_t> claimingPng(uint32_t width, uint32_t height) {
    // The claim costs nothing to make: 4096 by 4096 at 4 bytes a pixel would be 64 MB decoded, yet
    // the file is only a few bytes long.
    return pngbytes::file({pngbytes::header(width, height, 8, 6),  // 8-bit RGBA
                           {"IDAT", {0x78, 0x9c, 0x03, 0x00}},
                           {"IEND", {}}});
}

TEST_F(ReaderLimitsTest, PicturesOfMorePixelsThanTheBoundAreRefusedBeforeDecoding) {
    constexpr uint32_t kSide = 4096;
    // Ties the test to the bound of 16,777,216 pixels. If the bound changes, this stops compiling
    // instead of testing sizes away from the edge. One more row makes 16,781,312.
    static_assert(engine::Image::kMaxPixels == 1LL * kSide * kSide);
    for (const uint32_t height : {kSide, kSide + 1}) {
        const std::vector<uint8_t> bytes = claimingPng(kSide, height);
        logLines.clear();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        // Both sizes fail, so the return value cannot tell them apart. Only the logged reason can.
        EXPECT_FALSE(image->initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(logLines.size(), 1u);
        // At the bound the decoder is reached (and finds no pixel data); past it, it never is.
        const bool refusedForSize = logLines[0].find("more than") != std::string::npos;
        EXPECT_EQ(refusedForSize, height > kSide) << logLines[0];
    }
}

TEST_F(ReaderLimitsTest, PngWhoseTextChunkInflatesToMegabytesIsRefused) {
    // 16 KB of zTXt holding 16 MB of zeros, before sound pixels.
    const pngbytes::Bytes text = pngbytes::deflated(pngbytes::Bytes(16u << 20, 0));
    // A zTXt chunk holds a keyword, a zero byte that ends it, a byte for the compression method,
    // and then the compressed text.
    pngbytes::Bytes body = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    body.insert(body.end(), text.begin(), text.end());
    pngbytes::Bytes rows;
    // Each row is a filter byte and two RGBA pixels, 9 bytes in all. The pixels are valid, so a
    // refusal can only come from the text chunk.
    for (int y = 0; y < 2; ++y) rows.insert(rows.end(), {0, 1, 2, 3, 255, 4, 5, 6, 255});
    const pngbytes::Bytes png = pngbytes::file(
        {pngbytes::header(2, 2, 8, 6), {"zTXt", body}, {"IDAT", pngbytes::deflated(rows)}, {"IEND", {}}});
    engine::RefPtr<engine::Image> image = engine::Image::create();
    EXPECT_FALSE(image->initWithImageData(png.data(), png.size()));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("limits"), std::string::npos) << logLines[0];
}

TEST_F(ReaderLimitsTest, PngWhoseChunkRunsPastTheEndIsRefused) {
    const std::vector<uint8_t> intact = columnPng(4);
    const std::string bytes(intact.begin(), intact.end());
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);

    struct Case {
        const char* label;
        std::vector<uint8_t> data;
        bool decodes;
    };
    // A chunk's length is in the four bytes before its type name, high byte first, so idat - 4 is
    // the top byte. With 0x7f there the claim is at least 2,130,706,432 bytes.
    std::vector<uint8_t> longChunk = intact;
    longChunk[idat - 4] = 0x7f;  // the IDAT claims some two gigabytes
    // Keeps the four letters of the type and two bytes of data, while the length field still
    // promises the whole chunk.
    std::vector<uint8_t> cut(intact.begin(), intact.begin() + std::ptrdiff_t(idat + 6));
    // The intact picture is the control: it shows that the two refusals come from the changes and
    // not from the picture itself.
    const Case cases[] = {
        {"intact", intact, true},
        {"chunk longer than the file", longChunk, false},
        {"cut inside a chunk", cut, false},
    };
    for (const Case& c : cases) {
        logLines.clear();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_EQ(image->initWithImageData(c.data.data(), c.data.size()), c.decodes) << c.label;
        if (c.decodes) {
            EXPECT_TRUE(logLines.empty()) << c.label;
        } else {
            // Refused on the chunk table, before the decoder reserves what the chunk claims.
            ASSERT_EQ(logLines.size(), 1u) << c.label;
            EXPECT_NE(logLines[0].find("past the end"), std::string::npos) << logLines[0];
        }
    }
}

TEST_F(ReaderLimitsTest, PathsThatAreNotRegularFilesAreRefusedWithoutReading) {
    // /dev/zero never ends; a folder opens but holds no bytes.
    for (const std::string& path : {std::string("/dev/zero"), dir.string()}) {
        logLines.clear();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_FALSE(image->initWithImageFile(path)) << path;
        // At least one line is asked for here, not exactly one, and the first must name the path.
        ASSERT_FALSE(logLines.empty()) << path;
        EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
    }
}

// Content that names a FIFO, an absolute path or a path out of the
// resources: nothing outside is opened and nothing waits on a pipe.
TEST_F(ReaderLimitsTest, ContentNamesOutsideTheResourcesOrNotFilesAreNeverOpened) {
    const std::filesystem::path fifo = dir / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should anything open the FIFO for reading, it would wait for a writer for ever.
    alarm(30);
    logLines.clear();
    engine::RefPtr<engine::Image> image = engine::Image::create();
    EXPECT_FALSE(image->initWithImageFile(fifo.string()));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("not a regular file"), std::string::npos) << logLines[0];

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // With the root set to this folder, pipe.png is a proper name inside the resources, so only
    // its file type can keep it from being read.
    files->setDefaultResourceRootPath(dir.string());
    EXPECT_TRUE(files->getDataFromFile("pipe.png").empty());

    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(std::make_unique<engine::GLView>("test", engine::Size(640, 960)));
    const std::string picture = (dir / "dot.png").string();
    {
        // A sound 2 by 2 picture, 16 bytes of RGBA, so a texture missing below cannot be blamed on
        // a broken file.
        engine::RefPtr<engine::Image> dot = engine::Image::create();
        ASSERT_TRUE(dot->initWithRawData(std::vector<uint8_t>(16, 0xff), 2, 2, false));
        ASSERT_TRUE(dot->saveToFile(picture));
    }
    // The last two names lead to the same readable picture, one by absolute path and one by
    // leaving the root and coming back in. Only the form of the name can be the reason to refuse
    // them.
    for (const std::string& texture :
         {std::string("pipe.png"), picture, std::string("../") + dir.filename().string() + "/dot.png"}) {
        const std::filesystem::path list = dir / "effect.plist";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before create() reads it.
        std::ofstream(list) << "<plist><dict><key>maxParticles</key><integer>4</integer>"
                               "<key>particleLifespan</key><real>1</real><key>textureFileName</key><string>"
                            << texture << "</string></dict></plist>";
        logLines.clear();
        engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::create(list.string());
        // A bad texture name costs only the texture: the particle system itself must still be
        // created.
        ASSERT_TRUE(system) << texture;
        EXPECT_EQ(system->getTexture(), nullptr) << texture;
        EXPECT_FALSE(logLines.empty()) << texture;
    }
    // Cancels the alarm. Left pending, its signal would by default end the process during some
    // later test.
    alarm(0);
    // The resource root points into a folder that TearDown deletes, so both singletons are dropped
    // and later tests start with new ones.
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
}

TEST_F(ReaderLimitsTest, OnlyPngsWithPixelsDecode) {
    std::vector<uint8_t> zeroWide = columnPng(4);
    const std::string text(zeroWide.begin(), zeroWide.end());
    const size_t ihdr = text.find("IHDR");
    ASSERT_NE(ihdr, std::string::npos);
    // The width follows the type name in four bytes, high byte first, so offset 7 is its lowest
    // byte and the only one set for a width of 1.
    zeroWide[ihdr + 7] = 0;  // width 1 -> 0
    // The length is passed in because some inputs contain zero bytes, where a plain C string would
    // end early.
    auto bytes = [](const char* s, size_t n) { return std::vector<uint8_t>(s, s + n); };
    struct Case {
        const char* label;
        std::vector<uint8_t> data;
    };
    // The valid PGM matters most: it is refused for its format alone, with nothing wrong in its
    // data.
    const Case cases[] = {
        {"PNG of width zero", zeroWide},
        {"PGM of 0x0", bytes("P5 0 0 255\n", 11)},
        // NOLINTNEXTLINE(bugprone-string-literal-with-embedded-nul): the NULs are the bytes under test
        {"three bytes of PGM", bytes("P5\0", 3)},
        {"valid 1x1 PGM", bytes("P5 1 1 255\n\x80", 12)},
        // NOLINTNEXTLINE(bugprone-string-literal-with-embedded-nul): as above
        {"BMP header", bytes("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0", 14)},
    };
    for (const Case& c : cases) {
        logLines.clear();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_FALSE(image->initWithImageData(c.data.data(), c.data.size())) << c.label;
        // After a failed decode the image must still look empty, with no data and a width of 0,
        // and the failure must be logged exactly once.
        EXPECT_TRUE(image->getData().empty()) << c.label;
        EXPECT_EQ(image->getWidth(), 0) << c.label;
        EXPECT_EQ(logLines.size(), 1u) << c.label;
    }
}
