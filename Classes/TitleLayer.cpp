/*
 * Stacks two screens in one scene and moves between them by panning a camera, not by changing
 * scenes. The select screen is built at init, the title picture and its buttons only once the
 * enter transition has finished. Start plays a throw and a hit whose ball leads the camera up;
 * returnTitle() sends the ball down again with the camera behind it. followBall_ ties the camera
 * to the ball in update(), and onTitleStorey_ with layoutBuilt_ tells whether the title is at
 * rest, which decides who gets the back key.
 */
#include "TitleLayer.h"

#include <algorithm>
#include <cstdio>

#include "DataHelper.h"
#include "EnemySprite.h"
#include "PlayerSprite.h"
#include "PrivateUserDefault.h"
#include "Screens.h"
#include "SelectLayer.h"
#include "SoundManager.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/TimerHelper.h"
#include "bridge/HostEvents.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
// The house-advert badge shows again once this many seconds passed since the last look.
constexpr int kBadgeRefreshSeconds = 863999;

// The title picture's diamond lies left of the start button's column, so no
// button covers the players on any shape (points of the picture, from its
// middle, before the screen's scale). The batter stands in the left box, a
// little smaller than in a match: the column beside the buttons is narrow.
constexpr float kPlateX = -87;
// The batter stands 35 picture points left of the plate line (-122 against -87), before the scale.
constexpr float kBatterX = -122;
constexpr float kBatterFeetY = 60;
constexpr float kBatterScale = 0.8f;
constexpr float kPitcherY = 310;
// Above the start button's top on the tallest screens, where it climbs to the mound.
constexpr float kPitcherClearance = 4;

// May return null when the item cannot be made, so callers test the result before they tag it or
// add it to a menu.
RefPtr<MenuItemSpriteFrame> scaledButton(const char* frame, const MenuItemSpriteFrame::Callback& callback,
                                         float scale) {
    RefPtr<MenuItemSpriteFrame> item = MenuItemSpriteFrame::createGrey(frame, callback);
    if (item) item->setScale(scale);
    return item;
}

// Gives null both for a tag with no child and for a child that is not a menu, so callers can ask
// for a menu that was never built.
engine::Menu* menuAt(engine::Node* parent, int tag) {
    return dynamic_cast<engine::Menu*>(parent->getChildByTag(tag));
}
}  // namespace

TitleLayer::TitleLayer() = default;
TitleLayer::~TitleLayer() = default;

RefPtr<TitleLayer> TitleLayer::createScene(bool atSelect, bool atDetail) {
    RefPtr<TitleLayer> scene = retained(new TitleLayer());
    if (!scene->initWithFlags(atSelect, atDetail)) return nullptr;
    return scene;
}

// Sets up what must exist before the first frame: sizes, flags, camera and select screen. The
// title's own nodes stay null until initPortraitLayout().
bool TitleLayer::initWithFlags(bool atSelect, bool atDetail) {
    if (!Scene::init()) return false;
    winSize_ = engine::Director::getInstance()->getWinSize();
    center_ = Vec2(winSize_.width * 0.5f, winSize_.height * 0.5f);
    portrait_ = GameViewHelper::isOrientationPortrait();
    atSelect_ = atSelect;
    atDetail_ = atDetail;
    followBall_ = false;
    onTitleStorey_ = !atSelect;

    // moveCamera() uses camera_ without a null test, so the camera has to be made before anything
    // can pan.
    camera_ = engine::ActionCamera::create();
    runAction(camera_);

    RefPtr<SelectLayer> select = SelectLayer::create();
    if (select) {
        select->setAnchorPoint(Vec2(0, 0));
        // The upper storey starts half a point below the window's top edge, so the two storeys
        // overlap slightly instead of merely touching.
        select->setPosition(Vec2(0, winSize_.height - 0.5f));
        select->setIsTitle(true);
        select->setBackToTitle([this] { returnTitle(); });
        // Above the title picture, whose sky reaches into this storey on screens
        // shorter than the tallest it was drawn for.
        addChild(select, kZSelect, kTagSelect);
    }
    // Opening the detail needs both flags and comes after addChild(), because moveToSelect() finds
    // the select layer by its tag.
    if (atSelect && atDetail) moveToSelect();
    scheduleUpdate();
    return true;
}

