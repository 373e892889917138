// A damaged PNG is refused with one line saying what is wrong, whatever was
// damaged: a chunk's CRC, the zlib stream's Adler-32, the file cut short, or
// the header itself. Sound pictures still decode to their exact pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IoTestHelpers.h"
#include "PngBytes.h"
#include "engine/sprites/Image.h"

using engine::Image;
using engine::RefPtr;
using pngbytes::Bytes;
using pngbytes::Chunk;

namespace {

// Width and height of the test picture. It equals the number of palette entries, which is what
// puts every index on every row.
constexpr int kSide = 4;
// Four RGB triples, indexed 0 to 3: red, green, blue and white.
const uint8_t kPalette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

// Index (x + y) % 4 at each pixel: every palette entry on every row.
Bytes indexRows() {
    Bytes rows;
    for (int y = 0; y < kSide; ++y) {
        // PNG puts a filter byte ahead of each row, so the four rows take 5 bytes each, 20 in all.
        rows.push_back(0);  // no filter
        for (int x = 0; x < kSide; ++x) rows.push_back(uint8_t((x + y) % 4));
    }
    return rows;
}

// Builds the expected value as RGBA with red in the top byte. Pixel (1, 0) has index 1, green with
// alpha 128, which gives 0x00FF0080.
uint32_t expectedPixel(int x, int y) {
    const int index = (x + y) % 4;
    const uint8_t* rgb = kPalette + static_cast<ptrdiff_t>(index) * 3;
    // The tRNS chunk has only two entries, 255 and 128. Palette entries beyond its end are opaque,
    // so indices 2 and 3 also get 255.
    const uint32_t alpha = index == 1 ? 128 : 255;  // from tRNS
    // The casts come before the shifts because a byte would otherwise be promoted to a signed int,
    // which 255 << 24 does not fit.
    return (uint32_t(rgb[0]) << 24) | (uint32_t(rgb[1]) << 16) | (uint32_t(rgb[2]) << 8) | alpha;
}

// An indexed picture with a palette, a transparency chunk and a text chunk:
// critical and ancillary chunks before the pixels, one after them.
std::vector<Chunk> indexedChunks() {
    return {
        pngbytes::header(kSide, kSide, 8, 3),
        {"PLTE", Bytes(std::begin(kPalette), std::end(kPalette))},
        {"tRNS", {255, 128}},
        {"IDAT", pngbytes::deflated(indexRows())},
        {"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}},
        {"IEND", {}},
    };
}

// Finds the first chunk of a type. If there is none it records a test failure and returns 0, so
// the caller goes on with a valid index, that of the header.
size_t indexOf(const std::vector<Chunk>& chunks, const std::string& type) {
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type) return i;
    ADD_FAILURE() << "no " << type;
    return 0;
}

std::vector<Chunk> withCrcFlipped(const std::string& type) {
    std::vector<Chunk> chunks = indexedChunks();
    // Flips a single bit of the CRC as written; the chunk's body stays intact, so the CRC is the
    // only thing to object to.
    chunks[indexOf(chunks, type)].crcFlip = 0x00010000;
    return chunks;
}

// The zlib stream's own check is wrong while every chunk's CRC is right.
std::vector<Chunk> withAdlerWrong() {
    std::vector<Chunk> chunks = indexedChunks();
    // A zlib stream ends with its four-byte Adler-32, so changing the last byte leaves the
    // compressed pixels alone. The chunk CRC is computed later, in `pngbytes::file`, over the
    // changed body and therefore matches.
    chunks[indexOf(chunks, "IDAT")].body.back() ^= 0x01;
    return chunks;
}

std::vector<Chunk> withIdatSplit(size_t parts) {
    std::vector<Chunk> chunks = indexedChunks();
    const size_t at = indexOf(chunks, "IDAT");
    const Bytes stream = chunks[at].body;
    std::vector<Chunk> split;
    // Rounds up so that no bytes are left over: 20 bytes in 3 parts give a step of 7 and pieces of
    // 7, 7 and 6. A very short stream can yield fewer pieces than asked for. `parts` must not be
    // 0.
    const size_t step = (stream.size() + parts - 1) / parts;
    for (size_t from = 0; from < stream.size(); from += step) {
        const size_t to = std::min(stream.size(), from + step);
        split.push_back({"IDAT", Bytes(stream.begin() + long(from), stream.begin() + long(to))});
    }
    // The pieces take the place of the original chunk, since PNG requires IDAT chunks to follow
    // one another directly. Their bodies join up to the same zlib stream.
    chunks.erase(chunks.begin() + long(at));
    chunks.insert(chunks.begin() + long(at), split.begin(), split.end());
    return chunks;
}

std::vector<Chunk> without(const std::string& type) {
    std::vector<Chunk> chunks = indexedChunks();
    chunks.erase(chunks.begin() + long(indexOf(chunks, type)));
    return chunks;
}

std::vector<Chunk> withHeaderByte(size_t offset, uint8_t value) {
    std::vector<Chunk> chunks = indexedChunks();
    // The offset counts within the IHDR body: width is at 0, height at 4, bit depth at 8 and
    // colour type at 9. The CRC is computed over the changed body, so the reader has to object to
    // the value itself.
    chunks[0].body[offset] = value;
    return chunks;
}

// Cuts the file on a chunk boundary. The type name follows a four-byte length, so stepping back 4
// drops the whole chunk and everything after it. The search takes the first place where the
// letters occur, so they must not turn up earlier in the file.
Bytes cutBefore(const std::string& type) {
    const Bytes whole = pngbytes::file(indexedChunks());
    const std::string text(whole.begin(), whole.end());
    const size_t at = text.find(type);
    EXPECT_NE(at, std::string::npos);
    return Bytes(whole.begin(), whole.begin() + long(at - 4));
}

// GoogleTest builds a new fixture for each test, so captured log lines and the scratch directory
// are not shared between tests.
class PngIntegrityTest : public ::testing::Test {
protected:
    iotest::LogCapture logs;
    iotest::ScratchDir dir;
};

}  // namespace

