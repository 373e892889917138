/*
 * Runs the stage select as two pages side by side: the stage list, and the detail of one stage,
 * which slides in from the right. A stage tap records the stage in DataHelper and builds the
 * detail; from there the player picks an item, saves a checkpoint against a rewarded video, or
 * starts the match. The detail is thrown away and rebuilt for each stage, so the raw pointers to
 * its buttons, labels and markers hold only until the next rebuild or the end of a back slide. The
 * save popup and the hints lie over both pages.
 */
#include "SelectLayer.h"

#include <algorithm>
#include <string>

#include "DataHelper.h"
#include "GameKeys.h"
#include "GameMode.h"
#include "PrivateUserDefault.h"
#include "RecordBoard.h"
#include "Screens.h"
#include "SelectTutLayer.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/NodePlacement.h"
#include "Utils/RewardVideo.h"
#include "bridge/HostEvents.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr float kIconScale = 0.7f;
// Also the wait before backTouched empties the detail page, so the page is cleared once it is out
// of sight.
constexpr float kSlideTime = 0.25f;
constexpr const char* kItemFont = "main_select2_frame_item_font-export2x.fnt";
// Tags of the page slides and of the delayed emptying of the detail page, so
// a later slide or a new detail can cancel them.
constexpr int kSlideActionTag = 0x5e1ec6;
constexpr int kClearDetailActionTag = 0x5e1ec7;

void playButtonSound() { SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f); }

// A menu at the origin, so its items are placed in the parent's space.
RefPtr<engine::Menu> menuAtOrigin(RefPtr<engine::MenuItem> item) {
    RefPtr<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    // A null item gives an empty menu instead of a failure.
    if (item) menu->addChild(item);
    return menu;
}

