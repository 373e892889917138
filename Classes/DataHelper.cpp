/*
 * Holds the stage and level tables read from two plist files, together with the player's progress,
 * which lives partly in memory and partly in UserDefault. On first use the stored values are
 * repaired, then loaded, and then both tables are parsed. A table is taken whole or refused whole,
 * so isDataValid can judge by size. During play nextMatch and loseMatch move the progress: the
 * temp-saved value follows the match reached, while the index-saved value is the checkpoint a loss
 * returns to. Stage and match indexes count from 0.
 */
#include "DataHelper.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>

#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/UserDefault.h"

using engine::UserDefault;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {
DataHelper* instance = nullptr;

const char* const kStageFile = "Stage.plist";
const char* const kLevelsFile = "Levels.plist";
// This order is the index shared by the speed values and the speed weights: position i must mean
// the same speed in both.
const char* const kSpeedNames[LevelModel::kSpeedCount] = {"slow", "medium", "fast1", "fast2", "fast3"};

// An absent scalar reads as 0, as the data files expect.
int intOf(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

float floatOf(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0.0f : it->second.asFloat();
}

// Draw weights are whole numbers from 0 whose sum fits an int: the match adds
// them up against its draw. False with the reason when one is not.
bool readWeights(const ValueMap& map, const std::vector<std::string>& keys, std::vector<int>& out,
                 std::string& why) {
    out.clear();
    long long sum = 0;
    for (const std::string& key : keys) {
        auto it = map.find(key);
        // Read wide: asInt would clamp a number past an int to one that looks sound.
        const double weight = it == map.end() ? 0.0 : it->second.asDouble();
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(weight >= 0.0 && weight <= std::numeric_limits<int>::max())) {
            // Not snprintf: the line is made before the log's locale-free formatting.
            why = key + " is " + engine::numbers::formatDouble(weight, 6) + ", not a weight from 0 to " +
                  std::to_string(std::numeric_limits<int>::max());
            return false;
        }
        out.push_back(static_cast<int>(weight));
        sum += out.back();
    }
    // Weights that pass one by one can still fail together: two of 2147483647 do. The wide sum
    // makes that visible instead of wrapping round.
    if (sum > std::numeric_limits<int>::max()) {
        why = "the weights add up to " + std::to_string(sum) + ", more than an int holds";
        return false;
    }
    return true;
}

// Numbering starts at 1: the stem "path" with a count of 3 gives path1, path2 and path3.
std::vector<std::string> numberedKeys(const char* stem, int count) {
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i) keys.push_back(stem + std::to_string(i));
    return keys;
}

// Null when the key is absent or holds something other than a dictionary. The result points into
// the given map and is valid only as long as that map is.
const ValueMap* subDictionary(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != Value::Type::Map) return nullptr;
    return &it->second.asValueMap();
}

// False (with its log line) when the file is missing; a malformed file is
// logged by the reader and reads as an empty array.
bool readRootArray(const char* file, const char* table, ValueVector& out) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::logError("%s: data file not found; %s refused", file, table);
        return false;
    }
    // Parsed here rather than through getValueVectorFromFile, so that a file
    // the reader refused (and named) is not reported again as an empty table.
    const std::string bytes = files->getStringFromFile(path);
    Value root;
    if (!engine::PlistReader::parse(bytes.data(), bytes.size(), file, root)) return false;
    if (root.getType() != Value::Type::Vector) {
        engine::logError("%s: root is not an array; %s refused", file, table);
        return false;
    }
    out = std::move(root.asValueVector());
    return true;
}

UserDefault* store() { return UserDefault::getInstance(); }
}  // namespace

// The object is kept even if a table was refused, so success here does not mean the data is
// usable; isDataValid tells that.
DataHelper* DataHelper::getInstance() {
    if (!instance) {
        instance = new DataHelper();
        instance->parsingDataToStageModel();
        instance->parsingDataToLevelModel();
    }
    return instance;
}

// The next getInstance builds a new object and reads the store and both files again. Pointers from
// before are dead.
void DataHelper::destroyInstance() {
    delete instance;
    instance = nullptr;
}

