#pragma once
// Reads XML property lists into Values: dict -> ValueMap, array ->
// ValueVector, string/date/data -> string (data with its whitespace removed),
// integer -> int (or double when it does not fit in 32 bits), real -> double,
// true/false -> bool.
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class PlistReader {
public:
    // Containers nested deeper than this are refused rather than recursed into.
    static constexpr int kMaxDepth = 256;

    // On any fault (bad XML, unknown tag, bad number, too deep) answers false,
    // leaves root null and logs one line naming sourceName and the fault.
    static bool parse(const char* data, size_t size, const std::string& sourceName, Value& root);

    // The root must be a dict (resp. an array); otherwise empty and one log line.
    static ValueMap readMap(const char* data, size_t size, const std::string& sourceName);
    static ValueVector readVector(const char* data, size_t size, const std::string& sourceName);
};

}  // namespace engine
