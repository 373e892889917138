#pragma once
// Typed front of the settings store for the game's prefixed keys
// ("Strovelle_" + name). Every write is flushed at once.
#include <cstdint>
#include <functional>
#include <string>

class PrivateUserDefault {
public:
    PrivateUserDefault() = delete;

    static std::string getKeyName(const std::string& name);
    static std::string getKeyName(const char* format, int number);

    static std::string getValue(const std::string& key, const std::string& defaultText);
    static std::string getValue(const std::string& key, const char* defaultText);
    static bool getValue(const std::string& key, bool defaultBool);
    // Stored as 32 bits: the default is narrowed, the stored value widened with its sign.
    static int64_t getValue(const std::string& key, int64_t defaultValue);
    static int getValue(const std::string& key, int defaultInt);
    static float getValue(const std::string& key, float defaultFloat);

    static void setValue(const std::string& key, const std::string& text);
    static void setValue(const std::string& key, const char* text);
    static void setValue(const std::string& key, bool value);
    // Keeps the low 32 bits.
    static void setValue(const std::string& key, int64_t value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, float value);

    // The writes made inside `writes` are committed together: a kill keeps
    // all of them or none (a gem spend with its item, a bonus with its flag).
    static void commitTogether(const std::function<void()>& writes);
    // The gem count kept between 0 and kMaxGems, so sums of rewards never overflow.
    static constexpr int kMaxGems = 999999999;
    static void addGems(int delta);

    static int getPlayCount();
    static void setPlayCount(int value);
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int value);
    static bool getSound();
    static void setSound(bool value);
    static int64_t getCurrentScore();
    static void setCurrentScore(int64_t value);
    static int64_t getNormalBestScore(int rank);
    static void setNormalBestScore(int rank, int64_t score);
    static int64_t getPremiumBestScore(int rank);
    static void setPremiumBestScore(int rank, int64_t score);
    static int getCurrentStage();
    static void setCurrentStage(int value);
    static int getUnlockedStage();
    static void setUnlockedStage(int value);
    static int getSelectionMode();
    static void setSelectionMode(int value);
    static int getNumberPower();
    static void setNumberPower(int value);
    static int getNumberSlow();
    static void setNumberSlow(int value);
    static int getNumberGem();
    static void setNumberGem(int value);
};