RefPtr<engine::Sprite> sprite(const std::string& frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

std::string numbered(const char* format, int n) {
    char name[128];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

// The button pointers are null while the detail page is empty, so a null button is passed over.
void setEnabled(MenuItemSpriteFrame* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

// One of the two item switches of the detail page and where its state lives.
struct SelectLayer::ItemSwitch {
    // inUse points into the layer, while button and label are copies of pointers that change with
    // every rebuilt page. Make a switch afresh for each tap and do not keep it.
    bool* inUse;
    MenuItemSpriteFrame* button;
    engine::Label* label;
    // The stock functions are called as they are; setFlag is a member pointer and needs the
    // DataHelper instance.
    int (*getStock)();
    void (*setStock)(int);
    void (DataHelper::*setFlag)(bool);
};

// The video listener's callback captures this layer, so it must not outlive it.
SelectLayer::~SelectLayer() { removeVideoListener(); }

RefPtr<SelectLayer> SelectLayer::create() { return engine::makeInitialized<SelectLayer>(); }

// Opens straight on the detail of the stage stored in DataHelper, without a slide. The scene holds
// the layer once it is added, so the local reference may go.
RefPtr<engine::Scene> SelectLayer::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<SelectLayer> layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    layer->goToDetail(DataHelper::getInstance()->getStageSelected());
    return scene;
}

bool SelectLayer::init() {
    if (!ModalLayer::init()) return false;
    winSize_ = engine::Director::getInstance()->getWinSize();
    isTitle_ = false;
    // Both switches start off, here and in DataHelper. The two copies must agree, because
    // placeItemPanel reads DataHelper's back into these fields.
    powerInUse_ = false;
    slowInUse_ = false;
    DataHelper::getInstance()->setIsPower(false);
    DataHelper::getInstance()->setIsSlow(false);

    RefPtr<engine::Sprite> back = sprite("select_back.png");
    back->setAnchorPoint(Vec2(0.5f, 0));
    back->setPosition(Vec2(winSize_.width * 0.5f, 0));
    // The tag constants serve as z-order too, here and for the other children of the layer, so
    // changing one also changes what lies on top.
    addChild(back, kTagBackground, kTagBackground);

    RefPtr<engine::Node> list = engine::Node::create();
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(Vec2(0, 0));
    addChild(list, kTagStageList, kTagStageList);
    stageList_ = list.get();

    RefPtr<engine::Node> detail = engine::Node::create();
    detail->setAnchorPoint(Vec2(0, 0));
    // The detail waits one screen width to the right: on a screen 320 wide the list stands at 0
    // and the detail at 320.
    detail->setPosition(Vec2(winSize_.width, 0));
    addChild(detail, kTagDetail, kTagDetail);
    detail_ = detail.get();

    RefPtr<engine::Node> popup = engine::Node::create();
    popup->setAnchorPoint(Vec2(0, 0));
    popup->setPosition(Vec2(0, 0));
    popup->setVisible(false);
    addChild(popup, kTagPopup, kTagPopup);
    popup_ = popup.get();

    createSelect1();
    return true;
}

// A layer that has left the stage drops its video listener, so a completion that comes later saves
// nothing through it.
void SelectLayer::onExit() {
    removeVideoListener();
    ModalLayer::onExit();
}

// --- stage list -------------------------------------------------------------------

void SelectLayer::createSelect1() {
    const float w = winSize_.width;
    const float h = winSize_.height;
    RefPtr<engine::Sprite> frame = sprite("main_select_frame.png");
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(Vec2(w * 0.5f, h * 0.5f));
    stageList_->addChild(frame, kTagStageFrame, kTagStageFrame);
    // The frame's box in the list's space; the back button is placed from its lower edge.
    const engine::Rect frameBox = frame->getBoundingBox();

    DataHelper* data = DataHelper::getInstance();
    const int unlocked = data->getStageUnlocked();
    const bool wonGame = store()->getBoolForKey(GameKeys::kIsWinGame, false);
    for (int i = 0; i < DataHelper::kStageCount; ++i) {
        const std::string face = numbered("main_select_btn_stage_%d.png", i + 1);
        RefPtr<MenuItemSpriteFrame> button = MenuItemSpriteFrame::createGrey(
            face, [this](engine::Ref* s) { stageTouched(s); }, "main_select_btn_stage_lock.png");
        // A stage whose button cannot be made is skipped along with its mark; the others keep
        // their places, since positions come from the index.
        if (!button) continue;
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The tag carries the stage index to stageTouched.
        button->setTag(i);
        // Buttons stand 51.5 units apart: 31, 82.5, 134 and so on.
        button->setPosition(Vec2((103 * i + 62) * 0.5f, h * 0.535f));
        button->setEnabled(i <= unlocked);
        // With unlocked at 2, stages 0 to 2 can be pressed, 0 and 1 count as cleared and 2 does
        // not. The last stage has no later one whose unlocking would show it cleared, so the
        // kIsWinGame flag decides for it.
        const bool cleared = i < unlocked || (unlocked == DataHelper::kStageCount - 1 && wonGame);
        const engine::Rect box = button->getBoundingBox();
        RefPtr<engine::Sprite> mark = sprite(cleared ? numbered("main_select_stage_clear_%d.png", i + 1)
                                                     : std::string("main_select_stage_unclear.png"));
        mark->setAnchorPoint(Vec2(0.5f, 1));
        mark->setPosition(Vec2(box.getMidX(), box.getMinY() - 5));
        stageList_->addChild(menuAtOrigin(button), 3);
        stageList_->addChild(mark, 3);
    }

    RefPtr<MenuItemSpriteFrame> back = MenuItemSpriteFrame::createGrey(
        "main_select_btn_back.png", [this](engine::Ref* s) { backTouched(s); });
    if (back) {
        back->setAnchorPoint(Vec2(0.5f, 0));
        // backTouched serves both pages and tells them apart by this tag.
        back->setTag(kTagListBack);
        back->setPosition(Vec2(w * 0.5f, frameBox.getMinY() + 0.65f * back->getContentSize().height));
        stageList_->addChild(menuAtOrigin(back), 3);
    }
}

// Stores the stage and builds its detail while the list is still in view. The slide is left to
// playTouched, which also takes the loading overlay down; if no overlay could be made, it is
// called at once so that the player does not stay on the list.
void SelectLayer::stageTouched(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int stage = button->getTag();
    playButtonSound();
    DataHelper::getInstance()->setStageSelected(stage);
    createSelect2(stage);
    RefPtr<engine::Node> loading = Screens::pauseMenu(this, true);
    if (loading) {
        onSceneEnter(4);
        addChild(loading, kTagLoading, kTagLoading);
    } else {
        playTouched();
    }
}

// Moves the list out to the left and the detail in. The overlay is removed only if there is one,
// because stageTouched also comes here without it.
void SelectLayer::playTouched() {
    playButtonSound();
    slideTo(-winSize_.width, 0);
    onSceneEnter(5);
    if (getChildByTag(kTagLoading)) removeChildByTag(kTagLoading);
}

// Shows the detail at once, with no slide. Slides still running are stopped first, or they would
// go on moving the pages away from the positions set here. The list is off screen afterwards, so
// its menus are switched off, as slideTo would do.
void SelectLayer::goToDetail(int stage) {
    createSelect2(stage);
    DataHelper::getInstance()->setStageSelected(stage);
    stageList_->stopActionByTag(kSlideActionTag);
    detail_->stopActionByTag(kSlideActionTag);
    stageList_->setPosition(Vec2(-winSize_.width, 0));
    detail_->setPosition(Vec2(0, 0));
    setPageMenusEnabled(stageList_, false);
    onSceneEnter(5);
}

// A page that slides away takes no presses: a quick second tap meant for the
// page above must not land on a button passing underneath.
void SelectLayer::setPageMenusEnabled(engine::Node* page, bool enabled) {
    for (const auto& child : page->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) menu->setEnabled(enabled);
}

// Moves both pages to the given x positions; 0 is the place in view. The list takes presses only
// when it is the page coming in. The detail's menus are switched off on the way out and never on
// here, because the detail that slides in was just built by createSelect2 with fresh menus.
void SelectLayer::slideTo(float listX, float detailX) {
    setPageMenusEnabled(stageList_, listX == 0);
    if (detailX != 0) setPageMenusEnabled(detail_, false);
    // Two moves on one page would pull against each other, so the old one goes first; the new one
    // starts from wherever the page stands.
    stageList_->stopActionByTag(kSlideActionTag);
    detail_->stopActionByTag(kSlideActionTag);
    RefPtr<engine::MoveTo> list = engine::MoveTo::create(kSlideTime, Vec2(listX, 0));
    RefPtr<engine::MoveTo> detail = engine::MoveTo::create(kSlideTime, Vec2(detailX, 0));
    list->setTag(kSlideActionTag);
    detail->setTag(kSlideActionTag);
    stageList_->runAction(list);
    detail_->runAction(detail);
}

// --- detail page --------------------------------------------------------------------

engine::Menu* SelectLayer::detailMenu() const {
    // Null while the detail page is empty, so callers test it.
    return dynamic_cast<engine::Menu*>(detail_->getChildByTag(kTagDetailMenu));
}

// Rebuilds the detail page of a stage from nothing. The frame comes first, since the buttons, the
// match row, the item panel and the records are all placed from frameBox_.
void SelectLayer::createSelect2(int stage) {
    // A back slide still on its way must not empty the page being built now.
    detail_->stopActionByTag(kClearDetailActionTag);
    detail_->removeAllChildren();
    frameBox_ = engine::Rect();
    // These point at children just removed, so they are cleared before anything can use them.
    backButton_ = playButton_ = saveButton_ = powerButton_ = slowButton_ = nullptr;
    powerLabel_ = slowLabel_ = nullptr;
    savedMarker_ = playerMarker_ = opponentMarker_ = nullptr;

    const float w = winSize_.width;
    const float h = winSize_.height;
    RefPtr<engine::Sprite> frame = sprite(numbered("main_select2_frame_%d.png", stage + 1));
    frame->setAnchorPoint(Vec2(0.5f, 1));
    // The frame hangs from its top edge: flush with the top of the screen on this one device,
    // elsewhere 35 scaled units below it.
    frame->setPosition(GameViewHelper::isIphone4s()
                           ? Vec2(w * 0.5f, h)
                           : Vec2(w * 0.5f, h - 35 * GameViewHelper::scaleRatio().y));
    detail_->addChild(frame, 0, 0);
    frameBox_ = frame->getBoundingBox();

    RefPtr<MenuItemSpriteFrame> back = MenuItemSpriteFrame::createGrey(
        "main_select2_btn_back.png", [this](engine::Ref* s) { backTouched(s); });
    RefPtr<MenuItemSpriteFrame> play = MenuItemSpriteFrame::createGrey(
        "main_select2_btn_play.png", [this](engine::Ref* s) { startTouched(s); });
    RefPtr<MenuItemSpriteFrame> save = MenuItemSpriteFrame::createGrey(
        "main_select2_btn_save.png", [this](engine::Ref* s) { saveTouched(s); });
    back->setTag(kTagDetailBack);
    backButton_ = back.get();
    playButton_ = play.get();
    saveButton_ = save.get();
    RefPtr<engine::Menu> menu = engine::Menu::create(back, play, save);
    menu->alignItemsHorizontallyWithPadding(10);
    menu->setPosition(Vec2(w * 0.5f, frameBox_.getMinY() + back->getContentSize().height));
    detail_->addChild(menu, kTagDetailMenu, kTagDetailMenu);

    // Must come before the save check at the end, because it restores the stage's progress and so
    // can change the current match.
    createDetailSelect2(stage);

    // The player's records fill the sky under the detail, in the middle of it.
    if (RefPtr<RecordBoard> records = RecordBoard::create("main_select2_record.png", stage)) {
        const float below = frameBox_.getMinY();
        // Scales the board to leave 16 units of the space free and never enlarges it: with 116
        // units below the frame, a board 200 high gets (116 - 16) / 200 = 0.5.
        const float fits = (below - 16) / records->getContentSize().height;
        records->setScale(std::min(1.0f, fits));
        records->setPosition(Vec2(w * 0.5f, below * 0.5f));
        detail_->addChild(records, 0, kTagRecords);
    }

    DataHelper* data = DataHelper::getInstance();
    // The checkpoint already stands at the current match, so there is nothing to save.
    if (data->getMatchByStage(stage) == data->getIndexSavedByStage(stage)) disableSaveButton();
}

void SelectLayer::disableSaveButton() {
    if (!saveButton_) return;
    saveButton_->setEnabled(false);
    saveButton_->setColor(MenuItemSpriteFrame::kPressedGrey);
}

// Where the player's figure and the opponent marker start and end their moves.
struct SelectLayer::MarkerPath {
    // The player's points lie below a slot's picture, the opponent marker's in the middle of it.
    Vec2 playerStart, playerTarget, markerStart, markerTarget;
};

// Fills the page with the match row, the markers and the item panel. The move flag is read at the
// start and cleared at the end, so the markers walk once after a win and stand still when the page
// is opened again.
void SelectLayer::createDetailSelect2(int stage) {
    DataHelper* data = DataHelper::getInstance();
    const int saved = data->getIndexSavedByStage(stage);
    // After a relaunch the stage comes back at the match it had reached.
    data->restoreProgressForStage(stage);
    const int match = data->getMatchByStage(stage);
    const bool arrivedByWin = data->getIsMove();

    placeMarkers(placeMatchRow(stage, saved, match, arrivedByWin));
    placeItemPanel();
    if (arrivedByWin && store()->getBoolForKey(GameKeys::kIsFirstSave, true)) showFirstSaveHint();
    data->setIsMove(false);
}

// Places one picture of the row with its blank underneath and, on the saved slot, the save mark.
// Slots stand 38.5 units apart: 25, 63.5, 102. The returned box is the scaled picture's, from
// which the caller takes the marker positions.
engine::Rect SelectLayer::placeMatchSlot(int slot, const std::string& face, float rowTop, bool saved) {
    const float s = kIconScale;
    engine::Sprite* picture =
        placeChild(detail_, sprite(face), Vec2(0.5f, 1), Vec2((77 * slot + 50) * 0.5f, rowTop), 1, s);
    const engine::Rect box = picture->getBoundingBox();
    if (saved) {
        // Stays null if no slot is the saved one, so later use has to test it.
        savedMarker_ = placeChild(detail_, sprite("main_select2_save.png"), Vec2(1, 0),
                                  Vec2(box.getMaxX(), box.getMaxY() + 4.5f), 1);
    }
    placeChild(detail_, sprite("main_select2_blank.png"), Vec2(0.5f, 1),
               Vec2(box.getMidX(), box.getMinY() - 7.5f), 1, s);
    return box;
}

// Places the stage's enemies and the trophy in a row and works out where the markers go. After a
// win that leads to match 2 they start at slot 1 and end at slot 2.
SelectLayer::MarkerPath SelectLayer::placeMatchRow(int stage, int saved, int match, bool arrivedByWin) {
    const StageModel model = DataHelper::getInstance()->getStageModelAt(stage);
    const int enemies[DataHelper::kMatchesPerStage] = {
        model.getEnemy1(), model.getEnemy2(), model.getEnemy3(), model.getEnemy4(), model.getEnemy5()};
    // The row's top lies 32.5 percent of the frame's height below its upper edge: 130 units for a
    // frame 400 high.
    const float rowTop = frameBox_.getMaxY() - 0.325f * frameBox_.size.height;
    bool haveTarget = false, haveStart = false;
    MarkerPath path;
    // Runs one slot past the enemies for the trophy, so a match number equal to kMatchesPerStage
    // puts the markers there.
    for (int i = 0; i <= DataHelper::kMatchesPerStage; ++i) {
        const std::string face = i < DataHelper::kMatchesPerStage
                                     ? numbered("main_select2_enemy%d.png", enemies[i])
                                     : numbered("main_select2_trophy_%d.png", stage + 1);
        const engine::Rect box = placeMatchSlot(i, face, rowTop, i == saved);
        const Vec2 foot(box.getMidX(), box.getMinY() - 7.5f);
        const Vec2 middle(box.getMidX(), box.getMidY());
        if (i == match) {
            path.playerTarget = foot;
            path.markerTarget = middle;
            haveTarget = true;
        }
        if (i == match - 1) {
            path.playerStart = foot;
            path.markerStart = middle;
            haveStart = true;
        }
    }
    // A match number outside the row leaves no target. The markers then go to the middle of the
    // frame, and the log tells which match it was.
    if (!haveTarget) {
        engine::logAt(engine::LogPriority::Warning, "SelectLayer", "match %d of stage %d has no slot", match,
                      stage);
        path.playerTarget = path.markerTarget = Vec2(frameBox_.getMidX(), rowTop);
    }
    // Without a win, or at match 0 with no slot before it, start and target are the same and the
    // markers do not travel.
    if (!arrivedByWin || !haveStart) {
        path.playerStart = path.playerTarget;
        path.markerStart = path.markerTarget;
    }
    return path;
}

// The player's figure walks for half a second; the opponent marker waits for that and then hops
// over in 0.3 seconds. When start and target are equal the figure stands still and the marker hops
// on the spot.
void SelectLayer::placeMarkers(const MarkerPath& path) {
    playerMarker_ = placeChild(detail_, sprite("main_select2_player.png"), Vec2(0.5f, 1), path.playerStart, 1,
                               kIconScale);
    playerMarker_->runAction(engine::MoveTo::create(0.5f, path.playerTarget));

    opponentMarker_ = placeChild(detail_, sprite("main_select2_enemy_choice.png"), Vec2(0.5f, 0.5f),
                                 path.markerStart, 1, kIconScale);
    opponentMarker_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::JumpTo::create(0.3f, path.markerTarget, 12, 1)));
}

