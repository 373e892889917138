#include "engine/io/PlistReader.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (!std::strchr(" \t\r\n", *s)) return false;
    }
    return true;
}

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
    bool convert(const pugi::xml_node& node, int depth, Value& out) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return convertDict(node, depth, out);
        if (std::strcmp(name, "array") == 0) return convertArray(node, depth, out);
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            if (!node.first_child().empty() && !onlyBlankText(node))
                return fail(node, "<%s/> must be empty", name);
            out = Value(name[0] == 't');
            return true;
        }
        std::string text;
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
    bool convertDict(const pugi::xml_node& node, int depth, Value& out) {
        if (depth >= PlistReader::kMaxDepth)
            return fail(node, "nested deeper than %d levels", PlistReader::kMaxDepth);
        ValueMap map;
        std::string key;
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
            if (std::strcmp(child.name(), "key") == 0)
                return fail(child, "key \"%s\" has no value", key.c_str());
            Value value;
            if (!convert(child, depth + 1, value)) return false;
            map[key] = std::move(value);
            haveKey = false;
        }
        if (haveKey) return fail(node, "key \"%s\" has no value", key.c_str());
        out = Value(std::move(map));
        return true;
    }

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

    bool convertInteger(const pugi::xml_node& node, Value& out) {
        std::string text;
        if (!leafText(node, text)) return false;
        text = trimmed(text);
        if (text.empty()) return fail(node, "empty <integer>");
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        if (*end != '\0') return fail(node, "bad integer \"%s\"", text.c_str());
        // Values beyond 32 bits keep their magnitude as a double rather than wrapping.
        if (errno == ERANGE || parsed > std::numeric_limits<int>::max() ||
            parsed < std::numeric_limits<int>::min()) {
            out = Value(std::strtod(text.c_str(), nullptr));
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
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (*end != '\0') return fail(node, "bad real \"%s\"", text.c_str());
        out = Value(parsed);
        return true;
    }

    // Text of a leaf element: its text and CDATA pieces joined; elements inside are a fault.
    bool leafText(const pugi::xml_node& node, std::string& text) {
        text.clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text += child.value();
            } else if (isElement(child)) {
                return fail(child, "<%s> inside <%s>", child.name(), node.name());
            }
        }
        return true;
    }

    static bool isElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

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

}  // namespace

bool PlistReader::parse(const char* data, size_t size, const std::string& sourceName, Value& root) {
    root = Value();
    if (!data || size == 0) {
        log("plist %s: empty document", sourceName.c_str());
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log("plist %s: bad XML (%s) at offset %td", sourceName.c_str(), result.description(), result.offset);
        return false;
    }
    // pugixml refuses a document without an element, so there is always one here.
    pugi::xml_node top = doc.document_element();
    pugi::xml_node valueNode = top;
    if (std::strcmp(top.name(), "plist") == 0) {
        valueNode = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!valueNode) {
            log("plist %s: <plist> holds no value", sourceName.c_str());
            return false;
        }
        for (pugi::xml_node extra = valueNode.next_sibling(); extra; extra = extra.next_sibling()) {
            if (extra.type() == pugi::node_element) {
                log("plist %s: <plist> holds more than one value (<%s> at offset %td)", sourceName.c_str(),
                    extra.name(), extra.offset_debug());
                return false;
            }
        }
    }
    Converter converter;
    Value value;
    if (!converter.convert(valueNode, 0, value)) {
        log("plist %s: %s", sourceName.c_str(), converter.error().c_str());
        return false;
    }
    root = std::move(value);
    return true;
}

ValueMap PlistReader::readMap(const char* data, size_t size, const std::string& sourceName) {
    Value root;
    if (!parse(data, size, sourceName, root)) return {};
    if (root.getType() != Value::Type::Map) {
        log("plist %s: root is %s, a dict was expected", sourceName.c_str(), typeName(root.getType()));
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector PlistReader::readVector(const char* data, size_t size, const std::string& sourceName) {
    Value root;
    if (!parse(data, size, sourceName, root)) return {};
    if (root.getType() != Value::Type::Vector) {
        log("plist %s: root is %s, an array was expected", sourceName.c_str(), typeName(root.getType()));
        return {};
    }
    return std::move(root.asValueVector());
}

}  // namespace engine