DataHelper::DataHelper() {
    // Has to run first, because the unlocked stage and the timer are read below without a range
    // check of their own.
    sanitizeStoredProgress();
    stageUnlocked_ = store()->getIntegerForKey(GameKeys::kStageUnlock, 0);
    // Memory starts at the checkpoint; restoreProgressForStage can later raise it to the match
    // actually reached.
    for (int stage = 0; stage < kStageCount; ++stage) matchStage_[stage] = getIndexSavedByStage(stage);
    totalTimer_ = store()->getFloatForKey(GameKeys::kTotalTimer, 0.0f);
}

// A missing key reads as low, which is in range, so it is neither logged nor written. A stored 9
// for the range 0 to 4 is replaced by 4 in the store, and 4 is returned.
int DataHelper::storedIntInRange(const std::string& key, int low, int high) {
    const int stored = store()->getIntegerForKey(key, low);
    const int sound = std::clamp(stored, low, high);
    if (sound != stored) {
        engine::logWarning("DataHelper: stored %s was %d, out of %d..%d; %d kept", key.c_str(), stored, low,
                           high, sound);
        store()->setIntegerForKey(key, sound);
    }
    return sound;
}

// A damaged or edited store must not lock stages, break a stage or overflow a sum.
void DataHelper::sanitizeStoredProgress() {
    storedIntInRange(GameKeys::kStageUnlock, 0, kStageCount - 1);
    for (int stage = 0; stage < kStageCount; ++stage) {
        // A checkpoint is a match still to be played, so its highest value is one less than that
        // of the reached match below.
        storedIntInRange(stageKey(GameKeys::kIndexSavedStage, stage), 0, kMatchesPerStage - 1);
        // 5 is kept: it marks a cleared stage.
        storedIntInRange(stageKey(GameKeys::kTempSavedStage, stage), 0, kMatchesPerStage);
    }
    for (const char* name : {GameKeys::kNumberGem, GameKeys::kNumberPower, GameKeys::kNumberSlow})
        storedIntInRange(PrivateUserDefault::getKeyName(name), 0, PrivateUserDefault::kMaxGems);
    const float timer = store()->getFloatForKey(GameKeys::kTotalTimer, 0.0f);
    // The negated test catches NaN too. A bad timer becomes 0 rather than the nearest limit.
    if (!(timer >= 0.0f && timer <= 1.0e7f)) {
        engine::logWarning("DataHelper: stored %s was %f; 0 kept", GameKeys::kTotalTimer, timer);
        store()->setFloatForKey(GameKeys::kTotalTimer, 0.0f);
    }
}

void DataHelper::parsingDataToStageModel() {
    ValueVector root;
    if (!readRootArray(kStageFile, "stage table", root)) return;
    std::vector<StageModel> stages;
    for (size_t i = 0; i < root.size(); ++i) {
        if (root[i].getType() != Value::Type::Map) {
            engine::logError("%s: element %zu is not a dictionary; stage table refused", kStageFile, i);
            return;
        }
        const ValueMap& map = root[i].asValueMap();
        stages.emplace_back(intOf(map, "stageId"), intOf(map, "enemy1"), intOf(map, "enemy2"),
                            intOf(map, "enemy3"), intOf(map, "enemy4"), intOf(map, "enemy5"));
    }
    // Too few stages refuse the table; extra ones are accepted and kept.
    if (stages.size() < static_cast<size_t>(kStageCount)) {
        engine::logError("%s: %zu stages, %d needed; stage table refused", kStageFile, stages.size(),
                         kStageCount);
        return;
    }
    // Reached only when every element was sound, so a refusal leaves the member as it was. The
    // rows are appended, which is why the parser is run once per object.
    stageModels_.insert(stageModels_.end(), stages.begin(), stages.end());
}

