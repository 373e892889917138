#pragma once
// Plays one match scene through real touches: the player model swings at
// the ball it sees, and tutorial panels are tapped once they stand still.
// What the game decided (pitch path, hit values, the outcome) is read back
// only to log and score the match, never to choose a tap.
#include <cstdint>
#include <optional>
#include <string>

#include "Autoplay/EventLog.h"
#include "Autoplay/PersonModel.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/TapOutput.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine
class GameScene;

class MatchBot {
public:
    // A sure hitter: its touch is stamped with the moment it aimed at.
    MatchBot(TapOutput taps, PlayerModel& model, EventLog& log);
    // A person: it sees what is drawn, late, and its touches arrive late.
    MatchBot(TapOutput taps, PersonModel& person, EventLog& log);

    // Starts on a match scene that runs, or will run from the next frame.
    void begin(GameScene* scene);
    // Looks at the frame just stepped and taps if the player would.
    void afterFrame();

    GameScene* scene() const { return scene_; }
    bool decided() const { return decided_; }
    bool won() const { return won_; }
    int pitches() const { return pitches_; }
    int hits() const { return hits_; }
    int perfectHits() const { return perfects_; }
    int framesPlayed() const { return frames_; }

private:
    void watchPitch();
    void watchAsPerson();
    void deliverPlannedTouch();
    void tapTutorialPanels();
    bool tracking() const;
    // timeMs: the touch's stamp on the frame clock, negative for none.
    void swing(double timeMs, float errorMs);
    void countHit(int zone);
    void logPitch();
    engine::Vec2 tapPoint() const;

    TapOutput taps_;
    PlayerModel* model_ = nullptr;
    PersonModel* person_ = nullptr;
    std::optional<PersonModel::PlannedTouch> planned_;
    EventLog& log_;
    GameScene* scene_ = nullptr;  // the running scene owns it
    bool decided_ = false;
    bool won_ = false;
    int pitches_ = 0;
    int hits_ = 0;
    int perfects_ = 0;
    int frames_ = 0;
    bool wasTracking_ = false;
    bool sawTutorial_ = false;
    bool swingPending_ = false;  // tapped, not yet handled by the game
    // The tutorial panel being read, and for how many frames it has stood still.
    engine::Node* panel_ = nullptr;
    engine::Vec2 panelAt_;
    int panelStill_ = 0;
};