void SelectLayer::placeItemPanel() {
    DataHelper* data = DataHelper::getInstance();
    engine::Sprite* panel = placeChild(detail_, sprite("main_select2_frame_item.png"), Vec2(1, 1),
                                       Vec2(frameBox_.getMaxX() - 5, frameBox_.getMaxY() - 10), 1);
    // The numbers show the stock without the item switched on, because toggleItem takes that one
    // out at the tap.
    powerLabel_ = placeChild(
        detail_,
        engine::Label::createWithBMFont(kItemFont, std::to_string(PrivateUserDefault::getNumberPower())),
        Vec2(1, 0), Vec2(frameBox_.getMaxX() - 23, frameBox_.getMidY() + 45), 2);
    slowLabel_ = placeChild(
        detail_,
        engine::Label::createWithBMFont(kItemFont, std::to_string(PrivateUserDefault::getNumberSlow())),
        Vec2(1, 0), Vec2(frameBox_.getMaxX() - 23, frameBox_.getMidY() - 10), 2);

    RefPtr<MenuItemSpriteFrame> power = MenuItemSpriteFrame::createGrey(
        "main_select2_frame_item_icon_1.png", [this](engine::Ref* s) { powerTouched(s); });
    RefPtr<MenuItemSpriteFrame> slow = MenuItemSpriteFrame::createGrey(
        "main_select2_frame_item_icon_2.png", [this](engine::Ref* s) { slowTouched(s); });
    for (const auto& [button, inUse] :
         {std::pair{power.get(), data->getIsPower()}, std::pair{slow.get(), data->getIsSlow()}}) {
        RefPtr<engine::Sprite> use = sprite("main_select2_frame_item_use.png");
        // The mark sits to the left of the icon as a child of the button. With cascading opacity
        // it appears and vanishes with the button, so a single opacity value shows the whole
        // switch.
        use->setAnchorPoint(Vec2(1, 0.5f));
        use->setPosition(Vec2(-2.5f, button->getContentSize().height * 0.5f));
        button->addChild(use, 1, 1);
        // Invisible while off, yet still pressable.
        button->setCascadeOpacityEnabled(true);
        button->setOpacity(inUse ? 255 : 0);
    }
    // Copies DataHelper's state, so that the fields toggleItem goes by match the opacity just set.
    powerInUse_ = data->getIsPower();
    slowInUse_ = data->getIsSlow();
    powerButton_ = power.get();
    slowButton_ = slow.get();
    RefPtr<engine::Menu> items = engine::Menu::create(power, slow);
    items->alignItemsVerticallyWithPadding(18);
    // The menu is a child of the panel, so its position is in the panel's space.
    placeChild(panel, items, Vec2(0.5f, 0.5f),
               Vec2(panel->getContentSize().width * 0.5f, panel->getContentSize().height * 0.5f), 1);
}

