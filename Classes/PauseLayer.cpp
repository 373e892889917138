/*
 * Builds one dimmed overlay in either of two modes. In loading mode a short delay leads to
 * startLoading(), which drops the match sheets and queues the fonts; loadImage() and
 * onLoadImageDoneCallback() then take turns, one sheet per step, until showReady() enables the
 * play button. In pause mode the buttons report to the delegate, and resume and title also close
 * the overlay. Loading callbacks may arrive after the layer is gone, so they share the alive_ flag
 * with it and check that before touching anything else.
 */
#include "PauseLayer.h"

#include <set>
#include <string>

#include "DataHelper.h"
#include "SoundManager.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"
#include "bridge/NativeInterface.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
// Every visit of a stage loads its sheets again; a missing one is news only the first time.
void reportMissingOnce(const std::string& file, const char* consequence) {
    // Lives as long as the process, so reopening the overlay does not repeat a warning. The
    // resource root is part of the key: the same file missing under another root is reported once
    // more.
    static std::set<std::string> reported;
    const std::string key = engine::FileUtils::getInstance()->getDefaultResourceRootPath() + file;
    if (reported.insert(key).second)
        engine::logAt(engine::LogPriority::Warning, "PauseLayer", "%s is missing; %s", file.c_str(),
                      consequence);
}

constexpr uint8_t kLoadingDim = 180;
constexpr uint8_t kPauseDim = 128;
constexpr int kSpinnerZ = 12;
constexpr float kSpinnerTurnTime = 0.5f;
constexpr float kSpinnerTurn = 90.0f;
constexpr float kPauseButtonGap = 15.0f;
constexpr float kMoreAppsGap = 10.0f;
// The match scene's bitmap fonts: their pages come in behind the overlay too,
// or the match's first frame would decode them.
const char* const kMatchFonts[] = {"main_font_score_new-export2x.fnt", "main_font_score-export2x.fnt"};

// matchSheet(3, ".png") gives "main_gameimage_3.png"; the same number with ".plist" names that
// sheet's frame list.
std::string matchSheet(int number, const char* extension) {
    return "main_gameimage_" + std::to_string(number) + extension;
}
}  // namespace

PauseLayer::PauseLayer() {
    // Both modes draw from this sheet; it stays only while a PauseLayer exists.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLoadingSheet);
}

// Pending loads hold their own reference to the flag, so they can still read false once this
// object is gone. The director is asked for only if it exists, because a layer destroyed during
// shutdown must not bring it back.
PauseLayer::~PauseLayer() {
    *alive_ = false;
    if (engine::Director* director = engine::Director::getInstanceIfCreated())
        director->getSpriteFrameCache()->removeSpriteFramesFromFile(kLoadingSheet);
}

RefPtr<PauseLayer> PauseLayer::create(PauseDelegate* delegate, bool loadingMode) {
    RefPtr<PauseLayer> layer = retained(new PauseLayer());
    if (!layer->initWithDelegate(delegate, loadingMode)) return nullptr;
    return layer;
}

RefPtr<PauseLayer> PauseLayer::create(const CompletionCallback& callback, bool loadingMode) {
    RefPtr<PauseLayer> layer = retained(new PauseLayer());
    // The callback serves playTouched() only when there is no delegate, which is why null is
    // passed on below.
    layer->completionCallback_ = callback;
    if (!layer->initWithDelegate(nullptr, loadingMode)) return nullptr;
    return layer;
}

bool PauseLayer::initWithDelegate(PauseDelegate* delegate, bool loadingMode) {
    if (!ModalLayer::init()) return false;
    delegate_ = delegate;
    loadingMode_ = loadingMode;
    // A point taller than the window: the stage list that holds the loading
    // overlay sits half a point below the top of the title's upper storey.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    RefPtr<engine::LayerColor> dim = engine::LayerColor::create(
        engine::Color4B(0, 0, 0, loadingMode ? kLoadingDim : kPauseDim), win.width, win.height + 1);
    if (!dim) return false;
    addChild(dim, kDimTag, kDimTag);
    return loadingMode ? initLoadingMode() : initPauseMode();
}

