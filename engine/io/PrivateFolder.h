#pragma once
// A folder in a place others may write (the temporary folder) that only this
// user can reach: made with mode 0700, and refused when it is a link, not a
// folder, someone else's, or open to others, since then another user could
// have planted a store in it or could read what the game keeps there.
#include <string>

namespace engine {

class PrivateFolder {
public:
    // Makes `path` when it is absent; answers empty when it can be used,
    // else why not.
    static std::string prepare(const std::string& path);
};

}  // namespace engine