// The first win that brings the player here shows where saving is, with every other button held.
void SelectLayer::showFirstSaveHint() {
    // Cleared before the hint is up, so it is shown once. The save button is not touched here;
    // pressing it runs saveTouched, which gives the other four back.
    store()->setBoolForKey(GameKeys::kIsFirstSave, false);
    setEnabled(backButton_, false);
    setEnabled(playButton_, false);
    setEnabled(powerButton_, false);
    setEnabled(slowButton_, false);
    detail_->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.45f),
                                 engine::CallFunc::create([this] { showHint(SelectTutLayer::kSaveHint); })));
}

// One hint at a time, over the whole layer.
void SelectLayer::showHint(int type) {
    // Made before the old hint is removed: if it cannot be made, the one on screen stays.
    RefPtr<SelectTutLayer> hint = SelectTutLayer::createWithType(type);
    if (!hint) return;
    removeChildByTag(kTagTutorial);
    hint->setAnchorPoint(Vec2(0, 0));
    hint->setPosition(Vec2(0, 0));
    addChild(hint, kTagTutorial, kTagTutorial);
}

// --- item switches ------------------------------------------------------------------

SelectLayer::ItemSwitch SelectLayer::powerSwitch() {
    // Reads the button and label as they are now, so the result fits the page currently built.
    return {&powerInUse_,
            powerButton_,
            powerLabel_,
            &PrivateUserDefault::getNumberPower,
            &PrivateUserDefault::setNumberPower,
            &DataHelper::setIsPower};
}

