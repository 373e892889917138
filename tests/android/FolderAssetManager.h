#pragma once
// A stand-in asset manager over a folder, for the desktop check of the
// Android resource source.
#include <string>

struct AAssetManager;

class FolderAssetManager {
public:
    static AAssetManager* open(const std::string& folder);
    static void close(AAssetManager* manager);
};
