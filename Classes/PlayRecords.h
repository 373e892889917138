#pragma once
// The player's records, kept in the settings store across launches: the
// longest hit of each stage and the totals of hits, perfect hits and matches
// won. A stored value out of range (a hand-edited or damaged store) reads as
// the nearest value in range, and is written back so when next recorded.
class PlayRecords {
public:
    PlayRecords() = delete;

    // Far beyond the longest hit the game can make; the board shows four digits.
    static constexpr int kMaxDistance = 9999;
    // Shown in full on the board.
    static constexpr int kMaxTotal = 9999999;

    // 0 for a stage without a hit, or a stage index out of range.
    static int getBestDistance(int stage);
    // Keeps the longer of the stored best and this hit; answers whether it is a new best.
    static bool recordDistance(int stage, int metres);

    static int getTotalHits();
    static int getTotalPerfects();
    static int getMatchesWon();
    // A hit that connected, perfect or not.
    static void addHit(bool perfect);
    static void addMatchWon();
};