SelectLayer::ItemSwitch SelectLayer::slowSwitch() {
    return {&slowInUse_,
            slowButton_,
            slowLabel_,
            &PrivateUserDefault::getNumberSlow,
            &PrivateUserDefault::setNumberSlow,
            &DataHelper::setIsSlow};
}

void SelectLayer::powerTouched(engine::Ref*) { toggleItem(powerSwitch(), slowSwitch()); }

void SelectLayer::slowTouched(engine::Ref*) { toggleItem(slowSwitch(), powerSwitch()); }

// Puts the item back into the stock and turns its display and flag off. Call it only for an item
// in use; otherwise the stock would gain an item that was never taken.
void SelectLayer::switchItemOff(const ItemSwitch& item) {
    *item.inUse = false;
    const int stock = item.getStock() + 1;
    item.setStock(stock);
    if (item.label) item.label->setString(std::to_string(stock));
    if (item.button) item.button->setOpacity(0);
    (DataHelper::getInstance()->*item.setFlag)(false);
}

// Switches the chosen item on or off and keeps the stock in step: an item in use has already left
// it. With 3 power and 1 slow left while slow is in use, a tap on power leaves 2 power and returns
// slow to 2.
void SelectLayer::toggleItem(const ItemSwitch& chosen, const ItemSwitch& other) {
    if (*chosen.inUse) {
        playButtonSound();
        switchItemOff(chosen);
        return;
    }
    const int stock = chosen.getStock();
    // With nothing in stock the tap does nothing, not even a sound.
    if (stock < 1) return;
    playButtonSound();
    *chosen.inUse = true;
    chosen.setStock(stock - 1);
    if (chosen.label) chosen.label->setString(std::to_string(stock - 1));
    if (chosen.button) chosen.button->setOpacity(255);
    (DataHelper::getInstance()->*chosen.setFlag)(true);
    // Switching an item on is what ends the item hint: the buttons showItemTut held are released
    // and the hint is removed.
    setDetailButtonsEnabled(true);
    removeChildByTag(kTagTutorial);
    // Only one item goes into a match.
    if (*other.inUse) switchItemOff(other);
}