void DataHelper::parsingDataToLevelModel() {
    ValueVector root;
    if (!readRootArray(kLevelsFile, "level table", root)) return;
    // Element 0 is the speed table, so the file needs one element more than there are levels.
    if (root.size() < static_cast<size_t>(kLevelCount) + 1) {
        engine::logError("%s: %zu elements, %d needed; level table refused", kLevelsFile, root.size(),
                         kLevelCount + 1);
        return;
    }
    if (root[0].getType() != Value::Type::Map) {
        engine::logError("%s: element 0 (speed table) is not a dictionary; level table refused", kLevelsFile);
        return;
    }
    std::vector<float> speeds;
    for (const char* name : kSpeedNames) speeds.push_back(floatOf(root[0].asValueMap(), name));

    std::vector<LevelModel> levels;
    // Starting at 1 skips the speed table: the level at position 0 comes from element 1.
    for (size_t k = 1; k < root.size(); ++k) {
        if (root[k].getType() != Value::Type::Map) {
            engine::logError("%s: element %zu is not a dictionary; level table refused", kLevelsFile, k);
            return;
        }
        const ValueMap& map = root[k].asValueMap();
        const ValueMap* markers = subDictionary(map, "markerIdRate");
        const ValueMap* paths = subDictionary(map, "pathRate");
        const ValueMap* speedRates = subDictionary(map, "speeds");
        // These three dictionaries are required, whereas an absent matchId or hp simply reads as
        // 0.
        if (!markers || !paths || !speedRates) {
            engine::logError("%s: element %zu lacks markerIdRate, pathRate or speeds; level table refused",
                             kLevelsFile, k);
            return;
        }
        std::vector<int> markerWeights, pathWeights, speedWeights;
        // Ties each dictionary to the keys to read and the vector to fill, so one loop checks all
        // three. The order of the keys becomes the order of the weights.
        const struct {
            const char* name;
            const ValueMap* map;
            std::vector<std::string> keys;
            std::vector<int>* out;
        } groups[] = {
            {"markerIdRate", markers, numberedKeys("marker", LevelModel::kMarkerCount), &markerWeights},
            {"pathRate", paths, numberedKeys("path", LevelModel::kPathCount), &pathWeights},
            {"speeds", speedRates, std::vector<std::string>(std::begin(kSpeedNames), std::end(kSpeedNames)),
             &speedWeights},
        };
        for (const auto& group : groups) {
            std::string why;
            if (!readWeights(*group.map, group.keys, *group.out, why)) {
                engine::logError("%s: element %zu %s: %s; level table refused", kLevelsFile, k, group.name,
                                 why.c_str());
                return;
            }
        }
        // The vectors are moved out, which is fine only after the loop above has finished with its
        // pointers to them.
        levels.emplace_back(intOf(map, "matchId"), intOf(map, "hp"), std::move(markerWeights),
                            std::move(pathWeights), std::move(speedWeights));
    }
    // Both members are filled together at the end, so speeds cannot be present for a refused level
    // table.
    speeds_.insert(speeds_.end(), speeds.begin(), speeds.end());
    levelModels_.insert(levelModels_.end(), levels.begin(), levels.end());
}

// Extra stages and levels are allowed, but the speed count must match exactly. Speeds appended
// twice would therefore fail here.
bool DataHelper::isDataValid() const {
    return stageModels_.size() >= static_cast<size_t>(kStageCount) &&
           levelModels_.size() >= static_cast<size_t>(kLevelCount) &&
           speeds_.size() == static_cast<size_t>(LevelModel::kSpeedCount);
}

// An index outside the table gives a default record and a warning instead of a bad access.
StageModel DataHelper::getStageModelAt(int stage) const {
    if (stage < 0 || static_cast<size_t>(stage) >= stageModels_.size()) {
        engine::logWarning("DataHelper: no stage record %d (table holds %zu)", stage, stageModels_.size());
        return StageModel();
    }
    return stageModels_[stage];
}

// The position is the place in the table, not the record's matchId.
LevelModel DataHelper::getLevelModelAt(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= levelModels_.size()) {
        engine::logWarning("DataHelper: no level record %d (table holds %zu)", position, levelModels_.size());
        return LevelModel();
    }
    return levelModels_[position];
}

// Out of range gives 0 without a log line, unlike the two record getters.
float DataHelper::getSpeedAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= speeds_.size()) return 0.0f;
    return speeds_[index];
}

// Joins stem and stage index, so a stem "x" with stage 3 gives "x3". Saved progress is found under
// these names; another format would leave it behind.
std::string DataHelper::stageKey(const char* stem, int stage) {
    char key[64];
    snprintf(key, sizeof key, "%s%d", stem, stage);
    return key;
}

// For a bad stage index the getter gives 0 and the two changing methods below do nothing. All
// three work on memory and leave the store alone.
int DataHelper::getMatchByStage(int stage) const { return isStageIndex(stage) ? matchStage_[stage] : 0; }

