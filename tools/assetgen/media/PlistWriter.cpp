/*
 * Builds property-list trees in memory and serialises them as indented XML. Callers grow a tree of
 * variants with set and push, then writeFile renders all of it through toXml and the recursive
 * write before putting it on disk in one call. Text and keys are escaped on the way out, and
 * doubles go through formatReal.
 */
#include "PlistWriter.h"

#include <cstdio>

namespace assetgen {

namespace {

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Shortest text that reads back as the same double, so 1.1 stays "1.1".
std::string formatReal(double v) {
    char buf[64];
    // 17 significant digits are enough for a finite double to survive the round trip, so the loop
    // ends with an exact form. 25.0 fails at precision 1 ("2e+01") and matches at 2 as "25".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        double back = 0;
        std::sscanf(buf, "%lf", &back);
        if (back == v) break;
    }
    std::string s = buf;
    // A whole number such as "25" becomes "25.0", so it still looks like a real; text with a point
    // or exponent is left alone.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

// Throws std::bad_variant_access unless this value holds a dictionary. A repeated key is not
// replaced: both entries are kept and written.
void PlistValue::set(const std::string& key, PlistValue value) {
    std::get<Dict>(data_).emplace_back(key, std::move(value));
}

// A value that is not yet an array, such as a default-constructed one, drops its content and
// becomes an empty array first.
void PlistValue::push(PlistValue value) {
    if (!std::holds_alternative<Array>(data_)) data_ = Array{};
    std::get<Array>(data_).push_back(std::move(value));
}

void PlistValue::write(std::string& out, int depth) const {
    const std::string pad(static_cast<size_t>(depth), '\t');
    if (const int* i = std::get_if<int>(&data_)) {
        out += pad + "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (const double* d = std::get_if<double>(&data_)) {
        out += pad + "<real>" + formatReal(*d) + "</real>\n";
    } else if (const bool* b = std::get_if<bool>(&data_)) {
        out += pad + (*b ? "<true/>\n" : "<false/>\n");
    } else if (const std::string* s = std::get_if<std::string>(&data_)) {
        out += pad + "<string>" + escape(*s) + "</string>\n";
    } else if (const Dict* dict = std::get_if<Dict>(&data_)) {
        out += pad + "<dict>\n";
        for (const auto& [key, value] : *dict) {
            out += pad + "\t<key>" + escape(key) + "</key>\n";
            value.write(out, depth + 1);
        }
        out += pad + "</dict>\n";
    } else if (const Array* array = std::get_if<Array>(&data_)) {
        out += pad + "<array>\n";
        for (const auto& value : *array) value.write(out, depth + 1);
        out += pad + "</array>\n";
    }
}

std::string PlistValue::toXml() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    write(out, 0);
    out += "</plist>\n";
    return out;
}

bool PlistValue::writeFile(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::string xml = toXml();
    const bool ok = std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    // fclose comes first in the expression so the file is closed even after a short write; it also
    // reports errors from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