// Covers back, play and save. The item switches are left to the caller; saveTouched enables them
// itself.
void SelectLayer::setDetailButtonsEnabled(bool enabled) {
    setEnabled(backButton_, enabled);
    setEnabled(playButton_, enabled);
    // A checkpoint already at the current match stays unsavable whatever a hint did.
    DataHelper* data = DataHelper::getInstance();
    const int stage = data->getStageSelected();
    const bool saveSettled = data->getMatchByStage(stage) == data->getIndexSavedByStage(stage);
    setEnabled(saveButton_, enabled && !saveSettled);
}

// --- save ---------------------------------------------------------------------------

void SelectLayer::saveTouched(engine::Ref*) {
    playButtonSound();
    // Releases what the first save hint may have held, and then takes the hint down. The popup
    // disables the menu as a whole, which leaves each button's own state alone.
    setDetailButtonsEnabled(true);
    setEnabled(slowButton_, true);
    setEnabled(powerButton_, true);
    removeChildByTag(kTagTutorial);
    createSavePopup();
}

void SelectLayer::createSavePopup() {
    // The page behind the popup takes no presses until closeSavePopup enables its menu again.
    if (engine::Menu* menu = detailMenu()) menu->setEnabled(false);
    // A new popup is a new offer. An ask left over from an earlier one would make yesTouched
    // return at once.
    saveVideo_.reset();
    popup_->removeAllChildren();
    popup_->setVisible(true);
    const float w = winSize_.width;

    RefPtr<engine::Sprite> frame = sprite("main_select2_popup_frame.png");
    frame->setAnchorPoint(Vec2(0.5f, 0));
    // Placed from the detail frame's box, so a detail page must have been built before.
    frame->setPosition(Vec2(w * 0.5f, frameBox_.getMinY() + 5));
    popup_->addChild(frame, kTagPopupPicture, kTagPopupPicture);
    const engine::Rect frameBox = frame->getBoundingBox();

    RefPtr<engine::Sprite> text = sprite("main_select2_popup_text.png");
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(Vec2(w * 0.5f, frameBox.getMaxY() - 2 * text->getContentSize().height));
    popup_->addChild(text, kTagPopupPicture, kTagPopupPicture);

    RefPtr<MenuItemSpriteFrame> yes = MenuItemSpriteFrame::createGrey(
        "main_select2_popup_btn_yes.png", [this](engine::Ref* s) { yesTouched(s); });
    RefPtr<MenuItemSpriteFrame> no = MenuItemSpriteFrame::createGrey(
        "main_select2_popup_btn_no.png", [this](engine::Ref* s) { noTouched(s); });
    yes->setTag(kTagDetailBack);
    no->setTag(kTagDetailBack);
    RefPtr<engine::Menu> menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(25);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setPosition(Vec2(w * 0.5f, frameBox.getMinY() + 1.25f * yes->getContentSize().height));
    popup_->addChild(menu, kTagPopupMenu, kTagPopupMenu);
}

