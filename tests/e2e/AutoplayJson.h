#pragma once
// Reads the automatic play's log lines with the library that writes them. A
// malformed line reads as nothing, so a test can tell it apart.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using Json = nlohmann::json;

inline std::optional<Json> parseJsonLine(const std::string& line) {
    Json value = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}
