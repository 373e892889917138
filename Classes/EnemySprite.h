#pragma once
// The pitcher: stay and throw poses, the slow item's effect, and the
// pitcher's hit points, which turn each hit's damage into a share of the gauge.
#include "GameSprite.h"
#include "engine/actions/Action.h"

class EnemySprite : public GameSprite {
public:
    // Null when the pitcher's stay frame is not in the loaded sheets.
    static engine::RefPtr<EnemySprite> create(int enemyId);
    bool initWithEnemyId(int enemyId);

    void playAnimationStay();
    void playAnimationThrow();
    // The falling slow effect and the slow icon on the pitcher.
    void playEffect();
    // Hides the icon of the last playEffect; nothing before any.
    void hideEffect();

    virtual int getHP() const { return hp_; }
    virtual void setHP(int hp) { hp_ = hp; }

    engine::Sprite* getEffectSprite() const { return effectSprite_; }
    engine::Sprite* getIconSprite() const { return iconSprite_.get(); }
    engine::Action* getCurrentAction() const { return currentAction_.get(); }

protected:
    EnemySprite() = default;
    ~EnemySprite() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    void playPose(engine::RefPtr<engine::Action> action);

    engine::RefPtr<engine::Action> stayAction_;
    engine::RefPtr<engine::Action> throwAction_;
    engine::RefPtr<engine::Action> currentAction_;
    engine::Sprite* effectSprite_ = nullptr;     // a child that removes itself
    engine::RefPtr<engine::Sprite> iconSprite_;  // a child; held so hideEffect is safe even if it was removed
    int hp_ = 0;
};
