/*
 * Tests text labels from creation through layout to the quads and pictures that get drawn. Bitmap
 * font cases use a tiny font with known metrics, so sizes and glyph positions can be worked out by
 * hand; TrueType cases compare sizes as ranges or ratios, since they depend on the rasteriser.
 * Fonts are found through search paths set before each test, and log lines are collected so that a
 * test can also require silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Label.h"

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::Quad;
using engine::RefPtr;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TTFConfig;
using engine::Vec2;

namespace {

// tiny.fnt (drawn at content scale 2, so every number halves): line height 20,
// 'A' advance 10 (box 8x12 at offset 1,2), 'B' advance 8 (6x12 at 0,4),
// space 6, U+3042 advance 20; kerning A->B -2.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::FileUtils::getInstance()->setSearchPaths(
            {STROVELLE_TEST_DATA_DIR "/fonts", STROVELLE_RESOURCES_DIR "/fonts"});
    }
    // Runs while the harness and the log list are still alive. The sink holds a pointer to this
    // fixture, so it must be cleared before the members are destroyed, or a late log line would
    // write to a dead list. The font cache, file utilities and log settings are shared by the
    // process and would otherwise carry over into the next test.
    void TearDown() override {
        engine::BMFontConfiguration::purgeCache();
        engine::FileUtils::destroyInstance();
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }

    // A maximum width of 0 means no wrapping.
    static RefPtr<Label> tiny(const std::string& text, TextHAlignment alignment = TextHAlignment::LEFT,
                              int maxLineWidth = 0) {
        return Label::createWithBMFont("tiny.fnt", text, alignment, maxLineWidth);
    }

    // True when some pixel is not fully transparent: it looks at every fourth byte from index 3,
    // the alpha of RGBA. No texture, or one without pixels in memory, answers false.
    static bool hasInk(engine::Texture2D* texture) {
        if (!texture) return false;
        const auto& px = texture->getPixels();
        for (size_t i = 3; i < px.size(); i += 4) {
            if (px[i] > 0) return true;
        }
        return false;
    }

    engine::Harness harness;  // content scale 2
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(LabelTest, BitmapFontMeasuresAdvancesOverContentScale) {
    struct Case {
        const char* text;
        float width, height;
        int lines;
    };
    // Widths are sums of halved advances: "AB" is 5 + 4 - 1 = 8, "A B" is 5 + 3 + 4 = 12. In "AZB"
    // the unknown Z is dropped before pairing, so the A-B kerning still applies and the width is 8
    // again. An empty line still takes its 10 points of height, but an empty string has no lines
    // at all.
    const Case cases[] = {
        {"A", 5, 10, 1},
        {"AB", 8, 10, 1},          // kerned
        {"BA", 9, 10, 1},          // no pair this way round
        {"A B", 12, 10, 1},        // the space breaks the pair
        {"AZB", 8, 10, 1},         // missing glyph skipped
        {"\xE3\x81\x82" "A", 15, 10, 1},  // U+3042 then A
        {"AB\nA", 8, 20, 2},
        {"A\n\nA", 5, 30, 3},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Label> label = tiny(c.text);
        ASSERT_TRUE(label && label->hasFont());
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.height);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
    }
    // The missing glyph is skipped without a log line.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelTest, BitmapFontPlacesGlyphsByAlignmentAndLine) {
    // "AB\nA": the second line is 5 wide in an 8-wide label; its 'A' box starts 0.5 in.
    const struct {
        TextHAlignment alignment;
        // The free 8 - 5 = 3 points go after, around or before the line: 0, 1.5 or 3, plus the box
        // offset of 0.5.
        float secondLineX;
    } cases[] = {{TextHAlignment::LEFT, 0.5f}, {TextHAlignment::CENTER, 2.0f}, {TextHAlignment::RIGHT, 3.5f}};
    for (const auto& c : cases) {
        RefPtr<Label> label = tiny("AB\nA", c.alignment);
        // A quad's corner 0 is its bottom left and corner 3 its top right. Quads follow the text,
        // so index 2 is the 'A' of the second line.
        const auto& quads = label->getGlyphQuads();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[2][0].position.x, c.secondLineX);
        EXPECT_FLOAT_EQ(quads[2][3].position.x, c.secondLineX + 4);
        // Line tops at 20 and 10; 'A' hangs 1 below its line top and is 6 tall.
        EXPECT_FLOAT_EQ(quads[0][3].position.y, 19);
        EXPECT_FLOAT_EQ(quads[2][3].position.y, 9);
        EXPECT_FLOAT_EQ(quads[2][0].position.y, 3);
        // 'B' follows the kerned advance: 10 - 2 = 8 px = 4 points.
        EXPECT_FLOAT_EQ(quads[1][0].position.x, 4 + 0);
        // 'B' hangs 4 px = 2 points below the line top and is 12 px = 6 points tall, which puts
        // its bottom at 12.
        EXPECT_FLOAT_EQ(quads[1][0].position.y, 20 - 2 - 6);
    }
    // 'A' samples its 8x12 box at the top-left of the 32x32 page.
    RefPtr<Label> single = tiny("A");
    // Texture v grows downwards, so the bottom left corner has the larger v: 12 / 32 = 0.375, and
    // the right edge is at 8 / 32 = 0.25.
    const Quad& a = single->getGlyphQuads().at(0);
    EXPECT_FLOAT_EQ(a[0].u, 0);
    EXPECT_FLOAT_EQ(a[0].v, 0.375f);
    EXPECT_FLOAT_EQ(a[3].u, 0.25f);
    EXPECT_FLOAT_EQ(a[3].v, 0);
}

TEST_F(LabelTest, BitmapFontWrapsAtSpacesThenAnywhere) {
    // The whole text would be 8 + 3 + 8 = 19 wide, over the limit of 12. It breaks at the space,
    // which then counts towards neither line's width.
    RefPtr<Label> words = tiny("AB AB", TextHAlignment::LEFT, 12);
    EXPECT_EQ(words->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(words->getContentSize().width, 8);
    EXPECT_FLOAT_EQ(words->getGlyphQuads().at(2)[0].position.x, 0.5f);  // second line starts at the margin

    // With no space to break at, the word is cut where it overflows: "AB" is 8 wide and a further
    // 'A' would make 13, so each line holds one pair.
    RefPtr<Label> oneWord = tiny("ABABAB", TextHAlignment::LEFT, 12);
    EXPECT_EQ(oneWord->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(oneWord->getContentSize().height, 30);

    // A fixed box keeps its size and places the text inside it.
    RefPtr<Label> boxed = tiny("A");
    boxed->setDimensions(40, 30);
    boxed->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), Size(40, 30));
    // Across, (40 - 5) / 2 = 17.5 plus the 0.5 offset gives 18. Upwards, (30 - 10) / 2 = 10 points
    // stay free below the line, its top is at 20 and the 'A' starts 1 lower.
    EXPECT_FLOAT_EQ(boxed->getGlyphQuads().at(0)[0].position.x, 18);
    EXPECT_FLOAT_EQ(boxed->getGlyphQuads().at(0)[3].position.y, 19);
}

TEST_F(LabelTest, BitmapFontDrawsOneBatchInItsColour) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<Label> label = tiny("AB A");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(100, 100));
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(128);
    scene->addChild(label);
    harness.runScene(scene);
    harness.step();
    const auto& frame = harness.lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].texture, label->getTexture());
    ASSERT_EQ(frame[0].quads.size(), 3u);  // the space has no picture
    EXPECT_EQ(frame[0].quads[0][0].color, Color4B(128, 0, 0, 128));  // premultiplied
    // Centred on its position: the label is 16 x 10, so its left edge is at 92.
    EXPECT_FLOAT_EQ(frame[0].quads[0][0].position.x, 92.5f);
    // The label is 10 tall around y 100, so its bottom is at 95 and the 'A' box starts 3 above
    // that.
    EXPECT_FLOAT_EQ(frame[0].quads[0][0].position.y, 95 + 3);

    // New text is measured at once, before another frame is drawn, and the next frame holds only
    // the new glyph.
    label->setString("B");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 4);
    harness.step();
    EXPECT_EQ(harness.lastFrameQuadCount(), 1u);
}

TEST_F(LabelTest, MissingOrBrokenFontGivesAnEmptyLabelAndOneLogLine) {
    const struct {
        const char* file;
        bool ttf;
    } cases[] = {{"nope.fnt", false}, {"notafont.fnt", false}, {"nope.ttf", true}};
    // One scene serves all cases, so each label is removed at the end of its turn and the quad
    // count covers just the label under test.
    RefPtr<engine::Scene> scene = engine::Scene::create();
    harness.runScene(scene);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        logLines.clear();
        RefPtr<Label> label = c.ttf ? Label::createWithTTF(TTFConfig(c.file, 20), "12")
                                    : Label::createWithBMFont(c.file, "12");
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_EQ(logLines.size(), 1u);
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines[0].find(c.file), std::string::npos) << logLines[0];
        label->setString("345");
        EXPECT_EQ(label->getString(), "345");
        scene->addChild(label);
        harness.step();
        EXPECT_EQ(harness.lastFrameQuadCount(), 0u);
        // Still the single line from creation: changing the text and drawing a label without a
        // font must not log again on every use.
        EXPECT_EQ(logLines.size(), 1u);
        label->removeFromParent();
    }
}

TEST_F(LabelTest, EveryGameBitmapFontLaysOutDigits) {
    for (const char* font : {"time_font_white.fnt", "main_font_score-export2x.fnt", "main_font_score_new-export2x.fnt",
                             "main_select2_frame_item_font-export2x.fnt", "main_font_plus-export.fnt"}) {
        SCOPED_TRACE(font);
        RefPtr<Label> label = Label::createWithBMFont(font, "-1234567890m+");
        ASSERT_TRUE(label->hasFont());
        EXPECT_TRUE(hasInk(label->getTexture()));
        // The text has 13 characters, and each must have a picture of its own in each font; a
        // missing glyph would be skipped and lower the count.
        EXPECT_EQ(label->getGlyphQuads().size(), 13u);
        EXPECT_GT(label->getContentSize().width, 0);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(LabelTest, TrueTypeRendersJapaneseGlyphs) {
    RefPtr<Label> label = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "セーブしました");
    ASSERT_TRUE(label->hasFont());
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 7 * 15);  // seven full-width characters of about 20 points
    EXPECT_GT(size.height, 15);
    EXPECT_LT(size.height, 40);
    ASSERT_TRUE(hasInk(label->getTexture()));
    // The texture is drawn at content scale 2, so it has twice the pixels.
    EXPECT_NEAR(label->getTexture()->getPixelsWide(), size.width * 2, 1);

    // Real glyphs, not a font's missing-glyph box: two kana draw differently.
    RefPtr<Label> a = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "\xE3\x81\x82");  // あ
    RefPtr<Label> i = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "\xE3\x81\x84");  // い
    ASSERT_TRUE(a->getTexture() && i->getTexture());
    EXPECT_NE(a->getTexture()->getPixels(), i->getTexture()->getPixels());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelTest, TrueTypeConfigIsACopyAndSettingItRerenders) {
    RefPtr<Label> label = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "スコア 123");
    const Size before = label->getContentSize();
    // Changing the fetched config must not reach the label; only handing it back through
    // setTTFConfig renders the text again.
    TTFConfig config = label->getTTFConfig();
    EXPECT_EQ(config.fontSize, 20);
    config.fontSize = 40;
    EXPECT_EQ(label->getTTFConfig().fontSize, 20);
    EXPECT_EQ(label->getContentSize(), before);

    label->setTTFConfig(config);
    EXPECT_EQ(label->getTTFConfig().fontSize, 40);
    const Size after = label->getContentSize();
    // Twice the font size should double both sides; the margin leaves room for metrics rounded to
    // whole pixels.
    EXPECT_NEAR(after.height / before.height, 2.0f, 0.2f);
    EXPECT_NEAR(after.width / before.width, 2.0f, 0.2f);
}

TEST_F(LabelTest, TrueTypeWrapsAndBreaksLines) {
    RefPtr<Label> one = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "ストライク");
    RefPtr<Label> two = Label::createWithTTF(TTFConfig("Basic.ttf", 20), "ストライク\nボール");
    // At about 20 points a character the first word takes 100 of the 120 points, so the second has
    // to move down. The check on height accepts two lines or three, as the exact widths belong to
    // the font.
    RefPtr<Label> wrapped =
        Label::createWithTTF(TTFConfig("Basic.ttf", 20), "ストライク ボール アウト", TextHAlignment::CENTER, 120);
    EXPECT_NEAR(two->getContentSize().height / one->getContentSize().height, 2.0f, 0.3f);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_GT(wrapped->getContentSize().height, one->getContentSize().height * 1.5f);
    EXPECT_LE(wrapped->getContentSize().width, 120);

    // Colour goes to the vertices; the picture is rendered once, in white.
    engine::Texture2D* texture = one->getTexture();
    one->setTextColor(Color4B(0, 0, 0, 255));
    // The same texture pointer shows that a colour change did not render the text again.
    EXPECT_EQ(one->getTexture(), texture);
}
