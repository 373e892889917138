#pragma once
// The whole game on the headless harness, played by a simple bot: it presses
// the forward button of each screen (start, stage, play, close, next) and
// taps when the ball reaches the perfect band. Content comes from a chosen
// resource folder, settings from a chosen store file.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Harness;
class Node;
class NullAudioBackend;
class Scene;
}  // namespace engine
class AppDelegate;
class GameScene;
class SelectLayer;
class TitleLayer;

class PlayDriver {
public:
    enum class Screen { None, Transition, Title, StageList, Loading, Detail, Match, Result, Other };

    struct Options {
        std::string resourceRoot = STROVELLE_RESOURCES_DIR;
        // Empty: the store stays where the caller put it.
        std::string storePath;
        // SDL_mixer on SDL's dummy driver, so sound files are really opened.
        bool realAudio = false;
        uint32_t seed = 1;
        // Sleep this long per frame while sheets decode on the loader's thread.
        int loadingSleepMicros = 500;
        // Lets every nth pitch go by without a tap (0: never), which loses the match.
        int missEveryNthPitch = 0;
    };

    explicit PlayDriver(Options options);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // Runs the application's launch step; answers whether it reported success.
    bool launch();
    // One decision of the bot, then one frame.
    void frame();
    // Frames until done() holds (checked before each frame) or the game time
    // runs out; answers whether done() came true.
    bool playUntil(const std::function<bool()>& done, float maxSeconds);
    // Plays until `count` more matches have been left (won or lost).
    bool playMatches(int count, float maxSecondsPerMatch = 240.0f);
    // From anywhere on the title scene, back buttons until the title shows.
    bool backToTitle(float maxSeconds = 30.0f);

    Screen screen() const;
    static const char* screenName(Screen screen);
    engine::Harness& harness() { return *harness_; }
    engine::NullAudioBackend* nullAudio() const { return nullAudio_; }

    int matchesLeft() const { return matchesLeft_; }
    int matchesWon() const { return matchesWon_; }
    int matchesLost() const { return matchesLost_; }
    int ballTaps() const { return ballTaps_; }
    // Frames spent on each screen kind since launch, for messages on a stall.
    std::string describe() const;

private:
    engine::Scene* running() const;
    TitleLayer* title() const;
    GameScene* match() const;
    void decideOnTitle(TitleLayer* title, Screen now);
    // Presses `wanted` on the match detail, or first whatever a hint or the
    // checkpoint question leaves pressable.
    void pressOnDetail(SelectLayer* select, engine::Node* wanted);
    void decideInMatch(GameScene* scene);
    void decideOnResult();
    // A UI press: only once the screen has been still for a moment.
    bool readyForPress() const;
    void press(const engine::Node* node);
    void tapAt(engine::Vec2 point);
    void noteScreen();

    Options options_;
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<AppDelegate> app_;
    engine::NullAudioBackend* nullAudio_ = nullptr;
    std::mt19937 random_;

    bool goingBack_ = false;
    Screen lastScreen_ = Screen::None;
    int framesOnScreen_ = 0;
    int framesSincePress_ = 1000;
    int64_t frames_ = 0;

    // The match being played: its scene, whether the popup said win.
    const GameScene* currentMatch_ = nullptr;
    bool currentMatchWon_ = false;
    bool tapWasOpen_ = false;
    int pitches_ = 0;
    int matchesLeft_ = 0;
    int matchesWon_ = 0;
    int matchesLost_ = 0;
    int ballTaps_ = 0;
};
