/*
 * Turns property list bytes into a Value tree in three stages. parse lets pugixml build the
 * document, picks the element that holds the value and checks what follows the root's end tag,
 * then a Converter walks the elements recursively. The walk writes no log itself: the first fault
 * is stored as text, each level returns false at once, and parse logs that text after the source
 * name. The caller's root is filled only after the whole tree has converted, so a half-read list
 * is never seen. readMap and readVector add a check of the root's type on top of parse.
 */
#include "engine/io/PlistReader.h"

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace engine {

namespace {

// An empty string counts as blank. The loop stops at the terminator, so strchr is never asked for
// a NUL, which it would find at the end of its own list.
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (!std::strchr(" \t\r\n", *s)) return false;
    }
    return true;
}

// Lets a number sit on a line of its own inside its tag. Text of blanks only gives an empty
// string, which the number converters report as an empty element.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

const char* typeName(Value::Type type) {
    switch (type) {
        case Value::Type::Map:
            return "a dict";
        case Value::Type::Vector:
            return "an array";
        case Value::Type::Null:
            return "nothing";
        default:
            return "a single value";
    }
}

// Turns one element tree into a Value; the first fault stops the walk and is
// kept for the single log line.
class Converter {
public:
    // Picks the conversion by tag name, which is case-sensitive. out is assigned only on success,
    // and depth counts the containers around this node, with 0 for the root value.
    bool convert(const pugi::xml_node& node, int depth, Value& out) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, depth, out);
        if (std::strcmp(name, "array") == 0) return convertArray(node, depth, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Both <true/> and <true> </true> pass; a child element or any other text is refused.
            if (!node.first_child().empty() && !onlyBlankText(node))
                return fail(node, "<%s/> must be empty", name);
            out = Value(name[0] == 't');
            return true;
        }
        std::string text;
        // A date is not interpreted: its text is kept exactly as written, blanks included.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            if (!leafText(node, text)) return false;
            out = Value(std::move(text));
            return true;
        }
        if (std::strcmp(name, "data") == 0) {
            if (!leafText(node, text)) return false;
            // Base64 bodies are wrapped over lines; the breaks carry nothing.
            std::string packed;
            for (char c : text) {
                if (!std::strchr(" \t\r\n", c)) packed += c;
            }
            out = Value(std::move(packed));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return convertInteger(node, out);
        if (std::strcmp(name, "real") == 0) return convertReal(node, out);
        return fail(node, "unknown tag <%s>", name);
    }

    const std::string& error() const { return error_; }

