#pragma once
// A fresh data folder of its own for a run that is not a player's session
// (automatic play, balance trials, screenshots), so it never reads or
// changes the player's progress. Removed with the object.
#include <string>

namespace desktop {

class ScratchDataDir {
public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace desktop