bool PauseLayer::initLoadingMode() {
    const Vec2 center = VisibleRect::center();
    const engine::Size winSize = engine::Director::getInstance()->getWinSize();

    // Normal and selected share one frame and differ only by the grey tint. The other frame
    // belongs to the disabled state, which the button keeps until showReady().
    RefPtr<engine::Sprite> normal = engine::Sprite::createWithSpriteFrameName("loading_btn_2.png");
    RefPtr<engine::Sprite> selected = engine::Sprite::createWithSpriteFrameName("loading_btn_2.png");
    selected->setColor(MenuItemSpriteFrame::kPressedGrey);
    RefPtr<engine::Sprite> disabled = engine::Sprite::createWithSpriteFrameName("loading_btn_1.png");
    RefPtr<engine::MenuItemSprite> play = engine::MenuItemSprite::create(
        normal, selected, disabled, [this](engine::Ref* sender) { playTouched(sender); });
    if (!play) return false;
    play->setEnabled(false);
    play->setTag(kPlayButtonTag);
    play->setAnchorPoint(Vec2(0.5f, 0.5f));
    play->setPosition(center.x, winSize.height * 0.3f);
    playButton_ = play.get();

    RefPtr<engine::Sprite> spinner = engine::Sprite::createWithSpriteFrameName("loading_gage.png");
    spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size buttonSize = play->getContentSize();
    // The spinner is a child of the button, so its place is measured in the button's own size: on
    // a button 200 wide and 80 high it sits at (47, 40).
    spinner->setPosition(buttonSize.width * 0.235f, buttonSize.height * 0.5f);
    play->addChild(spinner, kSpinnerZ);
    // A quarter turn every half second, repeated without end: one full turn takes two seconds.
    spinner->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurnTime, kSpinnerTurn)));
    spinnerSprite_ = spinner.get();

    RefPtr<engine::Menu> menu = engine::Menu::create(play);
    menu->setPosition(0, 0);
    addChild(menu, kPlayMenuTag, kPlayMenuTag);

    // One group is loaded per visit, picked by currentGroup(). That method expects exactly four
    // groups, so adding or removing one here means changing its stage mapping too.
    sheetGroups_ = {
        {"main_gameimage_1", "main_gameimage_2", "main_gameimage_3"},
        {"main_gameimage_4", "main_gameimage_5", "main_gameimage_6"},
        {"main_gameimage_7", "main_gameimage_8", "main_gameimage_9"},
        {"main_gameimage_10", "main_gameimage_11"},
    };

    // Actions of a node off stage wait, so the second counts from entering.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLoadingDelay),
                                       engine::CallFunc::create([this] { startLoading(); })));
    return true;
}

bool PauseLayer::initPauseMode() {
    const Vec2 center = VisibleRect::center();
    const engine::Size winSize = engine::Director::getInstance()->getWinSize();

    RefPtr<MenuItemSpriteFrame> resume =
        MenuItemSpriteFrame::createGrey("main_btn_backgame.png", this, &PauseLayer::restartTouched);
    RefPtr<MenuItemSpriteFrame> title =
        MenuItemSpriteFrame::createGrey("main_btn_backtitle.png", this, &PauseLayer::titleTouched);
    RefPtr<MenuItemSpriteFrame> moreApps =
        MenuItemSpriteFrame::createGrey("main_btn_abc.png", this, &PauseLayer::moreAppsTouched);
    // These three buttons are required: if one cannot be made, init fails and create() returns
    // null. The sound toggle further down is optional and is simply left out.
    if (!resume || !title || !moreApps) return false;
    resume->setTag(kResumeTag);
    title->setTag(kTitleTag);
    moreApps->setTag(kMoreAppsTag);

    RefPtr<engine::Menu> menu = engine::Menu::create(resume, title);
    menu->alignItemsHorizontallyWithPadding(kPauseButtonGap);
    menu->setPosition(center.x, winSize.height * 0.3f);
    addChild(menu, kPauseMenuTag, kPauseMenuTag);

    RefPtr<engine::Menu> moreMenu = engine::Menu::create(moreApps);
    // Measured from the row's centre: with the row at y = 300 and a button 80 high, this menu sits
    // at 300 - 80 - 10 = 210.
    moreMenu->setPosition(menu->getPositionX(),
                          menu->getPositionY() - moreApps->getContentSize().height - kMoreAppsGap);
    addChild(moreMenu, kMoreAppsMenuTag, kMoreAppsMenuTag);

    // The title's pictures (a start-up sheet); above the row, as more apps is below it.
    RefPtr<MenuItemSpriteFrame> soundOn = MenuItemSpriteFrame::create("title_btn_sound_on.png", "", "");
    RefPtr<MenuItemSpriteFrame> soundOff = MenuItemSpriteFrame::create("title_btn_sound_off.png", "", "");
    if (soundOn && soundOff) {
        RefPtr<engine::MenuItemToggle> sound = engine::MenuItemToggle::createWithCallback(
            [this](engine::Ref* s) { soundTouched(s); }, soundOn, soundOff);
        SoundManager* sounds = SoundManager::getInstance();
        // Index 0 is the sound-on picture, and soundTouched() reads the index the same way, so the
        // order of the two items matters. It shows on only when effects and music are both
        // enabled; with just one of them enabled it shows off.
        sound->setSelectedIndex(sounds->isSoundEnable() && sounds->isBackgroundMusicEnable() ? 0 : 1);
        sound->setTag(kSoundToggleTag);
        RefPtr<engine::Menu> soundMenu = engine::Menu::create(sound);
        // Half of each button plus the gap separates the centres: a resume button 80 high and a
        // toggle 60 high give 40 + 10 + 30 = 80 above the row.
        soundMenu->setPosition(menu->getPositionX(),
                               menu->getPositionY() + resume->getContentSize().height * 0.5f + kMoreAppsGap +
                                   sound->getContentSize().height * 0.5f);
        addChild(soundMenu, kSoundMenuTag, kSoundMenuTag);
    }
    return true;
}

