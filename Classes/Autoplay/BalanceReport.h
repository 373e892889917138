#pragma once
// Plays every match many times per player, straight in the match scene, and
// reports for a designer: win rates with their 95 % intervals, the chance to
// clear each stage under the checkpoint rules, the mean match length, which
// paths and flight times lose matches; as a table, a CSV file and an SVG
// chart with the targets drawn on it. Trials run one after another in a
// process (the game is made of singletons); several worker processes share
// the matches when asked.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Autoplay/PersonModel.h"
#include "Autoplay/PlayerModel.h"
#include "engine/base/RefPtr.h"

class EventLog;
class GameScene;
class HeadlessGame;

class BalanceReport {
public:
    // A sure hitter (preset) or a person (profile).
    struct Player {
        std::string name;
        std::optional<PlayerPreset> preset;
        std::optional<PersonProfile> person;
    };
    // The players the report measures unless told otherwise.
    static std::vector<Player> defaultPlayers();
    static Player sureHitter(const PlayerPreset& preset) { return {preset.name, preset, std::nullopt}; }
    static Player person(const PersonProfile& profile) { return {profile.name, std::nullopt, profile}; }

    struct Options {
        int trials = 200;
        uint32_t seed = 1;
        // Worker processes; 1 plays everything in this process.
        int jobs = 1;
        std::vector<Player> players = defaultPlayers();
        std::string resourcesDir;
        // A scratch folder for the workers' settings stores.
        std::string scratchDir;
        // A line per stage as its matches finish; none when null.
        std::ostream* progress = nullptr;
    };
    // A pitch by what a designer sets: its path and its flight time (ms).
    using PitchKind = std::pair<int, int>;
    struct TrialResult {
        bool won = false;
        bool finished = false;  // decided before the frame limit
        int pitches = 0;
        int frames = 0;
        std::vector<PitchKind> thrown;  // in order; a lost match lost on the last
    };
    struct Cell {
        int wins = 0;
        int played = 0;
        long long frames = 0;
        // Pitches thrown and pitches that lost the match, by kind.
        std::map<PitchKind, std::pair<int, int>> pitches;
    };

    explicit BalanceReport(Options options);

    // Plays every trial; false when a worker failed or the game did not start.
    bool run();
    // Sets the progress for one match (0..29), seeds the game and builds its
    // scene (null when it could not be built); the caller runs it.
    static engine::RefPtr<GameScene> openMatch(HeadlessGame& game, int match, uint32_t seed);
    // One match (0..29) played once in an already launched game; its pitches,
    // taps and hits go to the log when one is given.
    static TrialResult playTrial(HeadlessGame& game, int match, const Player& player, uint32_t seed,
                                 EventLog* log = nullptr);
    static TrialResult playTrial(HeadlessGame& game, int match, const PlayerPreset& preset, uint32_t seed,
                                 EventLog* log = nullptr) {
        return playTrial(game, match, sureHitter(preset), seed, log);
    }
    // The seed of one trial: fixed by the base seed, the match, the player and the trial.
    static uint32_t trialSeed(uint32_t base, int match, int player, int trial);
    // The 95 % interval of a rate from wins out of n (Wilson's), in percent.
    static std::pair<double, double> interval95(int wins, int n);

    int wins(int match, int player) const { return cells_[index(match, player)].wins; }
    int trialsPlayed(int match, int player) const { return cells_[index(match, player)].played; }
    double winRate(int match, int player) const;
    // Mean length of a match in seconds of play.
    double meanSeconds(int match, int player) const;
    // Winning the stage's five matches in one run from its first match.
    double clearInOneRun(int stage, int player) const;
    // Matches played to clear the stage, on average: back to the first match
    // after a loss, or (checkpoint saved by a video each time) to the lost one.
    double matchesToClear(int stage, int player, bool checkpointEachMatch) const;

    std::string table() const;
    std::string csv() const;
    std::string svg() const;
    // balance.csv and balance.svg in the folder (made if missing).
    bool writeFiles(const std::string& dir) const;
    // Whether the report could be written into the folder (made if missing),
    // asked before the trials spend their minutes; false with the reason.
    static bool canWriteInto(const std::string& dir, std::string& why);
    const Options& options() const { return options_; }

private:
    size_t index(int match, int player) const {
        return static_cast<size_t>(match) * options_.players.size() + static_cast<size_t>(player);
    }
    bool runCells(const std::vector<size_t>& cells, int worker, int outFd);
    bool runForked();
    static std::string encode(size_t cell, const Cell& c);
    bool decode(const std::string& text);
    void cellDone(size_t cell);
    std::string lossTable(int player) const;

    Options options_;
    std::vector<Cell> cells_;
    std::vector<bool> done_;
    std::vector<bool> stageReported_;
};
