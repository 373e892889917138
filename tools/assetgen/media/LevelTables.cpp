#include "LevelTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "PlistWriter.h"

namespace assetgen {

namespace {

constexpr int kStages = 6;
constexpr int kMatches = 5;
constexpr int kPaths = 16;
constexpr int kMarkers = 11;

// Flight times in seconds, slowest first. Trick paths never fly faster than
// fast1, so fast2 and fast3 only speed up the plain pitches.
struct SpeedTable {
    double slow, medium, fast1, fast2, fast3;
};
constexpr SpeedTable kSpeeds{1.7, 1.3, 1.0, 0.65, 0.48};

using PathWeights = std::array<int, kPaths>;
using SpeedWeights = std::array<int, 5>;  // slow, medium, fast1, fast2, fast3

// Sparse path list {path, weight} so each match reads as "what it throws".
PathWeights paths(std::initializer_list<std::pair<int, int>> list) {
    PathWeights w{};
    for (auto [path, weight] : list) w[static_cast<size_t>(path - 1)] = weight;
    return w;
}

struct Match {
    int hp;
    SpeedWeights speeds;
    PathWeights paths;
};

struct Stage {
    std::array<int, kMatches> pitchers;
    std::array<Match, kMatches> matches;
};

// Paths: 1 straight, 2 quick drop, 3/4 wide curves, 5 appears late, 6 decoys,
// 7 rises then drops, 8 hops, 9 S-curve, 10 big ball changing pace,
// 11 stutters, 12 stops, 13/14 diagonals, 15 swells and shrinks, 16 grows.
// A perfect hit takes 4 hit points, an average one 2 to 3, and any miss loses
// the match, so hp / 2.5 is roughly the run of clean hits a match asks for.
//
// Tuned with the balance report's person models (docs/balance.md): a casual
// person wins the first match nine times in ten or more and the last about
// one time in four, a skilled one at least half of every match. Each trick
// path enters alone, at a low weight (8), and grows in later matches; what
// makes the late game hard is pace (fast2 and fast3 on the curves and among
// the decoys) and the length of the match, not pitches a person cannot read.
const std::array<Stage, kStages> kStageTable{{
    // Practice: almost all slow straight balls so the tutorial match is a
    // sure win; the quick drop (2) and the growing ball (16), which are
    // slow and readable, appear before anything that bends.
    {{1, 2, 3, 4, 5},
     {{{6, {100, 0, 0, 0, 0}, paths({{1, 100}})},
       {8, {90, 10, 0, 0, 0}, paths({{1, 92}, {2, 8}})},
       {10, {80, 20, 0, 0, 0}, paths({{1, 86}, {2, 14}})},
       {12, {70, 30, 0, 0, 0}, paths({{1, 76}, {2, 16}, {16, 8}})},
       {15, {55, 40, 5, 0, 0}, paths({{1, 64}, {2, 20}, {16, 16}})}}}},
    // District qualifiers: medium pace takes over; the two wide curves come
    // one match apart, then the late-appearing ball; the first fast2 balls
    // close the stage.
    {{6, 7, 8, 9, 10},
     {{{12, {50, 45, 5, 0, 0}, paths({{1, 57}, {2, 20}, {3, 8}, {16, 15}})},
       {14, {40, 50, 10, 0, 0}, paths({{1, 52}, {2, 15}, {3, 12}, {4, 8}, {16, 13}})},
       {16, {35, 50, 10, 5, 0}, paths({{1, 45}, {2, 15}, {3, 12}, {4, 12}, {5, 8}, {16, 8}})},
       {18, {30, 45, 15, 10, 0}, paths({{1, 38}, {2, 12}, {3, 14}, {4, 14}, {5, 12}, {16, 10}})},
       {22, {20, 45, 20, 15, 0}, paths({{1, 32}, {2, 10}, {3, 16}, {4, 16}, {5, 16}, {16, 10}})}}}},
    // National tournament: fast1 becomes common. The diagonals come one
    // match apart, here where the game itself slows them by a quarter, then
    // the big pace-changing ball (10).
    {{11, 12, 13, 14, 15},
     {{{16, {20, 45, 30, 5, 0}, paths({{1, 34}, {2, 10}, {3, 15}, {4, 15}, {5, 13}, {13, 8}, {16, 5}})},
       {19,
        {15, 45, 35, 5, 0},
        paths({{1, 27}, {2, 10}, {3, 13}, {4, 13}, {5, 13}, {13, 12}, {14, 8}, {16, 4}})},
       {22,
        {10, 40, 40, 10, 0},
        paths({{1, 24}, {2, 8}, {3, 12}, {4, 12}, {5, 12}, {10, 8}, {13, 12}, {14, 12}})},
       {25,
        {10, 35, 40, 15, 0},
        paths({{1, 20}, {2, 8}, {3, 11}, {4, 11}, {5, 11}, {10, 12}, {13, 13}, {14, 14}})},
       {30,
        {5, 30, 45, 20, 0},
        paths({{1, 16}, {2, 5}, {3, 11}, {4, 11}, {5, 10}, {10, 14}, {13, 14}, {14, 14}, {16, 5}})}}}},
    // World cup: slow balls are gone and fast3 appears. Timing tricks arrive
    // one a match: the stopping ball (12), the hop (8), then the riser (7).
    {{16, 17, 18, 19, 20},
     {{{22,
        {5, 25, 45, 25, 0},
        paths({{1, 18}, {2, 5}, {3, 11}, {4, 11}, {5, 10}, {10, 12}, {12, 8}, {13, 10}, {14, 10}, {16, 5}})},
       {25,
        {5, 20, 45, 30, 0},
        paths({{1, 14}, {2, 5}, {3, 10}, {4, 10}, {5, 10}, {8, 8}, {10, 10}, {12, 13}, {13, 10}, {14, 10}})},
       {28,
        {0, 20, 40, 35, 5},
        paths({{1, 12}, {3, 10}, {4, 10}, {5, 10}, {7, 8}, {8, 12}, {10, 10}, {12, 10}, {13, 9}, {14, 9}})},
       {32,
        {0, 15, 35, 40, 10},
        paths({{1, 9}, {3, 10}, {4, 10}, {5, 9}, {7, 12}, {8, 12}, {10, 10}, {12, 10}, {13, 9}, {14, 9}})},
       {36,
        {0, 10, 30, 45, 15},
        paths({{1, 6}, {3, 11}, {4, 11}, {5, 8}, {7, 13}, {8, 13}, {10, 10}, {12, 10}, {13, 9}, {14, 9}})}}}},
    // Space league: each earlier stage's fourth pitcher returns, 21 debuts as
    // the ace. The eye-tricks arrive one a match: decoys (6), stutter (11),
    // S-curve (9), the swelling ball (15); the plain pitches are mostly fast2
    // and fast3.
    {{4, 9, 14, 19, 21},
     {{{30,
        {0, 10, 30, 40, 20},
        paths({{1, 8},
               {3, 12},
               {4, 12},
               {5, 8},
               {6, 8},
               {7, 10},
               {8, 10},
               {10, 8},
               {12, 8},
               {13, 8},
               {14, 8}})},
       {36,
        {0, 5, 30, 40, 25},
        paths({{1, 7},
               {3, 12},
               {4, 12},
               {5, 8},
               {6, 11},
               {7, 8},
               {8, 8},
               {10, 8},
               {11, 8},
               {12, 6},
               {13, 6},
               {14, 6}})},
       {37,
        {0, 5, 25, 40, 30},
        paths({{1, 6},
               {3, 12},
               {4, 12},
               {5, 6},
               {6, 12},
               {7, 7},
               {8, 7},
               {9, 8},
               {10, 6},
               {11, 8},
               {12, 6},
               {13, 5},
               {14, 5}})},
       {44,
        {0, 0, 25, 40, 35},
        paths({{1, 5},
               {3, 12},
               {4, 12},
               {5, 6},
               {6, 12},
               {7, 6},
               {8, 6},
               {9, 9},
               {10, 5},
               {11, 8},
               {12, 5},
               {13, 3},
               {14, 3},
               {15, 8}})},
       {48,
        {0, 0, 20, 40, 40},
        paths({{1, 4},
               {3, 12},
               {4, 12},
               {5, 6},
               {6, 13},
               {7, 6},
               {8, 6},
               {9, 9},
               {10, 5},
               {11, 8},
               {12, 4},
               {13, 3},
               {14, 3},
               {15, 9}})}}}},
    // God league: every stage's boss returns and 21 closes the game. All
    // sixteen paths, the curves and the decoys at the fastest paces, the
    // most hit points: the hardest stage.
    {{5, 10, 15, 20, 21},
     {{{48,
        {0, 0, 20, 40, 40},
        paths({{1, 4},
               {2, 3},
               {3, 12},
               {4, 12},
               {5, 6},
               {6, 13},
               {7, 6},
               {8, 6},
               {9, 8},
               {10, 4},
               {11, 7},
               {12, 4},
               {13, 3},
               {14, 3},
               {15, 7},
               {16, 2}})},
       {54,
        {0, 0, 15, 40, 45},
        paths({{1, 3},
               {2, 2},
               {3, 13},
               {4, 13},
               {5, 6},
               {6, 14},
               {7, 6},
               {8, 6},
               {9, 8},
               {10, 4},
               {11, 7},
               {12, 4},
               {13, 3},
               {14, 3},
               {15, 6},
               {16, 2}})},
       {62,
        {0, 0, 10, 40, 50},
        paths({{1, 2},
               {2, 2},
               {3, 14},
               {4, 14},
               {5, 6},
               {6, 15},
               {7, 5},
               {8, 5},
               {9, 8},
               {10, 4},
               {11, 7},
               {12, 4},
               {13, 3},
               {14, 3},
               {15, 6},
               {16, 2}})},
       {58,
        {0, 0, 10, 35, 55},
        paths({{1, 2},
               {2, 2},
               {3, 15},
               {4, 15},
               {5, 5},
               {6, 16},
               {7, 5},
               {8, 5},
               {9, 8},
               {10, 3},
               {11, 7},
               {12, 3},
               {13, 3},
               {14, 3},
               {15, 6},
               {16, 2}})},
       {78,
        {0, 0, 5, 35, 60},
        paths({{1, 1},
               {2, 1},
               {3, 16},
               {4, 16},
               {5, 5},
               {6, 17},
               {7, 5},
               {8, 5},
               {9, 8},
               {10, 3},
               {11, 7},
               {12, 3},
               {13, 3},
               {14, 3},
               {15, 5},
               {16, 2}})}}}},
}};

// Marker weights ride along with each level but no part of the match reads
// them; they are filled as a smooth drift from marker 1 to marker 11 across
// the game so the records stay complete and sum like the other lists.
std::array<int, kMarkers> markerWeights(int stage, int match) {
    std::array<int, kMarkers> w{};
    const int centre = std::min(kMarkers - 1, stage * 2 + (match >= 3 ? 1 : 0));
    w[static_cast<size_t>(centre)] += 70;
    w[static_cast<size_t>(centre > 0 ? centre - 1 : centre + 1)] += 15;
    w[static_cast<size_t>(centre < kMarkers - 1 ? centre + 1 : centre - 1)] += 15;
    return w;
}

template <size_t N>
int sum(const std::array<int, N>& a) {
    int s = 0;
    for (int v : a) s += v;
    return s;
}

bool validate() {
    bool ok = kSpeeds.fast1 <= kSpeeds.medium && kSpeeds.medium <= kSpeeds.slow &&
              kSpeeds.fast2 <= kSpeeds.fast1 && kSpeeds.fast3 <= kSpeeds.fast2;
    if (!ok) std::fprintf(stderr, "speed table is not ordered slowest first\n");
    for (int s = 0; s < kStages; ++s) {
        for (int m = 0; m < kMatches; ++m) {
            const Match& match = kStageTable[s].matches[m];
            if (sum(match.speeds) != 100 || sum(match.paths) != 100 || sum(markerWeights(s, m)) != 100) {
                std::fprintf(stderr, "stage %d match %d: weights do not sum to 100\n", s + 1, m + 1);
                ok = false;
            }
        }
        for (int id : kStageTable[s].pitchers) {
            // 22 is the last stage's catcher and fielders, never a line-up pitcher.
            if (id < 1 || id > 21) {
                std::fprintf(stderr, "stage %d: pitcher id %d out of 1..21\n", s + 1, id);
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace

bool writeLevelTables(const std::string& dataDir) {
    if (!validate()) return false;

    PlistValue stages{PlistValue::Array{}};
    for (int s = 0; s < kStages; ++s) {
        PlistValue stage;
        stage.set("stageId", s + 1);
        for (int m = 0; m < kMatches; ++m)
            stage.set("enemy" + std::to_string(m + 1), kStageTable[s].pitchers[m]);
        stages.push(std::move(stage));
    }

    PlistValue levels{PlistValue::Array{}};
    PlistValue speedTable;
    speedTable.set("slow", kSpeeds.slow);
    speedTable.set("medium", kSpeeds.medium);
    speedTable.set("fast1", kSpeeds.fast1);
    speedTable.set("fast2", kSpeeds.fast2);
    speedTable.set("fast3", kSpeeds.fast3);
    levels.push(std::move(speedTable));

    static const char* kSpeedKeys[] = {"slow", "medium", "fast1", "fast2", "fast3"};
    for (int s = 0; s < kStages; ++s) {
        for (int m = 0; m < kMatches; ++m) {
            const Match& match = kStageTable[s].matches[m];
            PlistValue level;
            level.set("matchId", s * kMatches + m + 1);
            level.set("hp", match.hp);
            // Sub-dictionaries are built whole before insertion: set() may move
            // the parent's storage.
            PlistValue markers, pathRate, speeds;
            const auto mw = markerWeights(s, m);
            for (int i = 0; i < kMarkers; ++i)
                markers.set("marker" + std::to_string(i + 1), mw[static_cast<size_t>(i)]);
            for (int i = 0; i < kPaths; ++i)
                pathRate.set("path" + std::to_string(i + 1), match.paths[static_cast<size_t>(i)]);
            for (int i = 0; i < 5; ++i) speeds.set(kSpeedKeys[i], match.speeds[static_cast<size_t>(i)]);
            level.set("markerIdRate", std::move(markers));
            level.set("pathRate", std::move(pathRate));
            level.set("speeds", std::move(speeds));
            levels.push(std::move(level));
        }
    }

    const std::string stagePath = dataDir + "/Stage.plist";
    const std::string levelsPath = dataDir + "/Levels.plist";
    if (!stages.writeFile(stagePath) || !levels.writeFile(levelsPath)) {
        std::fprintf(stderr, "cannot write %s or %s\n", stagePath.c_str(), levelsPath.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
