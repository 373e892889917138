// The phone's TrueType text (stb_truetype) with the game's own font: lines
// break where the wrap width says, at spaces or inside Japanese words, every
// '\n' starts a line, lines are aligned within the widest, and the ink stays
// inside the picture it is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/ui/TrueTypeText.h"

namespace {

using engine::TextHAlignment;

constexpr int kSize = 32;

std::string fontPath() { return engine::FileUtils::getInstance()->fullPathForFilename("fonts/Basic.ttf"); }

struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
};

// Where the covered pixels are in rows [top, bottom).
Ink inkOf(const engine::Image& image, int top, int bottom) {
    Ink ink;
    const uint8_t* px = image.getData().data();
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (px[(size_t(y) * image.getWidth() + x) * 4 + 3] < 128) continue;
            if (!ink.any()) ink = {x, x, y, y};
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

int linesOf(const engine::Image& image, int lineSkip) {
    return (image.getHeight() + lineSkip / 2) / lineSkip;
}

TEST(PhoneText, OneLineIsWhiteInkWithinItsLine) {
    ASSERT_FALSE(fontPath().empty());
    const auto image = engine::renderTrueTypeText(fontPath(), kSize, "Strovelle", 0, TextHAlignment::LEFT);
    ASSERT_TRUE(image);
    const int skip = engine::trueTypeLineSkip(fontPath(), kSize);
    ASSERT_GE(skip, kSize);
    EXPECT_EQ(linesOf(*image, skip), 1);
    const Ink ink = inkOf(*image, 0, image->getHeight());
    ASSERT_TRUE(ink.any());
    // Nine letters of a 32-pixel font: wider than three ems, narrower than nine.
    EXPECT_GT(ink.right - ink.left, 3 * kSize);
    EXPECT_LT(image->getWidth(), 9 * kSize);
    const uint8_t* px = image->getData().data();
    for (size_t i = 0; i < size_t(image->getWidth()) * image->getHeight(); ++i)
        ASSERT_TRUE(px[i * 4] == 255 && px[i * 4 + 1] == 255 && px[i * 4 + 2] == 255) << "pixel " << i;
}

TEST(PhoneText, LinesBreakAtTheWrapWidthAndAtNewLines) {
    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    const int skip = engine::trueTypeLineSkip(fontPath(), kSize);
    const int word =
        engine::renderTrueTypeText(fontPath(), kSize, "bbbb", 0, TextHAlignment::LEFT)->getWidth();
    const Case cases[] = {
        {"bbbb bbbb bbbb bbbb", 0, 1},                 // no wrap: one line however long
        {"bbbb bbbb bbbb bbbb", word * 2 + kSize, 2},  // two words a line
        {"bbbb bbbb bbbb bbbb", word + 2, 4},          // one word a line
        {"a\nb\n\nc", 0, 4},                           // every '\n', an empty line too
        {"ワンタップバッティング", kSize * 3 + 2, 4},  // no spaces: inside the word, three a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto image =
            engine::renderTrueTypeText(fontPath(), kSize, c.text, c.wrap, TextHAlignment::LEFT);
        ASSERT_TRUE(image);
        EXPECT_EQ(linesOf(*image, skip), c.lines);
        if (c.wrap > 0) {
            EXPECT_LE(image->getWidth(), c.wrap);
        }
        for (int line = 0; line < c.lines; ++line) {
            const Ink ink = inkOf(*image, line * skip, std::min(image->getHeight(), (line + 1) * skip));
            if (ink.any()) {
                EXPECT_LT(ink.right, image->getWidth()) << "line " << line;
            }
        }
    }
}

TEST(PhoneText, ShortLinesAlignWithinTheWidest) {
    struct Case {
        TextHAlignment alignment;
        double centre;  // of the short line's ink, as a share of the width
    };
    const int skip = engine::trueTypeLineSkip(fontPath(), kSize);
    for (const Case& c : {Case{TextHAlignment::LEFT, 0.05}, Case{TextHAlignment::CENTER, 0.5},
                          Case{TextHAlignment::RIGHT, 0.95}}) {
        SCOPED_TRACE(int(c.alignment));
        const auto image = engine::renderTrueTypeText(fontPath(), kSize, "WWWWWWWWWW\nW", 0, c.alignment);
        ASSERT_TRUE(image);
        const Ink shortLine = inkOf(*image, skip, image->getHeight());
        ASSERT_TRUE(shortLine.any());
        const double centre = (shortLine.left + shortLine.right) / 2.0 / image->getWidth();
        EXPECT_NEAR(centre, c.centre, 0.06);
    }
}

TEST(PhoneText, AFontThatIsNotThereDrawsNothing) {
    EXPECT_FALSE(engine::renderTrueTypeText("/no/such/font.ttf", kSize, "x", 0, TextHAlignment::LEFT));
    EXPECT_EQ(engine::trueTypeLineSkip("/no/such/font.ttf", kSize), 0);
    // A file that is there but no font.
    const std::string plist = engine::FileUtils::getInstance()->fullPathForFilename("data/Stage.plist");
    ASSERT_FALSE(plist.empty());
    EXPECT_FALSE(engine::renderTrueTypeText(plist, kSize, "x", 0, TextHAlignment::LEFT));
}

}  // namespace
