#pragma once
// A minimal XML property-list tree and writer, so generated tables are
// byte-for-byte reproducible (dictionary keys keep insertion order).
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace assetgen {

class PlistValue {
public:
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    using Array = std::vector<PlistValue>;

    PlistValue() : data_(Dict{}) {}
    PlistValue(int v) : data_(v) {}
    PlistValue(double v) : data_(v) {}
    PlistValue(bool v) : data_(v) {}
    PlistValue(const char* v) : data_(std::string(v)) {}
    PlistValue(std::string v) : data_(std::move(v)) {}
    PlistValue(Dict v) : data_(std::move(v)) {}
    PlistValue(Array v) : data_(std::move(v)) {}

    // Appends to a dictionary value.
    void set(const std::string& key, PlistValue value);
    // Appends to an array value.
    void push(PlistValue value);

    std::string toXml() const;
    bool writeFile(const std::string& path) const;

private:
    void write(std::string& out, int depth) const;
    std::variant<int, double, bool, std::string, Dict, Array> data_;
};

}  // namespace assetgen