void SelectLayer::closeSavePopup() {
    // Enables the menu only: a save button that was disabled on its own stays disabled.
    if (engine::Menu* menu = detailMenu()) menu->setEnabled(true);
    popup_->removeAllChildren();
    popup_->setVisible(false);
}

void SelectLayer::removeVideoListener() {
    if (!videoListener_) return;
    // The destructor also comes here, possibly when no director exists any more, and this call
    // does not create one. Clearing the pointer below makes a second call do nothing.
    if (engine::Director* director = engine::Director::getInstanceIfCreated())
        director->getEventDispatcher()->removeEventListener(videoListener_.get());
    videoListener_ = nullptr;
}

void SelectLayer::yesTouched(engine::Ref*) {
    // This offer's video is on its way: a second yes would start (and pay for) another.
    if (saveVideo_.isAsked()) return;
    playButtonSound();
    // One listener at a time: a second yes after a failed attempt must not save twice.
    removeVideoListener();
    // Listens before the video is asked for, so a completion cannot arrive unheard.
    videoListener_ =
        engine::EventListenerCustom::create(HostEvents::kVideoCompleted, [this](engine::EventCustom* event) {
            // Taken off first, so each listener handles one event whatever it carries. A missing
            // or false flag saves nothing and leaves the popup open.
            removeVideoListener();
            auto* flag = static_cast<engine::Value*>(event->getUserData());
            if (!flag) return;
            engine::log("%s: %d", HostEvents::kVideoCompleted, flag->asBool() ? 1 : 0);
            if (flag->asBool()) onRewardVideoComplete();
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        videoListener_, this);
    // When the video has started, the listener waits for its result. Otherwise nothing will come,
    // so the listener is removed and the player is told.
    if (saveVideo_.ask([this] { return showVideoAd(); })) return;

    removeVideoListener();
    RewardVideo::explainFailure();
}

bool SelectLayer::showVideoAd() { return RewardVideo::show(); }

// Stores the current match as the stage's checkpoint and shows it on the page. The popup closes
// first, which enables the page's menu; the save button is then disabled by itself, as the
// checkpoint now equals the match.
void SelectLayer::onRewardVideoComplete() {
    SoundManager::getInstance()->resumeBackgroundMusic();
    closeSavePopup();
    DataHelper* data = DataHelper::getInstance();
    const int stage = data->getStageSelected();
    const int match = data->getMatchByStage(stage);
    // The match comes first here and the stage second, unlike in the calls that take both the
    // other way round.
    data->saveIndexSavedByStage(match, stage);
    // Only x changes, because the pictures all share one top edge. For match 2 this gives (156 +
    // 80) / 2 = 118, which is 16 to the right of that slot's centre at 102.
    if (savedMarker_) savedMarker_->setPositionX((78 * match + 80) * 0.5f);
    disableSaveButton();
    engine::messageBox("セーブしました", "");
    // The item hint waits for the box to close: two overlays are never up together.
    RefPtr<SelectLayer> self = retained(this);
    // The callback may run after the player has left, so it holds a reference that keeps the layer
    // alive, and shows the hint only if the layer is still running.
    engine::MessageBox::whenNoneShown([self] {
        if (self->isRunning()) self->showItemTut();
    });
}

// Declining saves nothing, yet leads to the item hint just as saving does.
void SelectLayer::noTouched(engine::Ref*) {
    playButtonSound();
    closeSavePopup();
    showItemTut();
}

void SelectLayer::showItemTut() {
    if (!store()->getBoolForKey(GameKeys::kIsItemTut, true)) return;
    // The hint is cleared by switching an item on; with nothing to switch on
    // it would lock the screen, so it waits for a visit with an item in stock.
    const bool canSwitchOn = powerInUse_ || slowInUse_ || PrivateUserDefault::getNumberPower() > 0 ||
                             PrivateUserDefault::getNumberSlow() > 0;
    // Returns before the flag is cleared, so the hint is still due on a later visit.
    if (!canSwitchOn) return;
    store()->setBoolForKey(GameKeys::kIsItemTut, false);
    // Held until toggleItem switches an item on. If one is already in use, the first tap switches
    // it off and the next one on, which ends the hint.
    setEnabled(backButton_, false);
    setEnabled(playButton_, false);
    setEnabled(saveButton_, false);
    showHint(SelectTutLayer::kItemHint);
}

// --- leaving ------------------------------------------------------------------------

void SelectLayer::startTouched(engine::Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    playButtonSound();
    DataHelper* data = DataHelper::getInstance();
    const int stage = data->getStageSelected();
    const int match = data->getMatchByStage(stage);
    // The tutorial belongs to the first match of the first stage. This and the enemy go into
    // DataHelper before the scene is built, since Screens::match is given only the mode.
    data->setIsShowTutorial(stage == 0 && match == 0);
    data->setEnemyId(data->getEnemyIdBy(stage, match));
    // Keeps a second tap during the fade from starting another match. If the scene cannot be
    // built, the menu is enabled again so that the player can go on.
    if (engine::Menu* menu = detailMenu()) menu->setEnabled(false);
    RefPtr<engine::Scene> game = Screens::match(GameMode::Normal);
    if (!game) {
        engine::logAt(engine::LogPriority::Error, "SelectLayer", "the match scene could not be built");
        if (engine::Menu* menu = detailMenu()) menu->setEnabled(true);
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, game));
}