private:
    // Children must alternate key, value, key, value. Whichever member is being read, a fault in
    // it drops the whole dict, since the map reaches out only at the end.
    bool convertDict(const pugi::xml_node& node, int depth, Value& out) {
        // The root is at depth 0, so 256 containers may nest and the 257th is refused. This bounds
        // the recursion through convert, and with it the stack a hostile or broken list can use.
        if (depth >= PlistReader::kMaxDepth)
            return fail(node, "nested deeper than %d levels", PlistReader::kMaxDepth);
        ValueMap map;
        std::string key;
        // A separate flag rather than a test for an empty key, because <key></key> is a legal key
        // with an empty name.
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child)) {
                if (!ignorable(child)) return fail(child, "stray text inside <dict>");
                continue;
            }
            if (!haveKey) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail(child, "<%s> where a <key> was expected", child.name());
                if (!leafText(child, key)) return false;
                haveKey = true;
                continue;
            }
            // Catches <key>a</key><key>b</key>: without this, the second key would reach convert
            // and be reported as an unknown tag, hiding that "a" lacks its value.
            if (std::strcmp(child.name(), "key") == 0)
                return fail(child, "key \"%s\" has no value", key.c_str());
            Value value;
            if (!convert(child, depth + 1, value)) return false;
            // When a key occurs twice the later value replaces the earlier one, without a log
            // line.
            map[key] = std::move(value);
            haveKey = false;
        }
        // A key left over at the end of the dict, as in <dict><key>a</key></dict>, has no
        // following sibling to trigger the check inside the loop.
        if (haveKey) return fail(node, "key \"%s\" has no value", key.c_str());
        out = Value(std::move(map));
        return true;
    }

    // Same walk and depth limit as convertDict, without keys. Elements keep their document order
    // and may be of mixed types; an empty array is valid.
    bool convertArray(const pugi::xml_node& node, int depth, Value& out) {
        if (depth >= PlistReader::kMaxDepth)
            return fail(node, "nested deeper than %d levels", PlistReader::kMaxDepth);
        ValueVector vector;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!isElement(child)) {
                if (!ignorable(child)) return fail(child, "stray text inside <array>");
                continue;
            }
            Value value;
            if (!convert(child, depth + 1, value)) return false;
            vector.push_back(std::move(value));
        }
        out = Value(std::move(vector));
        return true;
    }

    // 2147483647 stays an int, while 2147483648 becomes a double. Readers of large values must
    // therefore expect either type, and beyond 2^53 the double may be rounded.
    bool convertInteger(const pugi::xml_node& node, Value& out) {
        std::string text;
        if (!leafText(node, text)) return false;
        text = trimmed(text);
        if (text.empty()) return fail(node, "empty <integer>");
        long long parsed = 0;
        bool outOfRange = false;
        // A failed parse is still accepted when the only trouble is range: the text is then a
        // well-formed integer too big for long long, and goes on to the double branch.
        if (!numbers::parseInteger(text, parsed, &outOfRange) && !outOfRange)
            return fail(node, "bad integer \"%s\"", text.c_str());
        // Values beyond 32 bits keep their magnitude as a double rather than wrapping.
        if (outOfRange || parsed > std::numeric_limits<int>::max() ||
            parsed < std::numeric_limits<int>::min()) {
            double magnitude = 0;
            numbers::parseDouble(text, magnitude);
            out = Value(magnitude);
        } else {
            out = Value(static_cast<int>(parsed));
        }
        return true;
    }

    bool convertReal(const pugi::xml_node& node, Value& out) {
        std::string text;
        if (!leafText(node, text)) return false;
        text = trimmed(text);
        if (text.empty()) return fail(node, "empty <real>");
        // Decimal only, whatever the locale: a hex float or an infinity is no
        // number any of the game's tables holds.
        double parsed = 0;
        if (!numbers::parseDouble(text, parsed)) return fail(node, "bad real \"%s\"", text.c_str());
        out = Value(parsed);
        return true;
    }

    // Text of a leaf element: its text and CDATA pieces joined; elements inside are a fault.
    bool leafText(const pugi::xml_node& node, std::string& text) {
        // Cleared first because convertDict reuses one key string for all its keys.
        text.clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata) {
                if (!decodeReferences(child, text)) return false;
            } else if (child.type() == pugi::node_cdata) {
                // CDATA is literal by XML's rules, so an & in it is plain text and must not go
                // through decodeReferences.
                text += child.value();
            } else if (isElement(child)) {
                return fail(child, "<%s> inside <%s>", child.name(), node.name());
            }
        }
        // Checked once the pieces are joined, so raw bytes, CDATA and decoded references all pass
        // the same test.
        return checkCharacters(node, text);
    }

    // The parser leaves references alone so that one naming a character XML
    // forbids (&#0; would cut the text short) is refused here.
    bool decodeReferences(const pugi::xml_node& node, std::string& text) {
        static const struct {
            const char* name;
            char c;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        // One pass over the raw text, and what is appended is never scanned again: &amp;lt; yields
        // the four characters &lt; and not a single <.
        const std::string_view raw = node.value();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                text += raw[i];
                continue;
            }
            const size_t semicolon = raw.find(';', i);
            // The distance from & to its semicolon may be at most 12. The longest plain form,
            // &#x10FFFF;, needs 9, so the limit mainly stops a lone & from pairing with a
            // semicolon far away.
            if (semicolon == std::string_view::npos || semicolon - i > 12)
                return fail(node, "unterminated reference");
            const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
            // Moves to the semicolon; the loop's own ++i then steps past it. name still views the
            // raw text, so it stays valid.
            i = semicolon;
            if (!name.empty() && name[0] == '#') {
                if (!appendCharacter(node, name.substr(1), text)) return false;
                continue;
            }
            bool known = false;
            for (const auto& entry : kNamed) {
                if (name == entry.name) {
                    text += entry.c;
                    known = true;
                }
            }
            if (!known) return fail(node, "unknown reference &%.*s;", int(name.size()), name.data());
        }
        return true;
    }

    // Takes what follows "&#", such as "233" or "xE9", and appends that character as UTF-8. Only a
    // lower-case x marks hex, as XML requires.
    bool appendCharacter(const pugi::xml_node& node, std::string_view digits, std::string& text) {
        const bool hex = !digits.empty() && digits[0] == 'x';
        if (hex) digits.remove_prefix(1);
        uint32_t code = 0;
        const auto [ptr, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // from_chars stops at the first bad digit without an error, so ptr must have reached the
        // end: "12z" would otherwise pass as 12. A number too big for 32 bits is caught through
        // ec.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || !isXmlChar(code))
            return fail(node, "reference to a character XML forbids (&#%s%.*s;)", hex ? "x" : "",
                        int(digits.size()), digits.data());
        // Each further byte carries six bits under the marker 10. U+00E9 takes the two-byte branch
        // and gives C3 A9; U+20AC takes the three-byte one and gives E2 82 AC.
        if (code < 0x80) {
            text += char(code);
        } else if (code < 0x800) {
            text += char(0xC0 | (code >> 6));
            text += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += char(0xE0 | (code >> 12));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        } else {
            text += char(0xF0 | (code >> 18));
            text += char(0x80 | ((code >> 12) & 0x3F));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    // XML 1.0's Char: no NUL or other control characters but tab and line
    // breaks, no surrogate halves, nothing past U+10FFFF, not FFFE or FFFF.
    static bool isXmlChar(uint32_t c) {
        if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        return c <= 0x10FFFF && c != 0xFFFE && c != 0xFFFF;
    }

    // The text as UTF-8 of XML characters only (raw control bytes and
    // encoded surrogate halves get here without a reference).
    bool checkCharacters(const pugi::xml_node& node, const std::string& text) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        while (p < end) {
            uint32_t c = *p;
            // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
            // start a character, such as a stray 0x80.
            int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
            // The second test needs extra + 1 bytes to remain, so a sequence cut off at the end is
            // refused before p[k] could read past it.
            if (extra < 0 || end - p <= extra)
                return fail(node, "text that is not UTF-8 in <%s>", node.name());
            // Strips the length marker from the lead byte. For C3 A9, extra is 1, the mask is 0x1F
            // and c becomes 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
            if (extra > 0) c &= 0x3F >> extra;
            for (int k = 1; k <= extra; ++k) {
                if ((p[k] & 0xC0) != 0x80) return fail(node, "text that is not UTF-8 in <%s>", node.name());
                c = (c << 6) | (p[k] & 0x3F);
            }
            // Overlong forms hide characters from the checks.
            static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
            // C0 AF decodes to 0x2F, a slash, but two bytes must encode at least 0x80, so it is
            // refused.
            if (c < kSmallest[extra] || !isXmlChar(c))
                return fail(node, "a character XML forbids (U+%04X) in <%s>", c, node.name());
            p += extra + 1;
        }
        return true;
    }

    static bool isElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

    // Decides what may stand between elements. The value is still undecoded here, so even &#32;
    // inside a dict counts as stray text.
    static bool ignorable(const pugi::xml_node& node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return isBlank(node.value());
        return true;  // comments, processing instructions
    }

    static bool onlyBlankText(const pugi::xml_node& node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isElement(child) || !ignorable(child)) return false;
        }
        return true;
    }

    // Always returns false, so callers can record a fault and leave in one statement. In the
    // format attribute the hidden this is argument 1, which makes fmt 3. Messages longer than the
    // buffer are cut short.
    bool fail(const pugi::xml_node& node, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
        char buffer[512];
        va_list args;
        va_start(args, fmt);
        vsnprintf(buffer, sizeof buffer, fmt, args);
        va_end(args);
        error_ = std::string(buffer) + " at offset " + std::to_string(node.offset_debug());
        return false;
    }

    std::string error_;
};

