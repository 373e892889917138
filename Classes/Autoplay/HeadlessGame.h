#pragma once
// The whole game on the headless harness for automatic play: the real
// content, a chosen settings store, silent audio, no drawing to a screen,
// and the game's random source fed from a seeded generator so runs replay.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace engine {
class Harness;
}
class AppDelegate;

class HeadlessGame {
public:
    struct Options {
        std::string resourcesDir;  // the content root (images/, data/, ...)
        std::string storePath;     // the settings store file
        std::string writableDir;   // captures and other files the game writes
        int frameWidth = 640;      // the screen, in pixels
        int frameHeight = 1136;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Harness& harness() { return *harness_; }
    // The application's launch step: content set up, the title runs.
    bool launch();
    // The sheets the loading overlay would load for a stage, loaded at once.
    void loadStageSheets(int stage);
    // Every draw of the game's random source from now on comes from this seed.
    void seedRandom(uint32_t seed);

private:
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<AppDelegate> app_;
    std::mt19937 random_;
    int sheetGroup_ = -1;
};