void TitleLayer::onEnter() {
    Scene::onEnter();
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    RefPtr<engine::EventListenerCustom> permission = engine::EventListenerCustom::create(
        HostEvents::kPermissionsResultExternalStorage, [this](engine::EventCustom* event) {
            // The event's user data is read as an engine::Value holding a bool, with no type
            // check; a sender must pass exactly that. Null is ignored.
            auto* flag = static_cast<engine::Value*>(event->getUserData());
            if (flag) tweetWithPermission(flag->asBool());
        });
    // Both listeners are added on every enter and dropped in onExit(), so a scene that enters
    // twice does not answer an event twice.
    dispatcher->addEventListenerWithSceneGraphPriority(permission, this);

    RefPtr<engine::EventListenerKeyboard> keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyPressed(code, e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
        // The title ignores the back key; the host decides (a phone leaves the app).
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK && isShowingTitle())
            static_cast<engine::EventKeyboard*>(e)->leaveToHost();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void TitleLayer::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Scene::onExit();
}

void TitleLayer::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    // A scene that enters again keeps the layout it built the first time.
    if (layoutBuilt_) return;
    initPortraitLayout();
    // The centre of the upper storey is one and a half window heights up, so the camera jumps
    // there without the intro. With atDetail set as well, onSceneEnter(1) is not called here.
    if (atSelect_) {
        moveCamera(Vec2(center_.x, winSize_.height * 1.5f));
        if (!atDetail_) onSceneEnter(1);
    } else {
        onSceneEnter(1);
    }
}

