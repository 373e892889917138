/*
 * Shows three closed boxes, lets the player open one and reveals a power or slow item before the
 * overlay removes itself. init builds the picture and holds the box menu back for kChooseDelay;
 * itemTouched then runs the reveal once, guarded by opened_. The item is either stored beforehand,
 * which awardStored_ records, or drawn and stored by awardChanceItem at the tap. Which box is
 * tapped changes the pictures and not the item.
 */
#include "SelectItemLayer.h"

#include <cstdio>
#include <string>

#include "DialogStyle.h"
#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr int kBoxCount = 3;
constexpr float kFingerStep = 0.5f;
constexpr float kSoundStep = 0.1f;
constexpr float kBobTime = 0.15f;
constexpr float kBobDistance = 10.0f;
constexpr int kOpenFrames = 9;
constexpr float kOpenFrameTime = 0.075f;
// Draws of 1..50 (of 1..99) give power.
constexpr int kPowerBelow = 51;

void playEffect(const char* file) { SoundManager::getInstance()->playSound(file, false, 1.0f, 0.0f, 1.0f); }

std::string boxFrame(const char* format, int box) {
    char name[64];
    snprintf(name, sizeof name, format, box);
    return name;
}
}  // namespace

RefPtr<SelectItemLayer> SelectItemLayer::create() {
    RefPtr<SelectItemLayer> layer = retained(new SelectItemLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

// Marks the award as stored, so that itemTouched shows it without drawing. Without the mark the
// opened box would add a second item to the stock.
RefPtr<SelectItemLayer> SelectItemLayer::createWithAward(bool power) {
    RefPtr<SelectItemLayer> layer = create();
    if (!layer) return nullptr;
    layer->awardStored_ = true;
    layer->setIsPowerAwarded(power);
    return layer;
}

// Draws one item and adds it to the stock at once. On the first call the draw is replaced by 1,
// which is below kPowerBelow and so gives power; the flag is then cleared. Later a draw of 50
// raises the power stock by one and a draw of 51 the slow stock.
bool SelectItemLayer::awardChanceItem() {
    int r = RandomHelper::getRandInt(1, 99);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(GameKeys::kIsFirstGet, true)) {
        r = 1;
        store->setBoolForKey(GameKeys::kIsFirstGet, false);
    }
    if (r < kPowerBelow) {
        PrivateUserDefault::setNumberPower(PrivateUserDefault::getNumberPower() + 1);
        return true;
    }
    PrivateUserDefault::setNumberSlow(PrivateUserDefault::getNumberSlow() + 1);
    return false;
}

bool SelectItemLayer::init() {
    if (!ModalLayer::init()) return false;
    winSize_ = engine::Director::getInstance()->getWinSize();
    const float w = winSize_.width, h = winSize_.height;

    RefPtr<engine::LayerColor> dim = engine::LayerColor::create(DialogStyle::kDim);
    if (!dim) return false;
    addChild(dim, 1);

    RefPtr<engine::Sprite> frame = engine::Sprite::createWithSpriteFrameName("main_sc_frame.png");
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(w * 0.5f, h * 0.5f);
    addChild(frame, 1);

    std::vector<RefPtr<engine::MenuItem>> boxes;
    // Boxes count from 1 because the tag doubles as the picture number: box 2 shows
    // main_sc_2_1.png, and itemTouched builds its frame names from the same tag.
    for (int k = 1; k <= kBoxCount; ++k) {
        const std::string picture = boxFrame("main_sc_%d_1.png", k);
        RefPtr<MenuItemSpriteFrame> box =
            MenuItemSpriteFrame::createGrey(picture, this, &SelectItemLayer::itemTouched);
        if (!box) return false;
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setTag(k);

        // The finger visits the boxes once, left to right.
        RefPtr<engine::Sprite> finger = engine::Sprite::createWithSpriteFrameName("main_tutorial_finger.png");
        finger->setAnchorPoint(Vec2(0.5f, 1.0f));
        finger->setPosition(box->getContentSize().width / 2, 20);
        finger->setScale(0.85f);
        finger->setVisible(false);
        box->addChild(finger, 1);
        // Finger k shows from 0.5k to 0.5k + 0.5 seconds: box 1 from 0.5 to 1.0, box 2 to 1.5, box
        // 3 to 2.0. The boxes open for taps at 1.75, while the last finger is still up.
        finger->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFingerStep * static_cast<float>(k)), engine::Show::create(),
            engine::DelayTime::create(kFingerStep), engine::Hide::create()));
        boxes.emplace_back(box);
    }
    RefPtr<engine::Menu> menu = engine::Menu::createWithArray(boxes);
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setPosition(w * 0.5f, h * 0.55f);
    menu->setEnabled(false);
    addChild(menu, 2, kBoxMenuTag);
    boxMenu_ = menu.get();
    // itemTouched can be called directly before the delay is over, so the menu is enabled only if
    // no box has been opened by then.
    menu->runAction(
        engine::Sequence::create(engine::DelayTime::create(kChooseDelay), engine::CallFunc::create([this] {
                                     if (!opened_) boxMenu_->setEnabled(true);
                                 })));

    RefPtr<engine::Sprite> message = engine::Sprite::createWithSpriteFrameName("main_sc_text_1.png");
    message->setAnchorPoint(Vec2(0.5f, 0.5f));
    message->setPosition(w * 0.5f, h * 0.4f);
    addChild(message, 4);
    message_ = message.get();
    // The two moves are relative and cancel out, so the text swings 10 units down and back every
    // 0.3 seconds without drifting.
    message_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kBobTime, Vec2(0, -kBobDistance)),
                                 engine::MoveBy::create(kBobTime, Vec2(0, kBobDistance)))));
    return true;
}

