#pragma once
// Every key the game keeps in the settings store, in one place.
// Prefixed names go through PrivateUserDefault ("Strovelle_" + name);
// plain keys are used on the store as written.

namespace GameKeys {

// --- prefixed (PrivateUserDefault) ---------------------------------------
inline constexpr const char* kPlayCount = "playCount";                        // int, 0
inline constexpr const char* kLastViewDateMoreApps = "LastViewDateMoreApps";  // int, 0
inline constexpr const char* kNormalBestScoreFormat = "BestScore_Point_%d";   // 64-bit as int, 0
inline constexpr const char* kPremiumBestScoreFormat = "BestScore_Premium_Point_%d";
inline constexpr const char* kNumberPower = "NumberPower";                  // int, 0
inline constexpr const char* kNumberSlow = "NumberSlow";                    // int, 0
inline constexpr const char* kNumberGem = "NumberGem";                      // int, 0
inline constexpr const char* kSound = "Sound";                              // bool, true
inline constexpr const char* kCurrentScore = "CurrentScore";                // 64-bit as int, 0
inline constexpr const char* kCurrentStageNumber = "CurrentStageNumber";    // int, 0
inline constexpr const char* kUnlockedStageNumber = "UnlockedStageNumber";  // int, 0
inline constexpr const char* kSelectionSceneMode = "SelectionSceneMode";    // int, 0
inline constexpr const char* kLatencyOffset = "LatencyOffsetMs";            // int, LatencyOffset::kDefaultMs
// The player's records (PlayRecords): the longest hit of each stage in metres, and totals.
inline constexpr const char* kBestDistanceFormat = "BestDistance_%d";  // + stage index, int, 0
inline constexpr const char* kTotalHits = "TotalHits";                 // int, 0
inline constexpr const char* kTotalPerfects = "TotalPerfects";         // int, 0
inline constexpr const char* kMatchesWon = "MatchesWon";               // int, 0

// --- plain -----------------------------------------------------------------
inline constexpr const char* kTotalTimer = "key_total_timer";              // float, 0.0
inline constexpr const char* kTimeOff = "key_time_off";                    // int, 0
inline constexpr const char* kStageUnlock = "key_stage_unlock";            // int, 0
inline constexpr const char* kIsWinGame = "key_is_wingame";                // bool, false
inline constexpr const char* kIndexSavedStage = "key_index_saved_stage_";  // + stage, int, 0
inline constexpr const char* kTempSavedStage = "key_temp_saved_stage_";    // + stage, int, 0
inline constexpr const char* kIsTutDiamond = "key_is_tut_diamond";         // bool, false
inline constexpr const char* kIsFirstTut = "is_first_tut";                 // bool, written only
inline constexpr const char* kIsFirstGet = "key_is_first_get";             // bool, true
inline constexpr const char* kIsFirstSave = "is_first_save";               // bool, true
inline constexpr const char* kIsItemTut = "is_item_tut";                   // bool, true
inline constexpr const char* kSoundState = "sound_state";                  // bool, false (true = effects off)
inline constexpr const char* kMusicState = "music_state";                  // bool, false (true = music off)
inline constexpr const char* kVibrateState = "vibrate_state";  // bool, false (true = vibration off)

}  // namespace GameKeys
