#pragma once
// The files SQLite keeps beside the store ("-journal", "-wal", "-shm"). It
// applies whatever lies there, even a file another database wrote (a backup
// restored over the store, a copied folder), so before the store opens each
// one is judged on a copy and one that is not the store's own is moved to a
// name SQLite never opens, byte for byte as it was.
#include <string>
#include <vector>

namespace engine {

class StoreSideFiles {
public:
    struct Verdict {
        // One line for the log per foreign file found.
        std::vector<std::string> lines;
        // A foreign file could not be moved: opening the store would apply it.
        bool foreignLeft = false;
    };
    // Moves foreign side files away.
    static Verdict setForeignAside(const std::string& storePath);
    // Moves the store and every side file to path + tag + time (made unique),
    // answering the store's new name, or empty when it could not be moved.
    static std::string moveAside(const std::string& storePath, const char* tag);
    // The first free name of the form path + tag + time[-n].
    static std::string freeName(const std::string& path, const char* tag);
};

}  // namespace engine
