/*
 * Builds the end-of-stage screen, plays its celebration and leads the player on. The whole layout
 * is made during init, and the later steps depend on the earlier ones: the cut-in flies to a
 * button that must already be placed, and the record board fits itself under menus that must
 * already be added. Music and the interstitial wait until the scene transition has finished. The
 * buttons report an event and then either replace the scene with the title scene or share the
 * result. One stage number picks the cut-in, the records and the shared text, so the three agree.
 */
#include "ClearLayer.h"

#include <algorithm>
#include <cstdio>

#include "DataHelper.h"
#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "RecordBoard.h"
#include "Screens.h"
#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"
#include "bridge/HostEvents.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/actions/Actions.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ParticleSystem.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr int kAndroid = static_cast<int>(engine::TargetPlatform::Android);

void playButtonSound() { SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f); }

// The two flags choose where the title scene opens: the title button passes false and true, the
// next and select buttons true and false. If no scene comes back, the current one stays.
void replaceWithTitle(bool atSelect, bool atDetail) {
    RefPtr<engine::Scene> title = Screens::title(atSelect, atDetail);
    if (title) engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, title));
}
}  // namespace

RefPtr<engine::Scene> ClearLayer::sceneWithResult(GameMode mode, long long score, bool isStageClear) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<ClearLayer> layer = createWithResult(mode, score, isStageClear);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1, 1);
    return scene;
}

RefPtr<ClearLayer> ClearLayer::createWithResult(GameMode mode, long long score, bool isStageClear) {
    RefPtr<ClearLayer> layer = retained(new ClearLayer());
    if (!layer->initWithResult(mode, score, isStageClear)) return nullptr;
    return layer;
}

// The window size, centre and platform must be set before initPortraitLayout, which reads all
// three. isStageClear is not kept; it matters during layout alone.
bool ClearLayer::initWithResult(GameMode mode, long long score, bool isStageClear) {
    if (!Node::init()) return false;
    gameMode_ = mode;
    scorePoint_ = score;
    winSize_ = engine::Director::getInstance()->getWinSize();
    setContentSize(winSize_);
    center_ = Vec2(winSize_.width * 0.5f, winSize_.height * 0.5f);
    platform_ = static_cast<int>(engine::getTargetPlatform());
    initPortraitLayout(isStageClear);
    return true;
}

// Null when the layout made no main menu, which is the case without the presentation, so callers
// have to check.
engine::Menu* ClearLayer::getMainMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kTagMainMenu));
}

// Null when the game is won and the presentation runs, because the title button then sits in the
// main menu.
engine::Menu* ClearLayer::getTitleMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kTagTitleMenu));
}

void ClearLayer::initPortraitLayout(bool isStageClear) {
    buttonScale_ = GameViewHelper::isAspectRatioWidePortrait() || GameViewHelper::isIphone4s() ? 0.9f : 1.0f;

    const Vec2 ratio = GameViewHelper::scaleRatio();
    RefPtr<engine::Sprite> back = engine::Sprite::createWithSpriteFrameName("ending_back.png");
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    back->setPosition(center_);
    // One scale for both axes: the picture is drawn wide and tall enough for every phone shape.
    back->setScale(ratio.y);
    addChild(back, kTagBackground, kTagBackground);

    // Gives a button anchored at the middle of its bottom edge, or null when it could not be made.
    // The caller checks all four before using them.
    auto makeButton = [this](const char* frame, void (ClearLayer::*handler)(engine::Ref*)) {
        RefPtr<MenuItemSpriteFrame> item = MenuItemSpriteFrame::createGrey(frame, this, handler);
        if (!item) return item;
        item->setAnchorPoint(Vec2(0.5f, 0));
        item->setScale(buttonScale_);
        return item;
    };
    RefPtr<MenuItemSpriteFrame> title = makeButton("ending_btn_title.png", &ClearLayer::titleTouched);
    RefPtr<MenuItemSpriteFrame> next = makeButton("ending_btn_nextstage.png", &ClearLayer::nextTouched);
    RefPtr<MenuItemSpriteFrame> twitter = makeButton("ending_btn_twitter.png", &ClearLayer::twitterTouched);
    RefPtr<MenuItemSpriteFrame> select = makeButton("ending_btn_stageselect.png", &ClearLayer::selectTouched);
    if (!title || !next || !twitter || !select) return;
    twitter->setTag(kTagTwitterButton);
    select->setTag(kTagSelectButton);

    // Later cases override earlier ones: 320 by default, 288 on Android, and 160 on a wide
    // portrait screen whatever the platform.
    float menuY = 320;
    if (platform_ == kAndroid) menuY = 320 * 0.9f;
    if (GameViewHelper::isAspectRatioWidePortrait()) menuY = 320 * 0.5f;
    const Vec2 menuPosition(center_.x, menuY);

    // DataHelper::nextMatch stores this flag when the last stage is cleared. Being stored, it can
    // still be true when another stage is cleared later.
    const bool wonGame = engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsWinGame, false);
    const bool presentation = isStageClear && DataHelper::getInstance()->getIsCutIn();
    // The presentation needs both a cleared stage and the cut-in flag that nextMatch raises on a
    // stage's last match. The main row then holds the title button in place of the next button if
    // the game is won. The title item goes into one menu or the other, not both.
    if (presentation) {
        RefPtr<engine::Menu> menu = wonGame ? engine::Menu::create(twitter, title, select)
                                            : engine::Menu::create(twitter, next, select);
        menu->setPosition(menuPosition);
        // This places the buttons in the row, so it has to come before flyCutin, which reads the
        // Twitter button's position.
        menu->alignItemsHorizontallyWithPadding(10);
        addChild(menu, kTagMainMenu, kTagMainMenu);

        particleEnding();

        char frame[64];
        std::snprintf(frame, sizeof(frame), "ending_cutin_%d.png", clearedStageNumber());
        RefPtr<engine::Sprite> cutin = engine::Sprite::createWithSpriteFrameName(frame);
        // Position and scaling work from the top-left corner. Half the width is taken off to
        // centre the picture, and its top edge starts 0.75 of its height above 0.725 of the
        // window: for a window 480 high and a picture 200 high, that is 348 + 150 = 498.
        cutin->setAnchorPoint(Vec2(0, 1));
        const engine::Size size = cutin->getContentSize();
        cutin->setPosition(
            Vec2(center_.x - size.width * 0.5f, winSize_.height * 0.725f + 0.75f * size.height));
        addChild(cutin, kZCutin);
        // Must be set before flyCutin, which runs its actions on this pointer.
        cutinSprite_ = cutin.get();
        flyCutin(twitter.get(), menu.get());
    }
    // Without the presentation there is no main menu, so the title button is
    // the way out even when the whole game is won.
    if (!wonGame || !presentation) {
        RefPtr<engine::Menu> menu = engine::Menu::create(title);
        // Sits 1.15 button heights under the main row's position: with menuY at 320 and a button
        // 60 high, y is 251.
        menu->setPosition(Vec2(center_.x, menuY - 1.15f * title->getBoundingBox().size.height));
        addChild(menu, kTagTitleMenu, kTagTitleMenu);
    }
    // Comes last because it looks up both menus by tag to find the free space.
    placeRecords();
}

