#pragma once
// Just enough JSON reading for the automatic play's log lines: objects,
// arrays, strings, numbers, true, false, null. A malformed line parses to
// nothing, so a test can tell it apart.
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    bool has(const std::string& key) const { return fields.count(key) > 0; }
    const Json& at(const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }

    static std::optional<Json> parse(const std::string& line) {
        size_t pos = 0;
        Json value;
        if (!parseValue(line, pos, value)) return std::nullopt;
        skip(line, pos);
        if (pos != line.size()) return std::nullopt;
        return value;
    }

private:
    static void skip(const std::string& s, size_t& p) {
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
    }
    static bool literal(const std::string& s, size_t& p, const char* word) {
        const std::string w(word);
        if (s.compare(p, w.size(), w) != 0) return false;
        p += w.size();
        return true;
    }
    static bool parseString(const std::string& s, size_t& p, std::string& out) {
        if (p >= s.size() || s[p] != '"') return false;
        for (++p; p < s.size(); ++p) {
            const char c = s[p];
            if (c == '"') {
                ++p;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++p >= s.size()) return false;
            switch (s[p]) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    if (p + 4 >= s.size()) return false;
                    out += static_cast<char>(std::strtol(s.substr(p + 1, 4).c_str(), nullptr, 16));
                    p += 4;
                    break;
                default:
                    return false;
            }
        }
        return false;
    }
    static bool parseValue(const std::string& s, size_t& p, Json& out) {
        skip(s, p);
        if (p >= s.size()) return false;
        const char c = s[p];
        if (c == '{') {
            out.kind = Kind::Object;
            ++p;
            skip(s, p);
            if (p < s.size() && s[p] == '}') return ++p, true;
            for (;;) {
                skip(s, p);
                std::string key;
                if (!parseString(s, p, key)) return false;
                skip(s, p);
                if (p >= s.size() || s[p] != ':') return false;
                ++p;
                Json value;
                if (!parseValue(s, p, value)) return false;
                out.fields[key] = std::move(value);
                skip(s, p);
                if (p < s.size() && s[p] == ',') {
                    ++p;
                    continue;
                }
                if (p < s.size() && s[p] == '}') return ++p, true;
                return false;
            }
        }
        if (c == '[') {
            out.kind = Kind::Array;
            ++p;
            skip(s, p);
            if (p < s.size() && s[p] == ']') return ++p, true;
            for (;;) {
                Json value;
                if (!parseValue(s, p, value)) return false;
                out.items.push_back(std::move(value));
                skip(s, p);
                if (p < s.size() && s[p] == ',') {
                    ++p;
                    continue;
                }
                if (p < s.size() && s[p] == ']') return ++p, true;
                return false;
            }
        }
        if (c == '"') {
            out.kind = Kind::String;
            return parseString(s, p, out.text);
        }
        if (literal(s, p, "true")) return out.kind = Kind::Bool, out.boolean = true, true;
        if (literal(s, p, "false")) return out.kind = Kind::Bool, out.boolean = false, true;
        if (literal(s, p, "null")) return out.kind = Kind::Null, true;
        const char* begin = s.c_str() + p;
        char* end = nullptr;
        out.number = std::strtod(begin, &end);
        if (end == begin) return false;
        out.kind = Kind::Number;
        p += static_cast<size_t>(end - begin);
        return true;
    }
};
