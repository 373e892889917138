/*
 * Animates the batter by running one pose action at a time on the sprite, and adds the power
 * effect as child sprites. init builds the four pose actions once and starts the stay pose; the
 * playAnimation methods then switch between them through playPose, which tracks the running one in
 * currentAction_. The effect and its icon run their own actions, so a change of pose does not
 * disturb them.
 */
#include "PlayerSprite.h"

#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "engine/actions/Actions.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"

using engine::RefPtr;

PlayerSprite::~PlayerSprite() = default;

RefPtr<PlayerSprite> PlayerSprite::create() { return engine::makeInitialized<PlayerSprite>(); }

bool PlayerSprite::init() {
    // Not initWithSpriteFrameName: that calls init() again, which is this.
    if (!Sprite::init()) return false;
    // The sheet with the batter's frames must be in the cache before create is called; without
    // this first frame init fails.
    engine::SpriteFrame* first =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_player_stay_1.png");
    if (!first) return false;
    setSpriteFrame(retained(first));
    RefPtr<engine::Animation> stay = createAnimation("player_stay", "main_player_stay_%d.png", 1, 2, 0.15f);
    RefPtr<engine::Animation> swing =
        createAnimation("player_swing", "main_player_swing_%d.png", 1, 4, 0.025f);
    RefPtr<engine::Animation> win = createAnimation("player_win", "main_player_win.png", 1, 1, 0.1f);
    RefPtr<engine::Animation> lose = createAnimation("player_lose", "main_player_lose.png", 1, 1, 0.1f);
    RefPtr<engine::Animate> stayOnce = engine::Animate::create(stay);
    // RepeatForever is only built around an existing action. Otherwise stayAction_ stays null,
    // which playPose accepts.
    if (stayOnce) stayAction_ = engine::RefPtr<engine::Action>(engine::RepeatForever::create(stayOnce));
    swingAction_ = engine::RefPtr<engine::Action>(engine::Animate::create(swing));
    winAction_ = engine::RefPtr<engine::Action>(engine::Animate::create(win));
    loseAction_ = engine::RefPtr<engine::Action>(engine::Animate::create(lose));
    playAnimationStay();
    return true;
}

// The old pose is stopped first, so two poses never compete for the sprite's frame and the same
// action can be started again from its beginning. A null action just stops the current pose.
// Nothing here returns to the stay pose by itself once a swing ends; the caller has to ask for it.
void PlayerSprite::playPose(RefPtr<engine::Action> action) {
    if (currentAction_) stopAction(currentAction_.get());
    currentAction_ = action;
    if (action) runAction(action);
}

void PlayerSprite::playAnimationStay() { playPose(stayAction_); }

void PlayerSprite::playAnimationSwing() {
    SoundManager::getInstance()->playSound("SE_Swing.mp3", false, 1.0f, 0.0f, 1.0f);
    playPose(swingAction_);
}

void PlayerSprite::playAnimationWin() { playPose(winAction_); }

void PlayerSprite::playAnimationLose() { playPose(loseAction_); }

void PlayerSprite::playEffect() {
    RefPtr<engine::Sprite> effect = engine::Sprite::createWithSpriteFrameName("main_ef_up_1.png");
    effect->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    effect->setPosition(0.45f * getContentSize().width, -10.0f);
    addChild(effect, 1);
    // A plain pointer is enough while the effect is a child; the sequence below clears it before
    // the sprite goes.
    effectSprite_ = effect.get();

    RefPtr<engine::Sprite> icon = engine::Sprite::createWithSpriteFrameName("main_ef_icon_up_1.png");
    icon->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    icon->setPosition(20.0f, getContentSize().height - 20.0f);
    icon->setVisible(false);
    addChild(icon, 1);
    iconSprite_ = icon;

    RefPtr<engine::Animate> rise = AnimateCreator::createAnimate("main_ef_up_%d.png", 1, 8, 0.075f);
    // The sprite is gone after this sequence; forget it then so the pointer never dangles.
    PlayerSprite* self = this;
    engine::Sprite* effectPtr = effect.get();
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), rise,
                                               engine::CallFunc::create([self, effectPtr] {
                                                   // A second playEffect may already have stored a
                                                   // newer sprite here, and the older sequence must not
                                                   // clear that one.
                                                   if (self->effectSprite_ == effectPtr)
                                                       self->effectSprite_ = nullptr;
                                               }),
                                               engine::RemoveSelf::create()));

    RefPtr<engine::Animate> blink = AnimateCreator::createAnimate("main_ef_icon_up_%d.png", 1, 5, 0.25f);
    if (blink) icon->runAction(engine::RepeatForever::create(blink));
    // The effect takes 0.5 + 8 * 0.075 = 1.1 seconds, so the icon appears 0.2 seconds after it has
    // gone. The blink runs as a separate action from the start.
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f), engine::Show::create()));
}

// Changes visibility only: the icon stays a child and its actions are not stopped.
void PlayerSprite::hideEffect() {
    if (iconSprite_) iconSprite_->setVisible(false);
}