TEST_F(PngIntegrityTest, SoundPicturesDecodeToTheirPixels) {
    // The writer's own output reads back too.
    std::vector<uint8_t> rgba;
    // Six pixels with alpha from 0 to 250. The first is (0, 255, 7, 0), so the exact comparison
    // below also demands that colour under zero alpha survives saving and loading.
    for (int i = 0; i < 3 * 2; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, uint8_t(i * 50)});
    RefPtr<Image> written = Image::create();
    ASSERT_TRUE(written->initWithRawData(rgba, 3, 2, false));
    const std::string path = dir / "written.png";
    ASSERT_TRUE(written->saveToFile(path));
    RefPtr<Image> reread = Image::create();
    ASSERT_TRUE(reread->initWithImageFile(path));
    EXPECT_EQ(reread->getData(), rgba);

    struct Case {
        const char* label;
        Bytes png;
    };
    const Case cases[] = {
        {"indexed with palette, tRNS and tEXt", pngbytes::file(indexedChunks())},
        {"pixels split over three IDAT chunks", pngbytes::file(withIdatSplit(3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageData(c.png.data(), c.png.size())) << logs.joined();
        ASSERT_EQ(image->getWidth(), kSide);
        ASSERT_EQ(image->getHeight(), kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                EXPECT_EQ(image->pixelAt(x, y), expectedPixel(x, y)) << x << "," << y;
    }
    // Covers the whole test: neither the file round trip nor either table case may log anything.
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

TEST_F(PngIntegrityTest, DamagedPicturesAreRefusedWithOneLineSayingWhy) {
    const Bytes sound = pngbytes::file(indexedChunks());
    // A signature that a text transfer or a line-ending conversion met.
    const auto signatureWith = [&](size_t at, uint8_t value, bool insert) {
        Bytes b = sound;
        if (insert) {
            // Puts the byte ahead of the one at `at` and moves the rest along. With `at` 7 a CR
            // lands just before the signature's final LF.
            b.insert(b.begin() + long(at), value);
        } else {
            b[at] = value;
        }
        return b;
    };
    struct Case {
        const char* label;
        Bytes png;
        // Text that the single log line must contain. The structural cases ask only for "PNG",
        // which leaves the rest of their wording open.
        const char* says;
    };
    const Case cases[] = {
        {"IHDR CRC", pngbytes::file(withCrcFlipped("IHDR")), "CRC"},
        {"PLTE CRC", pngbytes::file(withCrcFlipped("PLTE")), "CRC"},
        {"tRNS CRC", pngbytes::file(withCrcFlipped("tRNS")), "CRC"},
        {"IDAT CRC", pngbytes::file(withCrcFlipped("IDAT")), "CRC"},
        {"tEXt CRC, after the pixels", pngbytes::file(withCrcFlipped("tEXt")), "CRC"},
        {"IEND CRC", pngbytes::file(withCrcFlipped("IEND")), "CRC"},
        {"zlib Adler-32", pngbytes::file(withAdlerWrong()), "Adler-32"},
        {"cut before IEND", cutBefore("IEND"), "cut short"},
        {"cut before the pixels", cutBefore("IDAT"), "cut short"},
        {"cut inside IDAT",
         [] {
             Bytes b = cutBefore("tEXt");
             // The cut before tEXt ends exactly after the IDAT chunk. Six bytes fewer removes its
             // CRC and the last two body bytes, so the declared length now runs beyond the data,
             // unlike the cuts on a chunk boundary.
             b.resize(b.size() - 6);
             return b;
         }(),
         "past the end"},
        {"only the signature", Bytes(sound.begin(), sound.begin() + 8), "cut short"},
        {"signature's high bit stripped", signatureWith(0, 0x09, false), "not a PNG"},
        {"signature's CR LF made LF", signatureWith(4, '\n', false), "not a PNG"},
        {"signature's LF made CR LF", signatureWith(7, '\r', true), "not a PNG"},
        {"signature's last LF made CR", signatureWith(7, '\r', false), "not a PNG"},
        {"no IDAT", pngbytes::file(without("IDAT")), "PNG"},
        {"palette picture without PLTE", pngbytes::file(without("PLTE")), "PNG"},
        {"bit depth 0", pngbytes::file(withHeaderByte(8, 0)), "PNG"},
        {"bit depth 3", pngbytes::file(withHeaderByte(8, 3)), "PNG"},
        {"bit depth 99", pngbytes::file(withHeaderByte(8, 99)), "PNG"},
        {"colour type 1", pngbytes::file(withHeaderByte(9, 1)), "PNG"},
        {"colour type 9", pngbytes::file(withHeaderByte(9, 9)), "PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, lines from earlier cases would add to the count of one expected below.
        logs.lines.clear();
        RefPtr<Image> image = Image::create();
        EXPECT_FALSE(image->initWithImageData(c.png.data(), c.png.size()));
        // A refused picture must leave the image empty, with no partly decoded pixels or width
        // from the header.
        EXPECT_TRUE(image->getData().empty());
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
        // The count above is an EXPECT and does not stop the test, so an empty log has to be kept
        // away from `lines[0]`.
        if (!logs.lines.empty()) {
            EXPECT_NE(logs.lines[0].find(c.says), std::string::npos) << logs.lines[0];
        }
    }

    // Read from a file, the one line names the file as well as the fault.
    const Bytes damaged = pngbytes::file(withCrcFlipped("IDAT"));
    // Building the string from a range keeps the zero bytes of the PNG, which a C string would end
    // at.
    const std::string path = dir.write("damaged.png", std::string(damaged.begin(), damaged.end()));
    logs.lines.clear();
    RefPtr<Image> image = Image::create();
    EXPECT_FALSE(image->initWithImageFile(path));
    ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_NE(logs.lines[0].find(path), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find("CRC"), std::string::npos) << logs.lines[0];
}
