/*
 * Reads and writes the game's settings in the engine's store, with the C++ type of the argument
 * choosing the stored type. The named getters and setters build a prefixed key with getKeyName and
 * pass it to a getValue or setValue overload, which expects the finished key. Each write ends in
 * flushUnlessTogether, which looks at the shared depth counter. commitTogether raises that counter
 * around a group of writes and flushes once at the end.
 */
#include "PrivateUserDefault.h"

#include <algorithm>
#include <cstdio>

#include "GameKeys.h"
#include "engine/io/UserDefault.h"

using engine::UserDefault;

namespace {
// Part of each saved key: changing it would make existing saves read as their defaults.
const char* const kPrefix = "Strovelle_";

UserDefault* store() { return UserDefault::getInstance(); }

// Inside commitTogether the flush waits for the last write.
int togetherDepth = 0;
// A depth rather than a flag, so that the end of a nested commitTogether does not flush the outer
// group early.
void flushUnlessTogether() {
    if (togetherDepth == 0) store()->flush();
}

// Text keeps its bytes up to the first NUL, as the store does.
std::string upToNul(const std::string& text) { return text.substr(0, text.find('\0')); }
}  // namespace

std::string PrivateUserDefault::getKeyName(const std::string& name) { return kPrefix + name; }

// The format must take exactly one int: "rank_%d" with 3 gives "Strovelle_rank_3". Text beyond 255
// characters is cut off before the prefix is added.
std::string PrivateUserDefault::getKeyName(const char* format, int number) {
    char buffer[256];
    snprintf(buffer, sizeof buffer, format, number);
    return getKeyName(std::string(buffer));
}

std::string PrivateUserDefault::getValue(const std::string& key, const std::string& defaultText) {
    return store()->getStringForKey(key, defaultText);
}

// Needed for string literals: without this overload a const char* would convert to bool before it
// converted to std::string. Null counts as empty text.
std::string PrivateUserDefault::getValue(const std::string& key, const char* defaultText) {
    return getValue(key, std::string(defaultText ? defaultText : ""));
}

bool PrivateUserDefault::getValue(const std::string& key, bool defaultBool) {
    return store()->getBoolForKey(key, defaultBool);
}

// Because the store holds 32 bits, nothing above 2147483647 can come back, whatever the return
// type suggests.
int64_t PrivateUserDefault::getValue(const std::string& key, int64_t defaultValue) {
    return static_cast<int64_t>(store()->getIntegerForKey(key, static_cast<int32_t>(defaultValue)));
}

int PrivateUserDefault::getValue(const std::string& key, int defaultInt) {
    return store()->getIntegerForKey(key, defaultInt);
}

float PrivateUserDefault::getValue(const std::string& key, float defaultFloat) {
    return store()->getFloatForKey(key, defaultFloat);
}

// Text of "ab", a NUL and "cd" is stored as "ab".
void PrivateUserDefault::setValue(const std::string& key, const std::string& text) {
    store()->setStringForKey(key, upToNul(text));
    flushUnlessTogether();
}

// Keeps literals away from the bool overload, as in getValue; null is stored as empty text.
void PrivateUserDefault::setValue(const std::string& key, const char* text) {
    setValue(key, std::string(text ? text : ""));
}

void PrivateUserDefault::setValue(const std::string& key, bool value) {
    store()->setBoolForKey(key, value);
    flushUnlessTogether();
}

// The cast to int selects the overload below, which stores and flushes. Passing the 64-bit value
// on unchanged would call this function again without end.
void PrivateUserDefault::setValue(const std::string& key, int64_t value) {
    // Low 32 bits, reinterpreted as signed: 2^32 + 1 becomes 1, 2^31 becomes INT32_MIN.
    setValue(key,
             static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)))));
}

void PrivateUserDefault::setValue(const std::string& key, int value) {
    store()->setIntegerForKey(key, value);
    flushUnlessTogether();
}

void PrivateUserDefault::setValue(const std::string& key, float value) {
    store()->setFloatForKey(key, value);
    flushUnlessTogether();
}

