/*
 * Builds the pitcher's two poses from numbered sprite frames and shows the slow item's effect on
 * it. initWithEnemyId must succeed before a pose is played, because it creates the stay and throw
 * actions once and the class then reuses them. Both poses go through playPose, which keeps one
 * current action at a time. The effect sprite and the icon are children with their own action
 * sequences, so they run independently of the pose.
 */
#include "EnemySprite.h"

#include <cstdio>

#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "engine/actions/Actions.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

using engine::RefPtr;

EnemySprite::~EnemySprite() = default;

RefPtr<EnemySprite> EnemySprite::create(int enemyId) {
    RefPtr<EnemySprite> sprite = retained(new EnemySprite());
    if (!sprite->initWithEnemyId(enemyId)) return nullptr;
    return sprite;
}

bool EnemySprite::initWithEnemyId(int enemyId) {
    char stay[64];
    snprintf(stay, sizeof stay, "main_enemy_%d_stay.png", enemyId);
    if (!initWithSpriteFrameName(stay)) return false;
    // Fill in the id first and leave the frame number's "%d" for the animation.
    char throwPattern[64];
    // The text "%d" is passed as an argument, so it survives the formatting: id 3 gives
    // "main_enemy_3_throw_%d.png", which then takes frame numbers 1 to 4.
    snprintf(throwPattern, sizeof throwPattern, "main_enemy_%d_throw_%s.png", enemyId, "%d");
    stayAction_ = RefPtr<engine::Action>(AnimateCreator::createAnimate(std::vector<std::string>{stay}, 0.1f));
    throwAction_ = RefPtr<engine::Action>(AnimateCreator::createAnimate(throwPattern, 1, 4, 0.1f));
    return true;
}

void EnemySprite::playPose(RefPtr<engine::Action> action) {
    // The old pose must stop first, or two animations would both set this sprite's frame. A null
    // action leaves the pitcher with no running pose.
    if (currentAction_) stopAction(currentAction_.get());
    currentAction_ = action;
    if (action) runAction(action);
}

void EnemySprite::playAnimationStay() { playPose(stayAction_); }

void EnemySprite::playAnimationThrow() {
    SoundManager::getInstance()->playSound("SE_Throw.mp3", false, 1.0f, 0.0f, 1.0f);
    playPose(throwAction_);
}

void EnemySprite::playEffect() {
    RefPtr<engine::Sprite> effect = engine::Sprite::createWithSpriteFrameName("main_ef_down_1.png");
    effect->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    effect->setPosition(0.5f * getContentSize().width, 0.0f);
    addChild(effect, 1);
    effectSprite_ = effect.get();

    RefPtr<engine::Sprite> icon = engine::Sprite::createWithSpriteFrameName("main_ef_icon_down_1.png");
    icon->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    icon->setPosition(getContentSize().width - 20.0f, getContentSize().height - 20.0f);
    icon->setVisible(false);
    addChild(icon, 1);
    iconSprite_ = icon;

    RefPtr<engine::Animate> fall = AnimateCreator::createAnimate("main_ef_down_%d.png", 1, 8, 0.075f);
    // The sprite is gone after this sequence; forget it then so the pointer never dangles.
    EnemySprite* self = this;
    engine::Sprite* effectPtr = effect.get();
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), fall,
                                               engine::CallFunc::create([self, effectPtr] {
                                                   // A later playEffect may have stored a newer sprite
                                                   // by now, so this sequence clears the pointer only
                                                   // if it still refers to its own sprite.
                                                   if (self->effectSprite_ == effectPtr)
                                                       self->effectSprite_ = nullptr;
                                               }),
                                               engine::RemoveSelf::create()));

    RefPtr<engine::Animate> blink = AnimateCreator::createAnimate("main_ef_icon_down_%d.png", 1, 5, 0.25f);
    if (blink) icon->runAction(engine::RepeatForever::create(blink));
    // This runs beside the endless blink, so the hidden icon is already animating when it appears
    // after 1.3 seconds.
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f), engine::Show::create()));
}

void EnemySprite::hideEffect() {
    if (iconSprite_) iconSprite_->setVisible(false);
}