void ClearLayer::placeRecords() {
    // Under the buttons, in the middle of the lit field the picture puts there.
    RefPtr<RecordBoard> board = RecordBoard::create("ending_record.png", clearedStageNumber() - 1);
    if (!board) return;
    // The window height is the starting value; any menu lower than that replaces it. Buttons are
    // anchored at their bottom edge, so a menu's y is taken as the bottom of its row.
    float lowest = winSize_.height;
    for (engine::Menu* menu : {getMainMenu(), getTitleMenu()})
        if (menu) lowest = std::min(lowest, menu->getPositionY());
    // Leaves 16 units of the height free: with the lowest menu at 251 and a board 300 high, the
    // limit is 235 / 300, about 0.78. The smaller of this and the screen's scale is used, so a
    // tall board shrinks rather than covering the buttons.
    const float fits = (lowest - 16) / board->getContentSize().height;
    board->setScale(std::min(GameViewHelper::scaleRatio().y, fits));
    board->setPosition(Vec2(center_.x, lowest * 0.5f));
    addChild(board, kTagRecords, kTagRecords);
}

// The button's position is in menu coordinates, so it goes through world space into this layer's.
// That point is the button's bottom middle, and half its height more gives its centre. The
// cut-in's top-left corner, its anchor, ends there.
void ClearLayer::flyCutin(engine::Node* twitterButton, engine::Menu* mainMenu) {
    const Vec2 world = mainMenu->convertToWorldSpace(twitterButton->getPosition());
    const Vec2 target =
        convertToNodeSpace(world) + Vec2(0, twitterButton->getBoundingBox().size.height * 0.5f);
    // The sequence lasts one second: 0.15 s of waiting, 0.15 s of scaling, 0.35 s of holding and
    // 0.35 s of flight. Only then does the logo light up and the small picture begin to rock, 15
    // degrees one way and back.
    cutinSprite_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.15f), engine::ScaleTo::create(0.15f, 1.0f),
        engine::DelayTime::create(0.35f),
        engine::Spawn::create(engine::MoveTo::create(0.35f, target), engine::ScaleTo::create(0.35f, 0.2f)),
        engine::CallFunc::create([this] {
            showEffectLight();
            cutinSprite_->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::RotateBy::create(0.5f, 15), engine::RotateBy::create(0.5f, -15))));
        })));
}

