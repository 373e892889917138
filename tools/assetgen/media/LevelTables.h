#pragma once
// The stage line-ups and the per-match pitching tables ("Stage.plist",
// "Levels.plist"): the game's difficulty curve lives here.
#include <string>

namespace assetgen {

// Writes both files into dataDir; false (with a message on stderr) when the
// tables break their own rules or a file cannot be written.
bool writeLevelTables(const std::string& dataDir);

}  // namespace assetgen
