#pragma once
// Plays every match many times per player preset, straight in the match
// scene, and reports the win rates as a table, a CSV file and an SVG chart.
// Trials run one after another in a process (the game is made of
// singletons); several worker processes share the matches when asked.
#include <cstdint>
#include <string>
#include <vector>

#include "Autoplay/PlayerModel.h"
#include "engine/base/RefPtr.h"

class EventLog;
class GameScene;
class HeadlessGame;

class BalanceReport {
public:
    struct Options {
        int trials = 200;
        uint32_t seed = 1;
        // Worker processes; 1 plays everything in this process.
        int jobs = 1;
        std::vector<PlayerPreset> presets = PlayerModel::presets();
        std::string resourcesDir;
        // A scratch folder for the workers' settings stores.
        std::string scratchDir;
    };
    struct TrialResult {
        bool won = false;
        bool finished = false;  // decided before the frame limit
        int pitches = 0;
        int frames = 0;
    };

    explicit BalanceReport(Options options);

    // Plays every trial; false when a worker failed or the game did not start.
    bool run();
    // One match (0..29) played once in an already launched game; its pitches,
    // taps and hits go to the log when one is given.
    static TrialResult playTrial(HeadlessGame& game, int match, const PlayerPreset& preset, uint32_t seed,
                                 EventLog* log = nullptr);
    // Sets the progress for one match (0..29), seeds the game and builds its
    // scene (null when it could not be built); the caller runs it.
    static engine::RefPtr<GameScene> openMatch(HeadlessGame& game, int match, uint32_t seed);
    // The seed of one trial: fixed by the base seed, the match, the preset and the trial.
    static uint32_t trialSeed(uint32_t base, int match, int preset, int trial);

    int wins(int match, int preset) const { return wins_[index(match, preset)]; }
    int trialsPlayed(int match, int preset) const { return played_[index(match, preset)]; }
    double winRate(int match, int preset) const;

    std::string table() const;
    std::string csv() const;
    std::string svg() const;
    // balance.csv and balance.svg in the folder (made if missing).
    bool writeFiles(const std::string& dir) const;
    const Options& options() const { return options_; }

private:
    size_t index(int match, int preset) const {
        return static_cast<size_t>(match) * options_.presets.size() + preset;
    }
    bool runCells(const std::vector<size_t>& cells, int worker, int outFd);
    bool runForked();

    Options options_;
    std::vector<int> wins_;
    std::vector<int> played_;
};