void SelectItemLayer::itemTouched(engine::Ref* sender) {
    auto* box = dynamic_cast<engine::MenuItem*>(sender);
    if (opened_ || !box) return;
    opened_ = true;

    playEffect("SE_sc2.mp3");
    // Together with the sound above, this plays three effects 0.1 seconds apart.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kSoundStep), engine::CallFunc::create([] { playEffect("SE_sc2.mp3"); }),
        engine::DelayTime::create(kSoundStep), engine::CallFunc::create([] { playEffect("SE_sc1.mp3"); })));

    // Only one box can be opened.
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kBoxMenuTag))) menu->setEnabled(false);

    // Stored now, before any animation: leaving mid-show keeps the award.
    if (!awardStored_) setIsPowerAwarded(awardChanceItem());
    const char* icon =
        getIsPowerAwarded() ? "main_select2_frame_item_icon_1.png" : "main_select2_frame_item_icon_2.png";

    const int tag = box->getTag();
    // The pieces become children of the box, so their centre is given in the box's own space.
    const Vec2 boxCenter(box->getContentSize().width / 2, box->getContentSize().height / 2);
    const std::string lid = boxFrame("main_sc_%d_1.png", tag);
    // The second number is left open for the animation: box 2 gives main_sc_2_%d.png, filled in
    // from 1 upwards. Nine frames of 0.075 seconds take 0.675, which equals kResultDelay, so the
    // result text appears as the lid finishes; change these times together.
    const std::string pattern = boxFrame("main_sc_%d_", tag) + "%d.png";
    RefPtr<engine::Sprite> piece;
    // All three share one z-order, so the order of adding stacks them: back, icon, lid. After the
    // loop piece points at the lid, which the animation below relies on.
    for (const std::string& name : {std::string("main_sc_back.png"), std::string(icon), lid}) {
        piece = engine::Sprite::createWithSpriteFrameName(name);
        piece->setAnchorPoint(Vec2(0.5f, 0.5f));
        piece->setPosition(boxCenter);
        box->addChild(piece, 2);
    }
    // The lid, added last, opens and uncovers the icon.
    if (RefPtr<engine::Animate> open =
            AnimateCreator::createAnimate(pattern.c_str(), 1, kOpenFrames, kOpenFrameTime))
        piece->runAction(open);

    // The endless swing must stop first, and it may stop anywhere on its way, so the text is put
    // back to its resting place.
    message_->stopAllActions();
    message_->setPosition(winSize_.width * 0.5f, winSize_.height * 0.4f);
    message_->setVisible(false);
    message_->setSpriteFrame(getIsPowerAwarded() ? "main_sc_text_2.png" : "main_sc_text_3.png");
    // The overlay removes itself 0.675 + 1.5 = 2.175 seconds after the tap.
    message_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kResultDelay), engine::Show::create(),
                                 engine::CallFunc::create([] { playEffect("SE_ITEMget.mp3"); }),
                                 engine::DelayTime::create(kResultShowTime),
                                 engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
