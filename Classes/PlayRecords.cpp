/*
 * Reads and raises the player's counters and best distances in PrivateUserDefault, with no copy of
 * its own, so a value is current at each call. Reads go through readClamped, and addOne and
 * recordDistance build on those reads, so what they write is in range too.
 */
#include "PlayRecords.h"

#include <algorithm>
#include <cstdint>

#include "DataHelper.h"
#include "GameKeys.h"
#include "PrivateUserDefault.h"

namespace {
bool isStage(int stage) { return stage >= 0 && stage < DataHelper::kStageCount; }

int readClamped(const std::string& key, int most) {
    return std::clamp(PrivateUserDefault::getValue(key, 0), 0, most);
}

// Counts from the clamped value: a stored -5 reads as 0 and becomes 1, while a total at kMaxTotal
// stays there.
void addOne(const char* name) {
    const std::string key = PrivateUserDefault::getKeyName(name);
    const int64_t next = static_cast<int64_t>(readClamped(key, PlayRecords::kMaxTotal)) + 1;
    PrivateUserDefault::setValue(key, static_cast<int>(std::min<int64_t>(next, PlayRecords::kMaxTotal)));
}
}  // namespace

int PlayRecords::getBestDistance(int stage) {
    if (!isStage(stage)) return 0;
    return readClamped(PrivateUserDefault::getKeyName(GameKeys::kBestDistanceFormat, stage), kMaxDistance);
}

// Compares after capping, so a hit of 12000 is kept as 9999 and a second one is no new best; an
// equal hit answers false too.
bool PlayRecords::recordDistance(int stage, int metres) {
    if (!isStage(stage) || metres <= 0) return false;
    const int best = getBestDistance(stage);
    const int hit = std::min(metres, kMaxDistance);
    if (hit <= best) return false;
    PrivateUserDefault::setValue(PrivateUserDefault::getKeyName(GameKeys::kBestDistanceFormat, stage), hit);
    return true;
}

int PlayRecords::getTotalHits() {
    return readClamped(PrivateUserDefault::getKeyName(GameKeys::kTotalHits), kMaxTotal);
}

int PlayRecords::getTotalPerfects() {
    return readClamped(PrivateUserDefault::getKeyName(GameKeys::kTotalPerfects), kMaxTotal);
}

int PlayRecords::getMatchesWon() {
    return readClamped(PrivateUserDefault::getKeyName(GameKeys::kMatchesWon), kMaxTotal);
}

void PlayRecords::addHit(bool perfect) {
    // Both totals of one hit go in one commit.
    PrivateUserDefault::commitTogether([perfect] {
        addOne(GameKeys::kTotalHits);
        if (perfect) addOne(GameKeys::kTotalPerfects);
    });
}

void PlayRecords::addMatchWon() { addOne(GameKeys::kMatchesWon); }
