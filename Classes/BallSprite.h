#pragma once
// The pitched ball: flies one of sixteen paths to the catcher, or, once
// batted, far into the field, and then tells its delegate it has landed.
// The sprite itself is empty; its ball picture, shadow and effect show.
#include "BallDelegate.h"
#include "GameSprite.h"
#include "HitDirection.h"
#include "LevelModel.h"
#include "PitchPath.h"
#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

class BallSprite : public GameSprite {
public:
    static engine::RefPtr<BallSprite> createWithModel(const LevelModel& level);
    bool initWithModel(const LevelModel& level);

    // Throws the ball from where it stands along path 1..16 (any other value
    // flies straight); flightTime is the layer's speedBall in seconds.
    void playAnimationGo(float flightTime, int pathType);
    // Flies a batted ball into the field, hitDirection counted as HitDirection; any other
    // value lands in the middle.
    void playAnimationReturn(float time, int distance, int hitDirection);

    // Tints the ball; the zone tints also show their ring, so the timing
    // reads for players who cannot tell the tints apart.
    void setColorBall(const engine::Color3B& color);
    engine::Color3B getBallColor() const;

    virtual bool getIsSuper() const { return isSuper_; }
    virtual void setIsSuper(bool v) { isSuper_ = v; }
    virtual bool getIsMagic() const { return isMagic_; }
    virtual void setIsMagic(bool v) { isMagic_ = v; }
    virtual bool getIsEffectBalls() const { return isEffectBalls_; }
    virtual void setIsEffectBalls(bool v) { isEffectBalls_ = v; }
    virtual bool getIsEffectBallsFromStart() const { return isEffectBallsFromStart_; }
    virtual void setIsEffectBallsFromStart(bool v) { isEffectBallsFromStart_ = v; }
    // Borrowed, never owned. The match layer sets itself when it makes the
    // ball and is the ball's parent, so it outlives the ball; anything else
    // that takes the role must outlive the ball too, or set null before it goes.
    virtual BallDelegate* getBallDelegate() const { return ballDelegate_; }
    virtual void setBallDelegate(BallDelegate* delegate) { ballDelegate_ = delegate; }

    engine::Sprite* getBallPicture() const { return ball_.get(); }
    engine::Sprite* getEffectSprite() const { return effect_.get(); }
    engine::Sprite* getShadowSprite() const { return shadow_.get(); }
    engine::Sprite* getRingSprite() const { return ring_.get(); }
    engine::Sprite* getMarkSprite() const { return mark_.get(); }
    const LevelModel& getLevel() const { return level_; }

protected:
    BallSprite() = default;
    ~BallSprite() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    // The path's moves, without the leading wait and the show/hide around them.
    engine::RefPtr<engine::FiniteTimeAction> buildPath(float x, PitchPath path);
    void stopEverything();

    engine::RefPtr<engine::Sprite> ball_;
    engine::RefPtr<engine::Sprite> effect_;
    engine::RefPtr<engine::Sprite> shadow_;
    engine::RefPtr<engine::Sprite> ring_;  // the perfect band
    engine::RefPtr<engine::Sprite> mark_;  // a little early or late
    engine::RefPtr<engine::Animation> goAnimation_;
    engine::RefPtr<engine::Animation> returnAnimation_;
    engine::RefPtr<engine::Action> runningEffect_;
    engine::Size winSize_;
    LevelModel level_;
    bool isSuper_ = false;
    bool isMagic_ = false;
    bool isEffectBalls_ = false;
    bool isEffectBallsFromStart_ = false;
    BallDelegate* ballDelegate_ = nullptr;  // not owned
};