// Goes back one step: from the detail to the list, and from the list to the title. The sender's
// tag tells which; a sender that is not a node counts as the list's button.
void SelectLayer::backTouched(engine::Ref* sender) {
    playButtonSound();
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button ? button->getTag() : kTagListBack;
    if (tag == kTagDetailBack) {
        slideTo(0, winSize_.width);
        // The page is emptied when the slide ends, so that it does not go blank in view. The
        // pointers are cleared along with it, as in createSelect2.
        RefPtr<engine::Action> clear = engine::Sequence::create(
            engine::DelayTime::create(kSlideTime), engine::CallFunc::create([this] {
                detail_->removeAllChildren();
                backButton_ = playButton_ = saveButton_ = powerButton_ = slowButton_ = nullptr;
                powerLabel_ = slowLabel_ = nullptr;
                savedMarker_ = playerMarker_ = opponentMarker_ = nullptr;
            }));
        // Lets createSelect2 cancel the emptying when a stage is opened again before the slide is
        // over.
        clear->setTag(kClearDetailActionTag);
        detail_->runAction(clear);
        onSceneEnter(0);
        return;
    }
    // With isTitle_ set, the way back is the backToTitle_ callback, if there is one, and no scene
    // is replaced here.
    if (isTitle_) {
        if (backToTitle_) backToTitle_();
        return;
    }
    RefPtr<engine::Scene> title = Screens::title(false, true);
    if (title) engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.8f, title));
}
