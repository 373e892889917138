/*
 * Feeds property lists to the reader, from files and from memory, and compares the resulting
 * values and log lines. Good input must give the exact value tree and, where logs are captured, no
 * log line; bad input must give an empty container and a single line that names the file and the
 * fault. Small helpers build the XML text, and a LogCapture must be alive before the read whose
 * lines it is to collect. Most tests go through FileUtils, while the depth test calls PlistReader
 * directly to get the raw root value.
 */
#include <gtest/gtest.h>

#include <string>

#include "IoTestHelpers.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string fixture(const std::string& name) {
    return std::string(STROVELLE_TEST_DATA_DIR) + "/plist/" + name;
}

// Puts depth copies of open before the core and as many of close after it: "<array>", "</array>",
// 2 and "x" give <array><array>x</array></array>.
std::string nested(const std::string& open, const std::string& close, int depth, const std::string& core) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += core;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Supplies a well-formed shell, so that whatever is wrong with a document comes from the body.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

class PlistTest : public ::testing::Test {
protected:
    // The singleton is made on first use in a test and dropped here, so no test sees another's
    // file state.
    void TearDown() override { FileUtils::destroyInstance(); }
};

}  // namespace

TEST_F(PlistTest, EveryValueTypeParsesIntoTheMatchingValue) {
    iotest::LogCapture logs;
    const ValueMap map = FileUtils::getInstance()->getValueMapFromFile(fixture("all_types.plist"));

    // Types matter as well as contents: 120 is an integer, 0.375 a double, and 4294967296, being
    // 2^32, is a double because it exceeds an int. The values under "when" and "blob" stay plain
    // strings, and a lone space is kept rather than trimmed.
    const ValueMap expected{
        {"name", Value("投手 & 打者")},
        {"blank", Value(" ")},
        {"empty", Value("")},
        {"cdata", Value("<b>bold</b>")},
        {"hp", Value(120)},
        {"negative", Value(-7)},
        {"big", Value(4294967296.0)},
        {"ratio", Value(0.375)},
        {"exponent", Value(-1500.0)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"when", Value("2014-05-01T12:00:00Z")},
        {"blob", Value("AAECAwQ=")},
        {"levels", Value(ValueVector{Value(ValueMap{{"speed", Value(ValueVector{Value(1), Value(2)})}}),
                                     Value(ValueVector{}), Value("third")})},
        {"nothing", Value(ValueMap{})},
    };
    // Catches surplus keys, which the loop over the expected entries would not notice.
    EXPECT_EQ(map.size(), expected.size());
    for (const auto& [key, value] : expected) {
        auto found = map.find(key);
        // Must be fatal, since the next line dereferences the iterator.
        ASSERT_NE(found, map.end()) << key;
        EXPECT_EQ(found->second, value) << key << ": got " << found->second.asString();
    }
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

TEST_F(PlistTest, ArrayRootReadsAsVectorFromFileAndFromMemory) {
    iotest::LogCapture logs;
    const ValueVector fromFile =
        FileUtils::getInstance()->getValueVectorFromFile(fixture("array_root.plist"));
    ASSERT_EQ(fromFile.size(), 2u);
    EXPECT_EQ(fromFile[1].asValueMap().at("hitPoint"), Value(150));

    const std::string text = iotest::readWholeFile(fixture("array_root.plist"));
    // The same bytes without a file must give an equal vector, so both routes have to agree on
    // parsing.
    EXPECT_EQ(FileUtils::getInstance()->getValueVectorFromData(text.data(), text.size()), fromFile);
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

TEST_F(PlistTest, BareContainerWithoutPlistWrapperIsAccepted) {
    const std::string text = "<dict><key>a</key><integer>3</integer></dict>";
    const ValueMap map = FileUtils::getInstance()->getValueMapFromData(text.data(), text.size());
    EXPECT_EQ(map, (ValueMap{{"a", Value(3)}}));
}

TEST_F(PlistTest, IntegersBeyond32BitsKeepTheirMagnitude) {
    struct Case {
        const char* text;
        Value expected;
    };
    // Anything outside the 32-bit range becomes a double: 2147483647 stays an integer, one more
    // does not. The last value doesn't fit in 64 bits either. The smallest int is written as
    // -2147483647 - 1 because 2147483648 is no int literal.
    const Case cases[] = {
        {"2147483647", Value(2147483647)},     {"-2147483648", Value(-2147483647 - 1)},
        {"2147483648", Value(2147483648.0)},   {"-3000000000", Value(-3000000000.0)},
        {"99999999999999999999", Value(1e20)},
    };
    for (const Case& c : cases) {
        const std::string text = wrap(std::string("<array><integer>") + c.text + "</integer></array>");
        const ValueVector v = FileUtils::getInstance()->getValueVectorFromData(text.data(), text.size());
        ASSERT_EQ(v.size(), 1u) << c.text;
        EXPECT_EQ(v[0], c.expected) << c.text << " read as " << v[0].asString();
    }
}

TEST_F(PlistTest, NestingUpToTheCapParses) {
    // Only containers count as levels: kMaxDepth arrays still parse with an integer inside the
    // innermost one. One array more is refused in the bad input table below.
    const std::string text =
        wrap(nested("<array>", "</array>", engine::PlistReader::kMaxDepth, "<integer>5</integer>"));
    iotest::LogCapture logs;
    Value root;
    ASSERT_TRUE(engine::PlistReader::parse(text.data(), text.size(), "deep", root)) << logs.joined();
    // Walks down by pointer into root, which owns the whole tree, so nothing is copied on the way.
    const Value* cursor = &root;
    for (int i = 0; i < engine::PlistReader::kMaxDepth; ++i) {
        ASSERT_EQ(cursor->getType(), Value::Type::Vector) << "level " << i;
        // Fatal, because the step down reads element 0.
        ASSERT_EQ(cursor->asValueVector().size(), 1u);
        cursor = &cursor->asValueVector()[0];
    }
    EXPECT_EQ(*cursor, Value(5));
}

// Each bad input is written to a file so the log line can be checked for the name.
TEST_F(PlistTest, BadInputsGiveEmptyResultAndOneLogLineNamingTheFile) {
    struct Case {
        const char* label;
        std::string contents;  // "<missing>" writes no file at all
        // Chooses the map or the vector reader. The wrong-root cases pick the one that doesn't fit
        // the document.
        bool wantMap;
        const char* fault;  // a word the log line must hold
    };
    // Half of a valid document breaks off before its closing tags, which makes the truncated case.
    const std::string good = iotest::readWholeFile(fixture("all_types.plist"));
    // Each row carries one fault, so the word expected in the log can't come from another. The
    // 100000 nested dicts must be stopped by the depth cap and not by running out of stack.
    // Forbidden characters come both as references and as raw bytes, since the two reach the
    // parser in different forms.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), true, "bad XML"},
        {"empty", "", true, "empty"},
        {"blank", "  \n\t ", true, "No document element"},
        {"missing", "<missing>", true, "not found"},
        {"not xml", "bplist00\x01\x02\x03garbage", true, "bad XML"},
        {"array when dict wanted", wrap("<array><integer>1</integer></array>"), true, "root is an array"},
        {"dict when array wanted", wrap("<dict/>"), false, "root is a dict"},
        {"single value root", wrap("<string>x</string>"), true, "root is a single value"},
        {"unknown tag", wrap("<dict><key>a</key><colour>red</colour></dict>"), true, "unknown tag <colour>"},
        {"key without value", wrap("<dict><key>a</key><key>b</key><true/></dict>"), true, "has no value"},
        {"trailing key", wrap("<dict><key>a</key></dict>"), true, "has no value"},
        {"value without key", wrap("<dict><integer>1</integer></dict>"), true, "<key> was expected"},
        {"bad integer", wrap("<array><integer>12abc</integer></array>"), false, "bad integer"},
        {"bad real", wrap("<array><real>0.5.5</real></array>"), false, "bad real"},
        {"empty integer", wrap("<array><integer/></array>"), false, "empty <integer>"},
        {"element in string", wrap("<array><string>a<b/></string></array>"), false, "inside <string>"},
        {"stray text", wrap("<array>loose<true/></array>"), false, "stray text"},
        {"two roots", wrap("<dict/><dict/>"), true, "more than one value"},
        {"empty plist", wrap(""), true, "holds no value"},
        {"too deep", wrap(nested("<array>", "</array>", engine::PlistReader::kMaxDepth + 1, "")), false,
         "deeper than"},
        {"far too deep", wrap(nested("<dict><key>k</key>", "</dict>", 100000, "<true/>")), true,
         "deeper than"},
        // What XML itself forbids.
        {"NUL reference", wrap("<array><string>cut&#0;short</string></array>"), false, "forbids"},
        {"lone surrogate reference", wrap("<array><string>&#xD800;</string></array>"), false, "forbids"},
        {"reference past Unicode", wrap("<array><string>&#x110000;</string></array>"), false, "forbids"},
        {"control character reference", wrap("<dict><key>a&#1;</key><true/></dict>"), true, "forbids"},
        {"raw control byte", wrap("<array><string>a\x01b</string></array>"), false, "forbids"},
        {"encoded surrogate", wrap("<array><string>\xED\xA0\x80</string></array>"), false, "forbids"},
        {"broken UTF-8", wrap("<array><string>\xE6\x8A</string></array>"), false, "not UTF-8"},
        {"unknown entity", wrap("<array><string>&nbsp;</string></array>"), false, "unknown reference"},
        {"text after the end", wrap("<array/>") + "trailing", false, "text after"},
        {"element after the end", wrap("<array/>") + "<array/>", false, "after </plist>"},
        {"hex float", wrap("<array><real>0x1p3</real></array>"), false, "bad real"},
        {"infinity", wrap("<array><real>inf</real></array>"), false, "bad real"},
        {"not a number", wrap("<array><real>nan</real></array>"), false, "bad real"},
        {"hex integer", wrap("<array><integer>0x10</integer></array>"), false, "bad integer"},
    };

    iotest::ScratchDir dir;
    int index = 0;
    for (const Case& c : cases) {
        // A name of its own for each case, so finding it in the log proves the line is about this
        // file.
        const std::string name = "case" + std::to_string(index++) + ".plist";
        const std::string path = dir / name;
        // An empty string still writes a file of no bytes, so "empty" and "missing" remain
        // separate cases.
        if (c.contents != "<missing>") dir.write(name, c.contents);

        // Made anew on each pass, so the count below covers this case alone.
        iotest::LogCapture logs;
        bool empty = false;
        if (c.wantMap) {
            empty = FileUtils::getInstance()->getValueMapFromFile(path).empty();
        } else {
            empty = FileUtils::getInstance()->getValueVectorFromFile(path).empty();
        }
        EXPECT_TRUE(empty) << c.label;
        // Fatal, because the next checks read lines[0]. It also fails when one fault is reported
        // twice.
        ASSERT_EQ(logs.lines.size(), 1u) << c.label << "\n" << logs.joined();
        EXPECT_NE(logs.lines[0].find(name), std::string::npos) << c.label << ": " << logs.lines[0];
        EXPECT_NE(logs.lines[0].find(c.fault), std::string::npos) << c.label << ": " << logs.lines[0];
    }
}

TEST_F(PlistTest, ReferencesAndTrailingMarkupThatXmlAllowsAreRead) {
    iotest::LogCapture logs;
    // Numeric and named references are decoded, with &#10; giving a newline, and numbers may carry
    // a plus sign or an exponent. Inside CDATA, &#0; is ordinary text, so the ban on NUL doesn't
    // apply. A comment may follow </plist>, unlike the text and elements refused above.
    const std::string text =
        wrap(
            "<array><string>&#x6295;&#25163; &lt;&amp;&gt; &apos;&quot;&#10;</string><real>+2.5</real>"
            "<real>-1e-3</real><integer>+12</integer><string><![CDATA[&#0; stays text]]></string></array>") +
        "\n<!-- saved by the tool -->\n";
    const ValueVector vector = FileUtils::getInstance()->getValueVectorFromData(text.data(), text.size());
    ASSERT_EQ(vector.size(), 5u) << logs.joined();
    EXPECT_EQ(vector[0].asString(), "投手 <&> '\"\n");
    EXPECT_EQ(vector[1].asDouble(), 2.5);
    EXPECT_EQ(vector[2].asDouble(), -0.001);
    EXPECT_EQ(vector[3].asInt(), 12);
    EXPECT_EQ(vector[4].asString(), "&#0; stays text");
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
}

TEST_F(PlistTest, InMemoryFormsSurviveNullAndUnterminatedInput) {
    iotest::LogCapture logs;
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromData(nullptr, 0).empty());
    // A buffer with no terminating NUL, cut mid-tag: must not read past its end.
    const std::string text = wrap("<dict><key>a</key><integer>7</integer></dict>");
    // "</plist>" has 8 characters, so dropping 9 also takes the ">" of "</dict>". The copy into a
    // vector leaves out the terminating NUL that a std::string would have.
    std::vector<char> exact(text.begin(), text.begin() + static_cast<long>(text.size() - 9));
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromData(exact.data(), exact.size()).empty());
    // One line for the null input and one for the cut buffer.
    EXPECT_EQ(logs.lines.size(), 2u) << logs.joined();
}