int PrivateUserDefault::getPlayCount() { return getValue(getKeyName(GameKeys::kPlayCount), 0); }
void PrivateUserDefault::setPlayCount(int value) { setValue(getKeyName(GameKeys::kPlayCount), value); }
int PrivateUserDefault::getLastViewDateMoreApps() {
    return getValue(getKeyName(GameKeys::kLastViewDateMoreApps), 0);
}
void PrivateUserDefault::setLastViewDateMoreApps(int value) {
    setValue(getKeyName(GameKeys::kLastViewDateMoreApps), value);
}
// Sound is on until a choice has been stored.
bool PrivateUserDefault::getSound() { return getValue(getKeyName(GameKeys::kSound), true); }
void PrivateUserDefault::setSound(bool value) { setValue(getKeyName(GameKeys::kSound), value); }
// The typed zero selects the 64-bit overload; a plain 0 would select the int one.
int64_t PrivateUserDefault::getCurrentScore() {
    return getValue(getKeyName(GameKeys::kCurrentScore), int64_t{0});
}
void PrivateUserDefault::setCurrentScore(int64_t value) {
    setValue(getKeyName(GameKeys::kCurrentScore), value);
}
// The rank becomes part of the key, so every rank has its own entry. It is not range-checked; a
// rank never written reads as 0.
int64_t PrivateUserDefault::getNormalBestScore(int rank) {
    return getValue(getKeyName(GameKeys::kNormalBestScoreFormat, rank), int64_t{0});
}
void PrivateUserDefault::setNormalBestScore(int rank, int64_t score) {
    setValue(getKeyName(GameKeys::kNormalBestScoreFormat, rank), score);
}
int64_t PrivateUserDefault::getPremiumBestScore(int rank) {
    return getValue(getKeyName(GameKeys::kPremiumBestScoreFormat, rank), int64_t{0});
}
void PrivateUserDefault::setPremiumBestScore(int rank, int64_t score) {
    setValue(getKeyName(GameKeys::kPremiumBestScoreFormat, rank), score);
}
int PrivateUserDefault::getCurrentStage() { return getValue(getKeyName(GameKeys::kCurrentStageNumber), 0); }
void PrivateUserDefault::setCurrentStage(int value) {
    setValue(getKeyName(GameKeys::kCurrentStageNumber), value);
}
int PrivateUserDefault::getUnlockedStage() { return getValue(getKeyName(GameKeys::kUnlockedStageNumber), 0); }
void PrivateUserDefault::setUnlockedStage(int value) {
    setValue(getKeyName(GameKeys::kUnlockedStageNumber), value);
}
int PrivateUserDefault::getSelectionMode() { return getValue(getKeyName(GameKeys::kSelectionSceneMode), 0); }
void PrivateUserDefault::setSelectionMode(int value) {
    setValue(getKeyName(GameKeys::kSelectionSceneMode), value);
}
int PrivateUserDefault::getNumberPower() { return getValue(getKeyName(GameKeys::kNumberPower), 0); }
void PrivateUserDefault::setNumberPower(int value) { setValue(getKeyName(GameKeys::kNumberPower), value); }
int PrivateUserDefault::getNumberSlow() { return getValue(getKeyName(GameKeys::kNumberSlow), 0); }
void PrivateUserDefault::setNumberSlow(int value) { setValue(getKeyName(GameKeys::kNumberSlow), value); }
// Clamped on reading as well as on writing, so a stored -5 reads as 0 and callers can rely on 0 to
// kMaxGems.
int PrivateUserDefault::getNumberGem() {
    return std::clamp(getValue(getKeyName(GameKeys::kNumberGem), 0), 0, kMaxGems);
}
void PrivateUserDefault::setNumberGem(int value) {
    setValue(getKeyName(GameKeys::kNumberGem), std::clamp(value, 0, kMaxGems));
}

// A negative delta spends gems. Taking 8 from 5 leaves 0 and reports nothing, so the caller has to
// check the balance first.
void PrivateUserDefault::addGems(int delta) {
    // In 64 bits: the stored count may sit at the cap and delta is any int.
    const int64_t sum = static_cast<int64_t>(getNumberGem()) + delta;
    // At the cap, the largest int delta gives 3147483646, too big for an int; the clamp must
    // therefore come before the cast.
    setNumberGem(static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxGems)));
}

// Runs `writes` immediately. In a nested call the inner end brings the depth from 2 to 1 and skips
// the flush; the outer end reaches 0 and flushes everything once. Reads inside `writes` go to the
// same store as the writes.
void PrivateUserDefault::commitTogether(const std::function<void()>& writes) {
    ++togetherDepth;
    writes();
    --togetherDepth;
    flushUnlessTogether();
}