// The order matters in places: the pitcher is placed before the ball, which starts at his
// position, and the top bar before the help button, which copies its height.
void TitleLayer::initPortraitLayout() {
    layoutBuilt_ = true;
    const float w = winSize_.width;
    const float h = winSize_.height;
    const Vec2 ratio = GameViewHelper::scaleRatio();
    const float scale = ratio.y;

    RefPtr<engine::Sprite> back = engine::Sprite::createWithSpriteFrameName("title_back.png");
    back->setAnchorPoint(Vec2(0.5f, 0));
    back->setPosition(Vec2(center_.x, 0));
    // One scale for both axes: the picture is drawn wide and tall enough for
    // every phone shape, so it is never squashed to fit.
    back->setScale(scale);
    // Most children use their tag as z-order too, so changing a tag value also changes what covers
    // what: batter 8, pitcher 9 and ball 10 stack in that order over the picture at 2.
    addChild(back, kTagBack, kTagBack);

    RefPtr<engine::Sprite> logo = engine::Sprite::createWithSpriteFrameName("title_title.png");
    logo->setAnchorPoint(Vec2(0.5f, 1));
    logo->setPosition(Vec2(w * 0.5f, h - 65 * scale));
    logo->setScale(scale);
    addChild(logo, kTagLogo, kTagLogo);

    batter_ = PlayerSprite::create();
    if (batter_) {
        batter_->setAnchorPoint(Vec2(0.5f, 0));
        batter_->setPosition(Vec2(center_.x + kBatterX * scale, kBatterFeetY * scale));
        batter_->setScale(scale * kBatterScale);
        addChild(batter_, kTagBatter, kTagBatter);
    }
    pitcher_ = EnemySprite::create(1);
    if (pitcher_) {
        pitcher_->setAnchorPoint(Vec2(0.5f, 0));
        engine::SpriteFrame* startFrame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("title_btn_start.png");
        // The start button's top is its centre at 0.385 of the height plus half its picture, or 30
        // points if the frame is not found. With scale 1 and that fallback, a height of 568 gives
        // 248.7 plus 4, so kPitcherY's 310 wins; a height of 800 gives 342 and lifts the pitcher.
        const float startTop =
            h * 0.385f + (startFrame ? startFrame->getOriginalSize().height * 0.5f : 30.0f) * scale;
        pitcher_->setPosition(Vec2(center_.x + kPlateX * scale,
                                   std::max(kPitcherY * scale, startTop + kPitcherClearance * scale)));
        pitcher_->setScale(scale);
        addChild(pitcher_, kTagPitcher, kTagPitcher);
    }
    ball_ = engine::Sprite::createWithSpriteFrameName("main_ball.png");
    ball_->setAnchorPoint(Vec2(0.5f, 0.5f));
    ball_->setPosition(pitcherPosition());
    // The ball waits unseen at the pitcher until the Show step in startTouched().
    ball_->setVisible(false);
    ball_->setScale(scale);
    addChild(ball_, kTagBall, kTagBall);

    RefPtr<MenuItemSpriteFrame> start = scaledButton(
        "title_btn_start.png", [this](engine::Ref* s) { startTouched(s); }, scale);
    RefPtr<engine::Menu> startMenu = engine::Menu::create();
    // A missing button leaves an empty menu in place, so the lookups by menu tag still find one.
    if (start) {
        start->setTag(kTagStartButton);
        startMenu->addChild(start);
    }
    startMenu->alignItemsVerticallyWithPadding(15);
    startMenu->setPosition(Vec2(w * 0.5f, h * 0.385f));
    addChild(startMenu, kTagStartMenu, kTagStartMenu);

    RefPtr<MenuItemSpriteFrame> houseAd = scaledButton(
        "title_btn_abc.png", [this](engine::Ref* s) { houseAdTouched(s); }, scale);
    RefPtr<engine::Menu> houseAdMenu = engine::Menu::create();
    if (houseAd) {
        houseAd->setTag(kTagHouseAdButton);
        houseAdMenu->addChild(houseAd);
    }
    houseAdMenu->alignItemsHorizontallyWithPadding(15);
    houseAdMenu->setPosition(Vec2(w * 0.5f, h * 0.17f));
    addChild(houseAdMenu, kTagHouseAdMenu, kTagHouseAdMenu);

    RefPtr<MenuItemSpriteFrame> twitter = scaledButton(
        "title_btn_twitter.png", [this](engine::Ref* s) { twitterTouched(s); }, scale);
    // The sound pictures keep their colour while pressed: the switch itself is the feedback.
    RefPtr<MenuItemSpriteFrame> soundOn = MenuItemSpriteFrame::create("title_btn_sound_on.png", "", "");
    RefPtr<MenuItemSpriteFrame> soundOff = MenuItemSpriteFrame::create("title_btn_sound_off.png", "", "");
    RefPtr<engine::MenuItemToggle> sound = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* s) { soundTouched(s); }, soundOn, soundOff);
    SoundManager* sounds = SoundManager::getInstance();
    // Index 0 is the sound-on picture, as soundTouched() reads it. If either effects or music is
    // off, the toggle starts on the off picture.
    sound->setSelectedIndex(sounds->isSoundEnable() && sounds->isBackgroundMusicEnable() ? 0 : 1);
    sound->setScale(scale);
    sound->setTag(kTagSoundToggle);

    RefPtr<engine::Menu> topMenu = engine::Menu::create();
    if (twitter) {
        twitter->setTag(kTagTwitterButton);
        topMenu->addChild(twitter);
    }
    topMenu->addChild(sound);
    topMenu->alignItemsHorizontallyWithPadding(30);
    const float margin = GameViewHelper::isAspectRatioWidePortrait() ? 6 : 12;
    // The bounding box includes the scale, so setScale() has to come first. A toggle 40 points
    // high with a margin of 12 puts the bar's centre 32 points below the top edge.
    topMenu->setPosition(Vec2(w * 0.5f, h - sound->getBoundingBox().size.height * 0.5f - margin));
    addChild(topMenu, kTagTopMenu, kTagTopMenu);

    // The help pages after the first tutorial: in the corner, level with the
    // top bar, so the bar's own buttons keep their places.
    RefPtr<MenuItemSpriteFrame> help = scaledButton(
        "title_btn_help.png", [this](engine::Ref* s) { helpTouched(s); }, scale);
    if (help) {
        help->setTag(kTagHelpButton);
        RefPtr<engine::Menu> helpMenu = engine::Menu::create(help);
        const float half = help->getBoundingBox().size.width * 0.5f;
        helpMenu->setPosition(Vec2(half + margin, topMenu->getPositionY()));
        addChild(helpMenu, kTagHelpMenu, kTagHelpMenu);
    }

    // Bottom right, clear of the title's other buttons.
    RefPtr<MenuItemSpriteFrame> timing = scaledButton(
        "title_btn_timing.png", [this](engine::Ref* s) { timingTouched(s); }, scale * 0.8f);
    if (timing) {
        timing->setTag(kTagTimingButton);
        RefPtr<engine::Menu> timingMenu = engine::Menu::create(timing);
        const engine::Size size = timing->getBoundingBox().size;
        // Half the scaled size plus the margin keeps the whole button inside the corner, the same
        // margin the top bar uses.
        timingMenu->setPosition(Vec2(w - size.width * 0.5f - margin, size.height * 0.5f + margin));
        addChild(timingMenu, kTagTimingMenu, kTagTimingMenu);
    }
}

