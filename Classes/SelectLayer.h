#pragma once
// The stage select screen: the stage list and, one slide to the right, the
// match detail of one stage, where the player saves a checkpoint, switches on
// an item and starts the match. Lives inside the title scene, or alone.
#include <functional>
#include <utility>

#include "ModalLayer.h"
#include "PauseDelegate.h"
#include "Utils/RewardVideo.h"
#include "engine/base/Geometry.h"

namespace engine {
class EventListenerCustom;
class Label;
class Menu;
class Scene;
class Sprite;
}  // namespace engine
class MenuItemSpriteFrame;

class SelectLayer : public ModalLayer, public PauseDelegate {
public:
    enum Tag {
        kTagBackground = 1,
        kTagStageList = 2,
        kTagStageFrame = 2,
        kTagListBack = 4,
        kTagDetail = 5,
        kTagDetailMenu = 6,
        kTagDetailBack = 7,
        kTagPopup = 8,
        kTagPopupPicture = 9,
        kTagPopupMenu = 10,
        kTagTutorial = 11,
        kTagLoading = 12,
        kTagRecords = 13,
    };

    static engine::RefPtr<SelectLayer> create();
    // A scene of its own, opened on the detail of the selected stage.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    // The loading overlay is done.
    void playTouched() override;
    virtual bool getIsTitle() const { return isTitle_; }
    virtual void setIsTitle(bool isTitle) { isTitle_ = isTitle; }
    // Inside the title the list's back button hands over to the title, which
    // owns this layer (so outlives the callback) and pans back down itself.
    void setBackToTitle(std::function<void()> back) { backToTitle_ = std::move(back); }

    // Shows the detail of the stage at once, without the slide.
    void goToDetail(int stage);

    void stageTouched(engine::Ref* sender);
    void backTouched(engine::Ref* sender);
    void startTouched(engine::Ref* sender);
    void saveTouched(engine::Ref* sender);
    void yesTouched(engine::Ref* sender);
    void noTouched(engine::Ref* sender);
    void powerTouched(engine::Ref* sender);
    void slowTouched(engine::Ref* sender);

    // Answers whether a rewarded video started.
    bool showVideoAd();
    void onRewardVideoComplete();
    void showItemTut();

    void createSelect1();
    void createSelect2(int stage);
    void createDetailSelect2(int stage);
    void createSavePopup();

    engine::Node* getStageList() const { return stageList_; }
    engine::Node* getDetail() const { return detail_; }
    // The detail panel's box in the detail's points.
    const engine::Rect& getFrameBox() const { return frameBox_; }
    engine::Node* getPopup() const { return popup_; }
    MenuItemSpriteFrame* getBackButton() const { return backButton_; }
    MenuItemSpriteFrame* getPlayButton() const { return playButton_; }
    MenuItemSpriteFrame* getSaveButton() const { return saveButton_; }
    MenuItemSpriteFrame* getPowerButton() const { return powerButton_; }
    MenuItemSpriteFrame* getSlowButton() const { return slowButton_; }
    engine::Label* getPowerLabel() const { return powerLabel_; }
    engine::Label* getSlowLabel() const { return slowLabel_; }
    engine::Sprite* getSavedMarker() const { return savedMarker_; }
    engine::Sprite* getPlayerMarker() const { return playerMarker_; }
    engine::Sprite* getOpponentMarker() const { return opponentMarker_; }
    bool getIsPowerInUse() const { return powerInUse_; }
    bool getIsSlowInUse() const { return slowInUse_; }

    void onExit() override;

protected:
    SelectLayer() = default;
    ~SelectLayer() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    struct MarkerPath;
    // The detail page's pieces: a slot's picture, plate and save flag; the row
    // of opponents and the trophy; the two markers; the item switches.
    engine::Rect placeMatchSlot(int slot, const std::string& face, float rowTop, bool saved);
    MarkerPath placeMatchRow(int stage, int saved, int match, bool arrivedByWin);
    void placeMarkers(const MarkerPath& path);
    void placeItemPanel();
    void showFirstSaveHint();
    void showHint(int type);
    struct ItemSwitch;
    ItemSwitch powerSwitch();
    ItemSwitch slowSwitch();
    // Takes the item back when on, switches it on when there is stock.
    void toggleItem(const ItemSwitch& chosen, const ItemSwitch& other);
    void switchItemOff(const ItemSwitch& item);
    void setDetailButtonsEnabled(bool enabled);
    void disableSaveButton();
    void closeSavePopup();
    void removeVideoListener();
    static void setPageMenusEnabled(engine::Node* page, bool enabled);
    void slideTo(float listX, float detailX);
    engine::Menu* detailMenu() const;

    engine::Size winSize_;
    bool isTitle_ = false;
    std::function<void()> backToTitle_;
    bool powerInUse_ = false;
    bool slowInUse_ = false;
    engine::Rect frameBox_;
    // Children held by the scene graph; rebuilt with each detail page.
    engine::Node* stageList_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::Node* popup_ = nullptr;
    MenuItemSpriteFrame* backButton_ = nullptr;
    MenuItemSpriteFrame* playButton_ = nullptr;
    MenuItemSpriteFrame* saveButton_ = nullptr;
    MenuItemSpriteFrame* powerButton_ = nullptr;
    MenuItemSpriteFrame* slowButton_ = nullptr;
    engine::Label* powerLabel_ = nullptr;
    engine::Label* slowLabel_ = nullptr;
    engine::Sprite* savedMarker_ = nullptr;
    engine::Sprite* playerMarker_ = nullptr;
    engine::Sprite* opponentMarker_ = nullptr;
    engine::RefPtr<engine::EventListenerCustom> videoListener_;
    RewardVideo::Offer saveVideo_;
};