// Stages up to 1 use the first group, 2 and 3 the second, 4 the third and later ones the fourth.
// The groups are filled only in loading mode; otherwise the empty list is returned, static so that
// the reference stays valid. The stage is read afresh on each call, so it must not change while
// sheets are loading, or names from two groups would mix.
const std::vector<std::string>& PauseLayer::currentGroup() const {
    static const std::vector<std::string> kNone;
    if (sheetGroups_.size() != 4) return kNone;
    const int stage = DataHelper::getInstance()->getStageSelected();
    if (stage <= 1) return sheetGroups_[0];
    if (stage <= 3) return sheetGroups_[1];
    if (stage == 4) return sheetGroups_[2];
    return sheetGroups_[3];
}

void PauseLayer::startLoading() {
    // Every match sheet goes first, so at most one group is ever resident.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (int i = 1; i <= kMatchSheetCount; ++i) frames->removeSpriteFramesFromFile(matchSheet(i, ".plist"));
    for (int i = 1; i <= kMatchSheetCount; ++i) textures->removeTextureForKey(matchSheet(i, ".png"));
    prefetchMatchFonts();
    // loadStep_ must match the step handed to loadImage(), because the completion callback finds
    // the frame list's name through it.
    loadStep_ = 0;
    loadImage(0);
}

void PauseLayer::prefetchMatchFonts() {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (const char* font : kMatchFonts) {
        std::shared_ptr<const engine::BMFontConfiguration> config =
            engine::BMFontConfiguration::getOrLoad(font);
        if (!config) continue;  // the label that uses it will say so
        for (const std::string& page : config->pageFiles) {
            // Requests keep their order, so these arrive before the first sheet.
            if (!page.empty() && !textures->getTextureForKey(page)) textures->addImageAsync(page, nullptr);
        }
    }
}

// Handles a single step and returns; the next starts from the completion callback, so sheets load
// one after another. With three sheets, steps 0 to 2 load and step 3 falls through to the wait for
// uploads. An empty group goes straight to that wait.
void PauseLayer::loadImage(int step) {
    engine::log("load image step %d", step);
    const std::vector<std::string>& group = currentGroup();
    if (step >= 0 && step < static_cast<int>(group.size())) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string fullPath = files->fullPathForFilename(group[static_cast<size_t>(step)] + ".png");
        if (fullPath.empty() || !files->isFileExist(fullPath)) {
            // A missing sheet is skipped at once; its frames will be missing.
            reportMissingOnce(group[static_cast<size_t>(step)] + ".png", "its sheet is skipped");
            // No request was made, so no callback will advance the step: it has to happen here, or
            // loading would stop at the missing sheet.
            ++loadStep_;
            loadImage(loadStep_);
            return;
        }
        // The lambda captures a raw this, which does not keep the layer alive. The copied flag
        // outlives the layer and tells whether this may still be used.
        std::shared_ptr<bool> alive = alive_;
        engine::Director::getInstance()->getTextureCache()->addImageAsync(
            fullPath, [this, alive](engine::Texture2D* texture) {
                if (*alive) onLoadImageDoneCallback(texture);
            });
        return;
    }
    // Ready once the sheets are on the GPU too, so the match's first frames
    // draw them without stopping to upload.
    std::shared_ptr<bool> alive = alive_;
    engine::Director::getInstance()->getTextureCache()->runAfterUploads([this, alive] {
        if (*alive) showReady();
    });
}