void ClearLayer::showEffectLight() {
    float y = GameViewHelper::scaleRatio().y * 455;
    if (platform_ == kAndroid) y *= 0.925f;
    const Vec2 position(center_.x, y);

    RefPtr<engine::Sprite> logo = engine::Sprite::createWithSpriteFrameName("ending_rogo_congratu.png");
    logo->setAnchorPoint(Vec2(0.5f, 0));
    logo->setPosition(position);
    // Starts invisible so that the fade at the end of the method has something to bring in.
    logo->setOpacity(0);
    addChild(logo, 1, 1);

    RefPtr<engine::Sprite> light = engine::Sprite::createWithSpriteFrameName("ending_rogo_ef_1.png");
    light->setAnchorPoint(Vec2(0.5f, 0));
    light->setPosition(position);
    addChild(light, 1, 1);
    // The light removes itself when the flash ends. Without an animation it goes at once, so no
    // still frame is left over the logo.
    RefPtr<engine::Animate> flash = AnimateCreator::createAnimate("ending_rogo_ef_%d.png", 1, 7, 0.1f);
    if (flash)
        light->runAction(engine::Sequence::create(flash, engine::RemoveSelf::create()));
    else
        light->removeFromParent();

    logo->runAction(engine::FadeIn::create(0.6f));
}

void ClearLayer::particleEnding() {
    RefPtr<engine::ParticleSystemQuad> particles =
        engine::ParticleSystemQuad::create("ending_particle.plist");
    // A missing particle file costs only the effect; the rest of the screen is still built.
    if (!particles) return;
    particles->setPosition(VisibleRect::top() + Vec2(0, 150));
    addChild(particles, kTagParticle, kTagParticle);
}

void ClearLayer::onEnter() {
    Node::onEnter();
    onSceneEnter(2);
    RefPtr<engine::EventListenerCustom> permission = engine::EventListenerCustom::create(
        HostEvents::kPermissionsResultExternalStorage, [this](engine::EventCustom* event) {
            auto* flag = static_cast<engine::Value*>(event->getUserData());
            // The event may come without data, in which case nothing is shared.
            if (flag) tweetWithPermission(flag->asBool());
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(permission,
                                                                                                  this);
}

void ClearLayer::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    SoundManager::getInstance()->playBackgroundMusic("BGM_Result.mp3", true);
    showInterstitialAd();
}

void ClearLayer::onExit() {
    // Undoes the registration in onEnter, so that entering again does not leave two listeners
    // answering one event.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

// The raised count is saved first, and the same number goes to the report and to the ad call: a
// stored 4 becomes 5 for all three.
void ClearLayer::showInterstitialAd() {
    const int count = PrivateUserDefault::getPlayCount() + 1;
    PrivateUserDefault::setPlayCount(count);
    reportFlurryWithGameCount(count);
    showInterstitialAdWithCount(count);
}

// Unlike the next and select buttons, this one stops the result music and asks for an ad on every
// accepted press.
void ClearLayer::titleTouched(engine::Ref* sender) {
    // A second tap during the fade must not start another scene change.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    reportFlurryWithEvent("E_TITLE_BUTTON");
    showInterstitialAdEveryTime();
    replaceWithTitle(false, true);
}

// Picks no stage itself: nextMatch has already moved the selection on. It opens the same place as
// selectTouched, and the two differ in the event they report.
void ClearLayer::nextTouched(engine::Ref*) {
    playButtonSound();
    reportFlurryWithEvent("E_NEXT_BUTTON");
    replaceWithTitle(true, false);
}

void ClearLayer::selectTouched(engine::Ref*) {
    playButtonSound();
    reportFlurryWithEvent("E_OTHER_BUTTON");
    replaceWithTitle(true, false);
}

void ClearLayer::twitterTouched(engine::Ref*) {
    playButtonSound();
    reportFlurryWithEvent("E_TWITTER");
    tweetWithPermission(false);
}

// Both answers lead to the tweet. twitterTouched passes false and relies on that, so a test of the
// argument here would silence the button.
void ClearLayer::tweetWithPermission(bool) { tweet(); }

const char* ClearLayer::stageName(int stageNumber) {
    static const char* const names[] = {"練習試合", "地区予選",   "甲子園",
                                        "世界大会", "宇宙リーグ", "神リーグ"};
    // Numbers count from 1. Anything outside 1 to 6 gives an empty name, which keeps the table
    // lookup in range.
    if (stageNumber < 1 || stageNumber > 6) return "";
    return names[stageNumber - 1];
}

std::string ClearLayer::tweetText(int stageNumber) {
    char text[512];
    std::snprintf(text, sizeof(text), "%s%s%s%s%s", stageName(stageNumber),
                  "クリア！\n俺たちの夢はまだまだこれからだ・・・！！", "\n#", "ポルカンタ", "\n");
    return text;
}

int ClearLayer::clearedStageNumber() {
    // The selected stage stays at the last one once every stage is cleared;
    // the number of the stage just cleared goes on to the sixth.
    DataHelper* data = DataHelper::getInstance();
    // Clearing stage index 2 makes both numbers 3, but clearing index 5 gives 6 here while the
    // selection stays at 5. That is why this number is asked first.
    const int cleared = data->getStageClearedNumber();
    return cleared > 0 ? cleared : data->getStageSelected();
}

void ClearLayer::tweet() {
    const int n = clearedStageNumber();
    char image[64];
    std::snprintf(image, sizeof(image), "images/ending_cutin_%d.png", n);
    launchTwitterWithImage(tweetText(n), image);
}
