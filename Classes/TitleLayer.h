#pragma once
// The start-up scene: the title picture below and the stage select screen one
// screen height above it, joined by a camera pan and a short batting intro.
#include <string>

#include "engine/core/Scene.h"
#include "engine/events/EventKeyboard.h"

namespace engine {
class ActionCamera;
class Event;
class EventListenerCustom;
class Sprite;
}  // namespace engine
class EnemySprite;
class PlayerSprite;
class SelectLayer;

class TitleLayer : public engine::Scene {
public:
    enum Tag {
        kTagSelect = 1,
        kTagBack = 2,
        kTagLogo = 7,
        kTagBatter = 8,
        kTagPitcher = 9,
        kTagBall = 10,
        kTagStartMenu = 11,
        kTagHouseAdMenu = 12,
        kTagTopMenu = 13,
        kTagStartButton = 16,
        kTagRankingButton = 17,
        kTagHouseAdButton = 19,
        kTagSoundToggle = 20,
        kTagTwitterButton = 21,
        kTagHelpButton = 22,
        kTagNewBadge = 23,
        kTagHelpMenu = 24,
        kTagHelp = 26,
        kTagTimingMenu = 40,  // the timing check's button, bottom right
        kTagTimingButton = 41,
        kTagCalibration = 42,
    };
    static constexpr int kZSelect = kTagBack + 1;

    // atSelect opens on the select screen; with atDetail too, on the match
    // detail of the selected stage.
    static engine::RefPtr<TitleLayer> createScene(bool atSelect, bool atDetail);
    virtual bool initWithFlags(bool atSelect, bool atDetail);
    // The back key has no effect on this screen.
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    // Pans so that the point is at the centre of the window.
    void moveCamera(const engine::Vec2& point);
    void moveToSelect();
    // The select screen's back button: the ball drops back and the camera follows it.
    void returnTitle();

    void startTouched(engine::Ref* sender);
    void houseAdTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    // The help button in the top-left corner opens the help pages again.
    void helpTouched(engine::Ref* sender);
    // Bound to no visible button, kept for a layout that offers it.
    void rankingTouched(engine::Ref* sender);
    // Opens the timing check that sets the latency offset.
    void timingTouched(engine::Ref* sender);
    void setNewBadge();

    void tweetWithPermission(bool withImage);
    void afterCaptured(bool succeeded, const std::string& path);
    void tweet(const std::string& imagePath);

    SelectLayer* getSelectLayer() const;
    engine::ActionCamera* getCamera() const { return camera_.get(); }
    engine::Sprite* getBall() const { return ball_.get(); }
    PlayerSprite* getBatter() const { return batter_.get(); }
    EnemySprite* getPitcher() const { return pitcher_.get(); }
    bool getIsFollowBall() const { return followBall_; }
    bool isLayoutBuilt() const { return layoutBuilt_; }
    // The title itself is in view, with nothing over it: the back key is the host's.
    bool isShowingTitle() const;

protected:
    TitleLayer();
    ~TitleLayer() override;

private:
    void initPortraitLayout();
    void setTitleMenusEnabled(bool enabled);
    void hitBall();
    engine::Vec2 pitcherPosition() const;

    engine::Size winSize_;
    engine::Vec2 center_;
    bool portrait_ = true;
    bool followBall_ = false;
    bool atSelect_ = false;
    bool atDetail_ = false;
    bool layoutBuilt_ = false;
    // The camera rests on the lower storey (not batting, not on the select screen).
    bool onTitleStorey_ = false;
    // The camera stays bound to this scene after its one step, so it is kept here.
    engine::RefPtr<engine::ActionCamera> camera_;
    engine::RefPtr<PlayerSprite> batter_;
    engine::RefPtr<EnemySprite> pitcher_;
    engine::RefPtr<engine::Sprite> ball_;
};