void TitleLayer::timingTouched(engine::Ref*) {
    // The tag lookup keeps a second tap from stacking another timing check on the open one.
    if (getChildByTag(kTagCalibration)) return;
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    if (RefPtr<engine::Node> check = Screens::timingCheck())
        addChild(check, kTagCalibration, kTagCalibration);
}

// Start and end point of the ball's flights. Without a pitcher it falls back to the plain mound
// height, leaving out the lift that clears the start button.
Vec2 TitleLayer::pitcherPosition() const {
    if (pitcher_) return pitcher_->getPosition();
    const float scale = GameViewHelper::scaleRatio().y;
    return Vec2(center_.x + kPlateX * scale, kPitcherY * scale);
}

// False before the layout exists, while the help pages are open, and from the touch on start until
// the ball of returnTitle() has landed, since onTitleStorey_ is set again only then.
bool TitleLayer::isShowingTitle() const {
    return layoutBuilt_ && onTitleStorey_ && !getChildByTag(kTagHelp) && !followBall_;
}

SelectLayer* TitleLayer::getSelectLayer() const {
    return dynamic_cast<SelectLayer*>(getChildByTag(kTagSelect));
}

void TitleLayer::update(float dt) {
    // The camera stays put while the ball is in the lower half of the window. With a height of
    // 568, a ball at 200 moves nothing and a ball at 300 shifts the view up by 16.
    Scene::update(dt);
    // Up and down only: the ball leaves the plate, left of the middle, and a
    // sideways pan would show past the picture's edge.
    if (followBall_ && ball_ && ball_->getPositionY() > winSize_.height * 0.5f)
        moveCamera(Vec2(center_.x, ball_->getPositionY()));
}

// Turns a point into an offset from the window's middle: the middle itself gives 0, 0, and a point
// at 1.5 heights gives exactly one storey up. Eye and centre get the same x and y, so the view
// slides without tilting.
void TitleLayer::moveCamera(const Vec2& point) {
    const engine::Size now = engine::Director::getInstance()->getWinSize();
    const float x = point.x - now.width * 0.5f;
    const float y = point.y - now.height * 0.5f;
    camera_->setCenter(engine::Vec3(x, y, 0));
    camera_->setEye(x, y, 1);
}

void TitleLayer::moveToSelect() {
    if (SelectLayer* select = getSelectLayer())
        select->goToDetail(DataHelper::getInstance()->getStageSelected());
}

// Menus that were not built, such as help without its button, are skipped. startTouched() turns
// these off and returnTitle() turns them on again.
void TitleLayer::setTitleMenusEnabled(bool enabled) {
    if (engine::Menu* menu = menuAt(this, kTagStartMenu)) menu->setEnabled(enabled);
    if (engine::Menu* menu = menuAt(this, kTagHouseAdMenu)) menu->setEnabled(enabled);
    if (engine::Menu* menu = menuAt(this, kTagHelpMenu)) menu->setEnabled(enabled);
}