void PauseLayer::showReady() {
    if (spinnerSprite_) spinnerSprite_->setVisible(false);
    if (playButton_) playButton_->setEnabled(true);
}

// Runs once for each requested sheet, with loadStep_ still at the step that asked for it, so the
// list chosen here belongs to the texture that arrived.
void PauseLayer::onLoadImageDoneCallback(engine::Texture2D* texture) {
    const std::vector<std::string>& group = currentGroup();
    if (loadStep_ >= 0 && loadStep_ < static_cast<int>(group.size())) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string list = group[static_cast<size_t>(loadStep_)] + ".plist";
        const std::string fullPath = files->fullPathForFilename(list);
        if (!texture) {
            // Would only be decoded again, on this thread, by the frame list.
            engine::logAt(engine::LogPriority::Warning, "PauseLayer", "%s has no usable texture",
                          list.c_str());
        } else if (!fullPath.empty() && files->isFileExist(fullPath)) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fullPath);
        } else {
            reportMissingOnce(list, "its frames are skipped");
        }
    }
    // Advances after a failure as well: one bad sheet costs its frames but does not leave the play
    // button disabled for good.
    ++loadStep_;
    loadImage(loadStep_);
}

void PauseLayer::restartTouched(engine::Ref* sender) {
    // The delegate may remove this layer while it is being told. Holding a reference keeps the
    // object alive for menuCloseCallBack() at the end.
    RefPtr<PauseLayer> keep = retained(this);
    SoundManager::getInstance()->stopAllSound();
    onSceneEnter(0);
    if (delegate_) delegate_->restartTouched();
    menuCloseCallBack(sender);
}

void PauseLayer::titleTouched(engine::Ref* sender) {
    RefPtr<PauseLayer> keep = retained(this);
    SoundManager::getInstance()->stopAllSound();
    // Leaving takes a moment; a second tap must not leave twice.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    onSceneEnter(1);
    // The delegate hears of it before the ad call and before the layer closes; the reference held
    // above covers all three steps.
    if (delegate_) delegate_->titleTouched();
    showInterstitialAdEveryTime();
    menuCloseCallBack(sender);
}

// Unlike resume and title, this neither stops the sounds nor closes the overlay, so the pause menu
// is still there afterwards.
void PauseLayer::moreAppsTouched(engine::Ref*) {
    if (delegate_) delegate_->moreAppsTouched();
}

void PauseLayer::soundTouched(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle) return;
    // Effects and music are set together from the single toggle, so after a tap the two settings
    // agree even if they differed before.
    const bool on = toggle->getSelectedIndex() == 0;
    SoundManager* sounds = SoundManager::getInstance();
    sounds->setSoundEnable(on);
    sounds->setBackgroundMusicEnable(on);
    if (on) {
        // The match's music waits, paused, for the resume button to bring it back.
        sounds->playBackgroundMusic("BGM_InGame2.mp3", true);
        sounds->pauseBackgroundMusic();
    } else {
        sounds->stopBackgroundMusic();
    }
}

void PauseLayer::playTouched(engine::Ref*) {
    // The delegate may remove this layer: nothing may touch it afterwards.
    if (delegate_) {
        delegate_->playTouched();
    } else if (completionCallback_) {
        // A copy is called because closing the layer from inside the callback would destroy the
        // member while it is still running. With neither a delegate nor a callback the tap does
        // nothing, and closing the overlay is left to whoever is told.
        CompletionCallback callback = completionCallback_;
        callback();
    }
}