// The parser lets text trail the root element; XML does not. Only blanks,
// comments and processing instructions may follow its end tag.
bool onlyMarkupAfter(const char* data, size_t size, const char* rootName) {
    const std::string_view all(data, size);
    const std::string endTag = std::string("</") + rootName;
    // Searches backwards so that an inner element of the same name does not end the search early.
    const size_t at = all.rfind(endTag);
    if (at == std::string_view::npos) return true;  // a root written <root/>: nothing to close
    size_t i = all.find('>', at);
    if (i == std::string_view::npos) return false;
    for (++i; i < all.size();) {
        // strchr also matches its list's terminator, so a NUL byte would pass as a blank without
        // the second test.
        if (std::strchr(" \t\r\n", all[i]) && all[i] != '\0') {
            ++i;
        } else if (all.substr(i, 4) == "<!--" || all.substr(i, 2) == "<?") {
            const char* close = all.substr(i, 4) == "<!--" ? "-->" : "?>";
            const size_t closeAt = all.find(close, i);
            if (closeAt == std::string_view::npos) return false;
            i = closeAt + std::strlen(close);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PlistReader::parse(const char* data, size_t size, const std::string& sourceName, Value& root) {
    // Reset before anything can fail, so a value left from an earlier call never survives a fault.
    root = Value();
    if (!data || size == 0) {
        logError("plist %s: empty document", sourceName.c_str());
        return false;
    }
    pugi::xml_document doc;
    // load_buffer works on its own copy, leaving data unchanged for onlyMarkupAfter. Turning
    // parse_escapes off leaves references to decodeReferences, and parse_ws_pcdata_single keeps
    // blanks that are an element's only content, so <string> </string> stays one space.
    const pugi::xml_parse_result result = doc.load_buffer(
        data, size, (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single);
    if (!result) {
        logError("plist %s: bad XML (%s) at offset %td", sourceName.c_str(), result.description(),
                 result.offset);
        return false;
    }
    // pugixml refuses a document without an element, so there is always one here.
    pugi::xml_node top = doc.document_element();
    // The <plist> wrapper is optional: a document whose root is a bare <dict> or other value tag
    // is converted directly.
    pugi::xml_node valueNode = top;
    if (std::strcmp(top.name(), "plist") == 0) {
        valueNode = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!valueNode) {
            logError("plist %s: <plist> holds no value", sourceName.c_str());
            return false;
        }
        for (pugi::xml_node extra = valueNode.next_sibling(); extra; extra = extra.next_sibling()) {
            if (extra.type() == pugi::node_element) {
                logError("plist %s: <plist> holds more than one value (<%s> at offset %td)",
                         sourceName.c_str(), extra.name(), extra.offset_debug());
                return false;
            }
        }
    }
    // Uses the outermost element's name, not the value's: with a wrapper, </plist> itself
    // legitimately follows </dict>.
    if (!onlyMarkupAfter(data, size, top.name())) {
        logError("plist %s: text after </%s>", sourceName.c_str(), top.name());
        return false;
    }
    Converter converter;
    Value value;
    if (!converter.convert(valueNode, 0, value)) {
        logError("plist %s: %s", sourceName.c_str(), converter.error().c_str());
        return false;
    }
    root = std::move(value);
    return true;
}

// An empty result can mean a fault or a genuinely empty dict; only the log line tells them apart.
// Callers that must know use parse.
ValueMap PlistReader::readMap(const char* data, size_t size, const std::string& sourceName) {
    Value root;
    if (!parse(data, size, sourceName, root)) return {};
    if (root.getType() != Value::Type::Map) {
        logError("plist %s: root is %s, a dict was expected", sourceName.c_str(), typeName(root.getType()));
        return {};
    }
    return std::move(root.asValueMap());
}

// The array counterpart of readMap, with the same ambiguity between a fault and an empty list.
ValueVector PlistReader::readVector(const char* data, size_t size, const std::string& sourceName) {
    Value root;
    if (!parse(data, size, sourceName, root)) return {};
    if (root.getType() != Value::Type::Vector) {
        logError("plist %s: root is %s, an array was expected", sourceName.c_str(), typeName(root.getType()));
        return {};
    }
    return std::move(root.asValueVector());
}

}  // namespace engine
