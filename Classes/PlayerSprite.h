#pragma once
// The batter: stay, swing, win and lose poses, and the power item's effect.
#include "GameSprite.h"
#include "engine/actions/Action.h"

class PlayerSprite : public GameSprite {
public:
    static engine::RefPtr<PlayerSprite> create();
    bool init() override;

    void playAnimationStay();
    void playAnimationSwing();
    void playAnimationWin();
    void playAnimationLose();
    // The rising power effect and the power icon above the batter.
    void playEffect();
    // Hides the icon of the last playEffect; nothing before any.
    void hideEffect();

    engine::Sprite* getEffectSprite() const { return effectSprite_; }
    engine::Sprite* getIconSprite() const { return iconSprite_.get(); }
    engine::Action* getCurrentAction() const { return currentAction_.get(); }

protected:
    PlayerSprite() = default;
    ~PlayerSprite() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    void playPose(engine::RefPtr<engine::Action> action);

    engine::RefPtr<engine::Action> stayAction_;
    engine::RefPtr<engine::Action> swingAction_;
    engine::RefPtr<engine::Action> winAction_;
    engine::RefPtr<engine::Action> loseAction_;
    engine::Sprite* effectSprite_ = nullptr;     // a child that removes itself
    engine::RefPtr<engine::Sprite> iconSprite_;  // a child; held so hideEffect is safe even if it was removed
    engine::RefPtr<engine::Action> currentAction_;
};