// Runs two timelines side by side, counted from the touch. The ball appears at 0.3 s, reaches the
// plate at 0.8 s and the upper storey's centre at 1.55 s, where hitBall() runs. The batter swings
// at 0.675 s and the bat sounds at 0.725 s. Changing one duration means adjusting the other
// sequence.
void TitleLayer::startTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    reportFlurryWithEvent("T_GAME_START");
    setTitleMenusEnabled(false);
    followBall_ = false;
    onTitleStorey_ = false;
    if (pitcher_) pitcher_->playAnimationThrow();

    const float w = winSize_.width;
    const float h = winSize_.height;
    const float batterMidY =
        batter_ ? batter_->getBoundingBox().getMidY() : 75 * GameViewHelper::scaleRatio().y;
    // The menus work again while the ball of returnTitle() is still dropping, so a start may
    // interrupt that drop. Stopping it also discards its closing callback, which would set
    // onTitleStorey_ back to true in the middle of the intro.
    ball_->stopAllActions();
    ball_->setPosition(pitcherPosition());
    ball_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::Show::create(),
        engine::MoveTo::create(0.5f, Vec2(center_.x + kPlateX * GameViewHelper::scaleRatio().y, batterMidY)),
        engine::MoveTo::create(0.75f, Vec2(center_.x, h * 1.5f)),
        engine::CallFunc::create([this] { hitBall(); }),
        engine::MoveBy::create(0.35f, Vec2(-0.4f * w, -0.35f * h)),
        engine::MoveBy::create(0.3f, Vec2(-0.2f * w, 0.25f * h))));

    if (batter_) {
        batter_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.675f), engine::CallFunc::create([this] {
                batter_->playAnimationSwing();
                // By now the ball has covered three quarters of its way down (0.375 of 0.5 s), so
                // following it picks up the rise that comes next.
                followBall_ = true;
            }),
            engine::DelayTime::create(0.05f), engine::CallFunc::create([] {
                SoundManager::getInstance()->playSound("SE_Bat_Metal.mp3", false, 1.0f, 0.0f, 1.0f);
            })));
    } else {
        // With no batter there is no swing to wait for, so the camera may follow at once.
        followBall_ = true;
    }
}

// Called from the ball's own sequence at the top of its rise. Following ends here, so the ball's
// last two moves do not drag the camera, and the final pan sets it exactly on the select storey.
void TitleLayer::hitBall() {
    RefPtr<engine::Sprite> effect = engine::Sprite::createWithSpriteFrameName("main_effect_hit.png");
    effect->setAnchorPoint(Vec2(0.5f, 0.5f));
    effect->setPosition(ball_->getPosition());
    addChild(effect, 9);
    followBall_ = false;
    SoundManager::getInstance()->playSound("SE_Hit.mp3", false, 1.0f, 0.0f, 1.0f);
    effect->runAction(engine::FadeOut::create(0.5f));
    moveCamera(Vec2(center_.x, winSize_.height * 1.5f));
}

void TitleLayer::returnTitle() {
    // Before the layout is built there is no ball to lead the camera, and the call does nothing.
    if (!ball_) return;
    // The ball stays hidden on the way down; it only serves as the moving point that update()
    // follows.
    ball_->setVisible(false);
    ball_->stopAllActions();
    // Starting at 1.5 heights matches the camera's rest on the select storey, so the pan begins
    // without a jump.
    ball_->setPosition(Vec2(winSize_.width * 0.5f, winSize_.height * 1.5f));
    // The ball comes to rest above the window's middle, so following it alone
    // would leave the title shifted; the pan ends at the title's own rest.
    ball_->runAction(engine::Sequence::create(engine::MoveTo::create(0.7f, pitcherPosition()),
                                              engine::CallFunc::create([this] {
                                                  followBall_ = false;
                                                  onTitleStorey_ = true;
                                                  moveCamera(center_);
                                              })));
    followBall_ = true;
    // Buttons and sprites are reset at once, not after the 0.7 s drop; startTouched() copes with a
    // touch that comes in between.
    setTitleMenusEnabled(true);
    if (batter_) batter_->playAnimationStay();
    if (pitcher_) pitcher_->playAnimationStay();
}

void TitleLayer::houseAdTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    launchWebView("appinfo");
    // Saving the time of this look restarts the waiting period that setNewBadge() measures.
    PrivateUserDefault::setLastViewDateMoreApps(TimerHelper::getTimeInSecond());
    if (getChildByTag(kTagNewBadge)) removeChildByTag(kTagNewBadge);
    reportFlurryWithEvent("T_HOUSEAD_APPS");
}