void DataHelper::setMatchByStage(int value, int stage) {
    if (isStageIndex(stage)) matchStage_[stage] = value;
}

// Sets no upper limit: nextMatch relies on the index reaching kMatchesPerStage to notice a cleared
// stage.
void DataHelper::addMatchByStage(int delta, int stage) {
    if (isStageIndex(stage)) matchStage_[stage] += delta;
}

int DataHelper::getIndexSavedByStage(int stage) const {
    const int saved = store()->getIntegerForKey(stageKey(GameKeys::kIndexSavedStage, stage), 0);
    return std::clamp(saved, 0, kMatchesPerStage - 1);
}

void DataHelper::saveIndexSavedByStage(int value, int stage) {
    store()->setIntegerForKey(stageKey(GameKeys::kIndexSavedStage, stage), value);
}

// Allows one value more than the checkpoint getter, since kMatchesPerStage here means the stage is
// cleared.
int DataHelper::getTempSavedByStage(int stage) const {
    const int reached = store()->getIntegerForKey(stageKey(GameKeys::kTempSavedStage, stage), 0);
    return std::clamp(reached, 0, kMatchesPerStage);
}

void DataHelper::saveTempSavedByStage(int value, int stage) {
    store()->setIntegerForKey(stageKey(GameKeys::kTempSavedStage, stage), value);
}

int DataHelper::getEnemyIdBy(int stage, int match) const {
    return getStageModelAt(stage).getEnemyOfMatch(match);
}

void DataHelper::restoreProgressForStage(int stage) {
    if (!isStageIndex(stage)) return;
    const int reached = getTempSavedByStage(stage);
    if (reached > kMatchesPerStage - 1) return;  // cleared: keep the in-memory index (0 after the clear)
    // Progress is only raised: with 1 in memory, a stored 3 gives 3 and a stored 0 changes
    // nothing.
    if (reached > getMatchByStage(stage)) setMatchByStage(reached, stage);
}

// Advances after a won match. With five matches, going from index 3 to 4 just saves the 4 and
// allows the move on. Going from 4 to 5 clears the stage: the next one is selected, the cut-in is
// requested and the match indexes start over.
void DataHelper::nextMatch() {
    const int s = stageSelected_;
    addMatchByStage(1, s);
    const int m = getMatchByStage(s);
    // Saved before the index is reset below, so the store keeps the value that marks a cleared
    // stage.
    saveTempSavedByStage(m, s);
    isCutIn_ = false;
    isMove_ = true;
    if (m > kMatchesPerStage - 1) {
        addMatchByStage(-1, s);
        stageSelected_ = s + 1;
        // Counts from 1 and is not pulled back after the last stage, unlike stageSelected_.
        stageClearedNumber_ = s + 1;
        isCutIn_ = true;
        isMove_ = false;
        // Clearing one stage resets the stored checkpoints of all stages, not just its own.
        for (int i = 0; i < kStageCount; ++i) saveIndexSavedByStage(0, i);
        setMatchByStage(0, s);
        if (stageSelected_ > kStageCount - 1) {
            // Past the last stage there is no record to select, so the selection returns to the
            // last one before the enemy lookup below.
            stageSelected_ = kStageCount - 1;
            for (int& match : matchStage_) match = 0;
            store()->setBoolForKey(GameKeys::kIsWinGame, true);
        }
        // Unlocks at most one stage per clear. With 2 unlocked, selecting 3 raises it to 3; with 4
        // unlocked, replaying stage 1 selects 2 and changes nothing.
        if (stageUnlocked_ < stageSelected_) {
            ++stageUnlocked_;
            store()->setIntegerForKey(GameKeys::kStageUnlock, stageUnlocked_);
        }
    }
    // Must come last, as it depends on the final stage and match chosen above.
    enemyId_ = getEnemyIdBy(stageSelected_, getMatchByStage(stageSelected_));
}

// Returns both memory and the stored reached match to the checkpoint: with a checkpoint of 2, a
// loss at 4 sets both to 2. If the stored value stayed at 4, restoreProgressForStage would lift
// the match back up.
void DataHelper::loseMatch() {
    const int s = stageSelected_;
    const int checkpoint = getIndexSavedByStage(s);
    setMatchByStage(checkpoint, s);
    saveTempSavedByStage(checkpoint, s);
}
