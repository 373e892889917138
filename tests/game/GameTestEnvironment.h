#pragma once
// A throw-away world for game tests: a temporary resource root and store
// file, the singletons reset around each test.
#include <filesystem>
#include <string>

class GameTestEnvironment {
public:
    GameTestEnvironment();
    ~GameTestEnvironment();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path storePath() const { return root_ / "store.sqlite"; }
    // Writes a file under the temporary resource root's data folder.
    void writeData(const std::string& name, const std::string& text) const;
    // Forgets the game singletons and reopens the store on the same file, as a relaunch does.
    void relaunch() const;

private:
    std::filesystem::path root_;
};

// Property-list text for tests: a stage table and a level table whose
// records carry their position in their values.
std::string makeStagePlist(int stages);
std::string makeLevelsPlist(int levels, const std::string& extraLevelKeys = "");