void TitleLayer::soundTouched(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle) return;
    // The index is the state the player has just switched to: 0 turns effects and music on,
    // anything else turns both off. The two settings are changed together so that one picture can
    // stand for both.
    const unsigned index = toggle->getSelectedIndex();
    engine::log("%s toggle.selected:%d", "soundTouched", static_cast<int>(index));
    SoundManager* sounds = SoundManager::getInstance();
    if (index == 0) {
        sounds->setSoundEnable(true);
        sounds->setBackgroundMusicEnable(true);
        sounds->playBackgroundMusic("BGM_Title.mp3", true);
        reportFlurryWithEvent("T_SOUND_ON");
    } else {
        sounds->setSoundEnable(false);
        sounds->setBackgroundMusicEnable(false);
        sounds->stopBackgroundMusic();
        reportFlurryWithEvent("T_SOUND_OFF");
    }
}

void TitleLayer::twitterTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    reportFlurryWithEvent("T_TWITTER");
    // The button sends text only; a picture goes along only when the storage permission event
    // calls tweetWithPermission() with true.
    tweetWithPermission(false);
}

void TitleLayer::helpTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    reportFlurryWithEvent("T_HELP");
    // The callback captures nothing, so it does not depend on this scene. The page is added under
    // kTagHelp, the tag isShowingTitle() looks for.
    RefPtr<engine::Node> help = Screens::help([] { onSceneEnter(1); });
    if (help) addChild(help, kTagHelp, kTagHelp);
}

void TitleLayer::rankingTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
    rankingShowLeaderBoard(1);
    reportFlurryWithEvent("T_WORLD_RANKING");
    showInterstitialAdEveryTime();
}

// Shows the badge if the last look was before the release date or too long ago, and leaves quietly
// if the button is missing or a badge is already there.
void TitleLayer::setNewBadge() {
    engine::Menu* menu = menuAt(this, portrait_ ? kTagHouseAdMenu : kTagStartMenu);
    if (!menu) return;
    engine::Node* button = menu->getChildByTag(kTagHouseAdButton);
    if (!button) return;
    const int lastView = PrivateUserDefault::getLastViewDateMoreApps();
    const int now = TimerHelper::getTimeInSecond();
    const bool beforeRelease = lastView < static_cast<int64_t>(CommonFunction::getEntryReleaseDate());
    // Widened to 64 bits so the subtraction cannot overflow an int. The comparison is strict, so
    // the badge returns from 864000 seconds on, which is ten days.
    const bool stale = static_cast<int64_t>(now) - lastView > kBadgeRefreshSeconds;
    if (!beforeRelease && !stale) return;
    if (getChildByTag(kTagNewBadge)) return;
    RefPtr<engine::Sprite> badge = engine::Sprite::createWithSpriteFrameName("title_new.png");
    const engine::Rect box = button->getBoundingBox();
    // The button's box is in the menu's coordinates while the badge is a child of the scene, so
    // the menu's position is added. With a menu at x 160, a right edge at 50 and a badge 40 wide,
    // the badge lands at 200.
    badge->setPosition(menu->getPosition() +
                       Vec2(box.getMaxX() - badge->getContentSize().width * 0.25f, box.getMaxY()));
    addChild(badge, kTagNewBadge, kTagNewBadge);
}

void TitleLayer::tweetWithPermission(bool withImage) {
    if (!withImage) {
        tweet("");
        return;
    }
    // The indicator stays up until afterCaptured() hides it, so every capture has to end in that
    // call.
    showIndicator();
    // The capture answers a few frames later: keep the scene alive until then.
    RefPtr<TitleLayer> self = retained(this);
    engine::captureScreen(
        [self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); },
        "result.png");
}

// The indicator goes first, whatever the result. A failed capture becomes an empty path, and the
// tweet is still offered, as text only.
void TitleLayer::afterCaptured(bool succeeded, const std::string& path) {
    hideIndicator();
    tweet(succeeded ? path : std::string());
}

void TitleLayer::tweet(const std::string& imagePath) {
    // snprintf cuts the text at 511 bytes plus the terminator, and a cut could fall inside a
    // multi-byte character, so count bytes, not letters, when making the message longer.
    char message[512];
    std::snprintf(message, sizeof(message), "%s%s%s%s", "＼ﾊﾟｯﾊﾟﾗﾊﾟ--♪／ ポルカンタ〜【開幕】", "\n#",
                  "ポルカンタ", "\n");
    if (!imagePath.empty())
        launchTwitterWithImage(message, imagePath);
    else
        launchTwitterWithMessage(message);
}
