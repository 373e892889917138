/*
 * Settles a finished match and leads the player out of it through a popup on the match layer.
 * decide fixes the outcome once and stores the reward; show then builds the popup and lets
 * countGem run the displayed total up to the stored one. The end of each count picks the next
 * step: the one-time bonus with its two panels, an item chance paid with gems, or the enabled
 * buttons. Gems are stored before they are shown, so the count is display only. Callbacks hold a
 * bare this, so this object must outlive the layer's actions.
 */
#include "ResultPopup.h"

#include <algorithm>
#include <cstdio>

#include "DataHelper.h"
#include "DialogStyle.h"
#include "EnemySprite.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PlayRecords.h"
#include "PlayerSprite.h"
#include "PrivateUserDefault.h"
#include "SelectItemLayer.h"
#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/NodePlacement.h"
#include "bridge/HostEvents.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::RefPtr;
using engine::Sequence;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr int kGemChanceCost = 20;
constexpr int kVideoBonus = 5;
constexpr int kTutorialBonus = 20;
constexpr float kMovieButtonPlayTime = 180.0f;
constexpr const char* kGemFont = "main_font_plus-export.fnt";

Size winSize() { return engine::Director::getInstance()->getWinSize(); }

void playSound(const char* file) { SoundManager::getInstance()->playSound(file, false, 1.0f, 0.0f, 1.0f); }

// Empty until setSelectItemLayerFactory fills it; while it is empty, openItemChance builds a
// SelectItemLayer itself.
ResultPopup::SelectItemLayerFactory& selectItemLayerFactory() {
    static ResultPopup::SelectItemLayerFactory factory;
    return factory;
}

std::string number(const char* pattern, int n) {
    char text[32];
    snprintf(text, sizeof text, pattern, n);
    return text;
}

RefPtr<Sprite> tutorialPanel(const char* textFrame, const Vec2& position) {
    auto panel = Sprite::createWithSpriteFrameName("main_tutorial_back.png");
    panel->setPosition(position);
    auto text = Sprite::createWithSpriteFrameName(textFrame);
    text->setPosition(panel->getContentSize().width * 0.5f, panel->getContentSize().height * 0.5f);
    panel->addChild(text);
    return panel;
}
}  // namespace

void ResultPopup::setSelectItemLayerFactory(SelectItemLayerFactory factory) {
    selectItemLayerFactory() = std::move(factory);
}

// The cleared flag is worked out before decide, which moves on to the next match. Matches count
// from 0, so the last one of a stage leaves a remainder of 0 after adding 1. A second call returns
// early, as it would judge the match after the one won.
void ResultPopup::decideWin() {
    if (decided_) return;
    isStageCleared_ = (DataHelper::getInstance()->getCurrentMatch() + 1) % DataHelper::kMatchesPerStage == 0;
    decide(true);
}

void ResultPopup::decideLoss() {
    isStageCleared_ = false;
    decide(false);
}

// Takes effect once, and not at all when abandoned_ is set, so the reward cannot be stored twice.
void ResultPopup::decide(bool win) {
    if (decided_ || abandoned_) return;
    decided_ = true;
    layer_.setIsGameOver(true);
    if (win) {
        const int hits = layer_.getHitCount();
        const float ratio =
            hits > 0 ? static_cast<float>(layer_.getPerfectHitCount()) / static_cast<float>(hits) : 0.0f;
        // Up to a third of perfect hits earns 3 gems, more earns 5: 3 of 9 gives 3, 4 of 9 gives
        // 5. A win without hits has ratio 0 and gives 3.
        matchReward_ = ratio <= 1.0f / 3.0f ? 3 : 5;
    } else {
        matchReward_ = 1;
    }
    // Read ahead of the commit, as show starts the displayed count from the total without the
    // reward.
    gemsBeforeReward_ = PrivateUserDefault::getNumberGem();
    PrivateUserDefault::commitTogether([win, this] {
        if (win) {
            DataHelper::getInstance()->nextMatch();
            PlayRecords::addMatchWon();
        }
        PrivateUserDefault::addGems(matchReward_);
    });
    // Nothing is left to pause: the popup leads out of the match.
    if (GameScene* scene = layer_.getGameScene()) scene->matchDecided();
}

// Builds the screen in a fixed order: the frame first, since the place methods hang their parts on
// popup_, and the decision before them, since the badge and the count read matchReward_ and
// gemsBeforeReward_.
void ResultPopup::show(bool win) {
    const Size w = winSize();
    const float sy = GameViewHelper::scaleRatio().y;
    playSound("SE_popup.mp3");
    if (GameScene* scene = layer_.getGameScene()) {
        if (engine::Label* hitLabel = scene->getHitLabel()) {
            hitLabel->stopAllActions();
            hitLabel->setVisible(false);
        }
    }
    layer_.getPlayerSpite()->hideEffect();
    layer_.getEnemySprite()->hideEffect();

    popup_ = placeChild(&layer_, Sprite::createWithSpriteFrameName("main_popup_frame.png"), Vec2(0.5f, 0),
                        Vec2(0.5f * w.width, 0.5f * w.height * sy), GameLayer::kZPopup);
    if (!decided_) decide(win);
    // The reward is stored already; the popup counts it up from the old total.
    rewardToCount_ = matchReward_;
    counted_ = 0;
    shownGemCount_ = gemsBeforeReward_;
    isPopupWin_ = win;

    placeHeadline(win);
    placeGemCount();
    placeButtons();

    // The count starts after a second and ticks every 0.1: a reward of 3 takes three ticks, and
    // the fourth settles what comes next.
    layer_.runAction(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([this] { layer_.schedule([this](float) { countGem(); }, 0.1f, "animationGem"); })));

    DataHelper* data = DataHelper::getInstance();
    // The button appears once the total reaches 180, which then restarts: 185 is saved as 0, while
    // 120 is saved unchanged and the button stays hidden. placeButtons must have run, as it sets
    // movieButton_.
    if (data->getTotalTimer() >= kMovieButtonPlayTime) {
        data->setTotalTimer(0);
        movieButton_->setVisible(true);
    }
    engine::UserDefault::getInstance()->setFloatForKey(GameKeys::kTotalTimer, data->getTotalTimer());
}

void ResultPopup::placeHeadline(bool win) {
    const Size p = popup_->getContentSize();
    Sprite* logo = placeChild(
        popup_,
        Sprite::createWithSpriteFrameName(win ? "main_popup_logo_win.png" : "main_popup_logo_lose.png"),
        Vec2(0.5f, 1), Vec2(0.5f * p.width, p.height - 20), 1);
    const char* badgeFrame = "main_popup_1get.png";
    if (win) badgeFrame = matchReward_ == 3 ? "main_popup_3get.png" : "main_popup_5get.png";
    placeChild(popup_, Sprite::createWithSpriteFrameName(badgeFrame), Vec2(0.5f, 1),
               Vec2(0.5f * p.width, logo->getBoundingBox().getMinY()), 1);
}

void ResultPopup::placeGemCount() {
    const Size p = popup_->getContentSize();
    // Icon and count inside the group's own box, so centring the group centres
    // them in the frame's slot.
    auto group = engine::Node::create();
    auto icon = Sprite::createWithSpriteFrameName("main_popup_icon_diamond.png");
    const Size iconSize = icon->getContentSize();
    // The anchor and the position use the same fractions, so the icon fills the group's box from
    // its lower left corner, and its right edge equals its width.
    placeChild(group.get(), icon, Vec2(0.5f, 0.65f), Vec2(0.5f * iconSize.width, 0.65f * iconSize.height), 1);
    auto gemLabel = engine::Label::createWithBMFont(kGemFont, std::to_string(shownGemCount_));
    if (gemLabel) {
        gemLabel->setColor(engine::Color3B::black());
        gemLabel_ = placeChild(group.get(), gemLabel, Vec2(0, 0.5f),
                               Vec2(icon->getBoundingBox().getMaxX() + 5, 0.5f * iconSize.height), 1);
    }
    const float groupRight =
        gemLabel ? gemLabel->getBoundingBox().getMaxX() : icon->getBoundingBox().getMaxX();
    group->setContentSize(Size(groupRight, iconSize.height));
    placeChild(popup_, group, Vec2(0.5f, 0.5f), Vec2(0.5f * p.width, 0.4f * p.height), 1);

    auto bonusLabel = engine::Label::createWithBMFont(kGemFont, "+5");
    if (bonusLabel) {
        bonusLabel->setOpacity(0);
        const engine::Rect groupBox = group->getBoundingBox();
        // Invisible at opacity 0; a video bonus makes it opaque so the blink shows.
        bonusLabel->runAction(
            engine::RepeatForever::create(Sequence::create(engine::Show::create(), DelayTime::create(0.2f),
                                                           engine::Hide::create(), DelayTime::create(0.2f))));
        bonusLabel_ = placeChild(popup_, bonusLabel, Vec2(0, 0.5f),
                                 Vec2(groupBox.getMaxX() + 5, groupBox.getMidY()), 1);
    }
}

void ResultPopup::placeButtons() {
    const Size p = popup_->getContentSize();
    auto close = MenuItemSpriteFrame::createGrey("main_popup_btn_close.png",
                                                 [this](engine::Ref* sender) { nextTouched(sender); });
    close->setAnchorPoint(Vec2(0.5f, 0));
    close->setPosition(0.5f * p.width, 10);

    auto movieNormal = Sprite::createWithSpriteFrameName("main_popup_btn_movie_1.png");
    if (auto animation = AnimateCreator::createAnimation("main_popup_btn_movie_%d.png", 1, 2, 0.2f))
        movieNormal->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    auto movieSelected = Sprite::createWithSpriteFrameName("main_popup_btn_movie_1.png");
    movieSelected->setColor(MenuItemSpriteFrame::kPressedGrey);
    auto movie = engine::MenuItemSprite::create(movieNormal, movieSelected,
                                                [this](engine::Ref* sender) { videoTouched(sender); });
    movie->setAnchorPoint(Vec2(0, 0));
    movie->setPosition(close->getBoundingBox().getMaxX() + 5, 10);
    movie->setVisible(false);
    movieButton_ = movie.get();

    auto menu = engine::Menu::create(close, movie);
    menu->setPosition(0, 0);
    // Disabled until countGem or openItemChance enables it, so a press cannot leave the match or
    // open the video dialog while gems are being counted or spent.
    menu->setEnabled(false);
    popup_->addChild(menu, 1);
    popupMenu_ = menu.get();
}

// Sets up a further count like the one show starts: `from` is the total without the reward, so 40
// and 5 show 41 to 45. The caller has stored the reward already.
void ResultPopup::startCountUp(int from, int reward, float delay) {
    rewardToCount_ = reward;
    counted_ = 0;
    shownGemCount_ = from;
    auto start = [this] { layer_.schedule([this](float) { countGem(); }, 0.1f, "animationGem"); };
    if (delay <= 0)
        start();
    else
        layer_.runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(start)));
}

// Each tick adds one gem to the display; the tick after the last settles. An old total of 4 with a
// win worth 5 counts to 9; if the one-time bonus is due, 20 more are stored and the panels shown,
// a second count runs from 9 to 29, and as 29 covers the cost of a chance, 20 are spent and 9
// remain.
void ResultPopup::countGem() {
    if (counted_ < rewardToCount_) {
        ++counted_;
        playSound("SE_countup.mp3");
        // Shown, not stored: the gems were stored when they were earned.
        if (shownGemCount_ < PrivateUserDefault::kMaxGems) ++shownGemCount_;
        if (gemLabel_) gemLabel_->setString(std::to_string(shownGemCount_));
        return;
    }
    // Must stop before the branches below: another tick would come back here and could spend gems
    // on a further chance.
    layer_.unschedule("animationGem");
    shownGemCount_ = PrivateUserDefault::getNumberGem();
    if (gemLabel_) gemLabel_->setString(std::to_string(shownGemCount_));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (isPopupWin_ && !store->getBoolForKey(GameKeys::kIsTutDiamond, false)) {
        // The one-time bonus is paid with its flag, before the panels that announce it.
        PrivateUserDefault::commitTogether([store] {
            store->setBoolForKey(GameKeys::kIsTutDiamond, true);
            PrivateUserDefault::addGems(kTutorialBonus);
        });
        showTutDiamond();
    } else if (shownGemCount_ < kGemChanceCost) {
        if (popupMenu_) popupMenu_->setEnabled(true);
    } else {
        showSelectGem();
    }
}

// Both panels start to the right of the window. The first slides in over 0.5 seconds and takes a
// tap only after another 0.5, so an early tap does not dismiss it; the second waits outside until
// tapAfterDecision brings it in.
void ResultPopup::showTutDiamond() {
    const Size w = winSize();
    const float sy = GameViewHelper::scaleRatio().y;
    const Vec2 start(1.5f * w.width, 0.5f * w.height * sy);
    const Vec2 shown(0.5f * w.width, 0.5f * w.height * sy);
    auto panel1 = tutorialPanel("main_tutorial_text_5.png", start);
    auto panel2 = tutorialPanel("main_tutorial_text_6.png", start);
    layer_.addChild(panel1, GameLayer::kZTutorialPanels);
    layer_.addChild(panel2, GameLayer::kZTutorialPanels);
    tutorialPanel1_ = panel1.get();
    tutorialPanel2_ = panel2.get();
    panel1->runAction(Sequence::create(engine::MoveTo::create(0.5f, shown), DelayTime::create(0.5f),
                                       CallFunc::create([this] { panel1Waiting_ = true; })));
}

// Acts only while a panel waits and ignores taps during the slides. The first tap swaps the
// panels, the second removes the last one and starts the count of the bonus.
void ResultPopup::tapAfterDecision() {
    if (panel1Waiting_) {
        panel1Waiting_ = false;
        if (tutorialPanel1_) tutorialPanel1_->removeFromParent();
        tutorialPanel1_ = nullptr;
        if (!tutorialPanel2_) return;
        const Size w = winSize();
        const Vec2 shown(0.5f * w.width, 0.5f * w.height * GameViewHelper::scaleRatio().y);
        tutorialPanel2_->runAction(Sequence::create(engine::MoveTo::create(0.5f, shown),
                                                    DelayTime::create(0.5f),
                                                    CallFunc::create([this] { panel2Waiting_ = true; })));
    } else if (panel2Waiting_) {
        panel2Waiting_ = false;
        if (tutorialPanel2_) tutorialPanel2_->removeFromParent();
        tutorialPanel2_ = nullptr;
        // The bonus is in the store already, so the count starts 20 below it: 29 runs from 9. The
        // limits keep the start at 0 or more if less is stored, so 12 runs from 0 to 12.
        const int stored = PrivateUserDefault::getNumberGem();
        startCountUp(std::max(0, stored - kTutorialBonus), std::min(stored, kTutorialBonus), 0.5f);
    }
}

// Spends 20 gems and awards the item first, then plays the scene around it. countGem calls this
// only when the total it read from the store is at least 20.
void ResultPopup::showSelectGem() {
    playSound("SE_sc_chance.mp3");
    // The spend and the item it buys are one commit: a kill keeps both or neither.
    PrivateUserDefault::commitTogether([this] {
        PrivateUserDefault::addGems(-kGemChanceCost);
        chanceGavePower_ = SelectItemLayer::awardChanceItem();
    });
    if (!popup_) return;
    const Size p = popup_->getContentSize();
    auto chance = Sprite::createWithSpriteFrameName("main_popup_sc_chance.png");
    chance->setPosition(2 * p.width, 0.5f * p.height);
    popup_->addChild(chance, 2);
    // The picture slides in, blinks out once for 0.25 seconds and stands for 2, so the overlay
    // opens 3 seconds after the start.
    chance->runAction(Sequence::create(
        engine::MoveTo::create(0.5f, Vec2(0.5f * p.width, 0.5f * p.height)), DelayTime::create(0.25f),
        engine::Hide::create(), DelayTime::create(0.25f), engine::Show::create(), DelayTime::create(2.0f),
        CallFunc::create([this] { openItemChance(); }), engine::RemoveSelf::create()));
}

// Looks among direct children, the scene's first. An overlay from a factory that is not a
// SelectItemLayer is not found and gives null.
SelectItemLayer* ResultPopup::getItemChance() const {
    // Opened on the scene when the layer has one, else on the layer itself.
    for (const engine::Node* holder : {static_cast<const engine::Node*>(layer_.getGameScene()),
                                       static_cast<const engine::Node*>(&layer_)}) {
        if (!holder) continue;
        for (const auto& child : holder->getChildren())
            if (auto* chance = dynamic_cast<SelectItemLayer*>(child.get())) return chance;
    }
    return nullptr;
}

// Shows an award already made by showSelectGem, so a missing overlay costs only the display. The
// default overlay learns the outcome through chanceGavePower_; a factory gets nothing passed.
void ResultPopup::openItemChance() {
    RefPtr<engine::Node> overlay =
        selectItemLayerFactory() ? selectItemLayerFactory()()
                                 : RefPtr<engine::Node>(SelectItemLayer::createWithAward(chanceGavePower_));
    if (overlay) {
        overlay->setAnchorPoint(Vec2(0, 0));
        overlay->setPosition(0, 0);
        // On the scene, above the gauge and the labels, so its dim covers the whole window.
        if (GameScene* scene = layer_.getGameScene())
            scene->addChild(overlay, GameScene::kZItemChance);
        else
            layer_.addChild(overlay, GameLayer::kZSelectItem);
    } else {
        engine::logAt(engine::LogPriority::Warning, "GameLayer", "no item chance overlay to open");
    }
    // Done with or without an overlay, so the player can still leave; the label below drops by the
    // 20 gems only now.
    if (popupMenu_) popupMenu_->setEnabled(true);
    if (gemLabel_) gemLabel_->setString(std::to_string(PrivateUserDefault::getNumberGem()));
}

void ResultPopup::nextTouched(engine::Ref*) {
    playSound("SE_Button2.mp3");
    if (GameScene* scene = layer_.getGameScene()) scene->gameEnd(isStageCleared_);
}

// Disables the popup's buttons while the dialog is open. noTouched enables them again; after a
// watched video the end of the bonus count does, or openItemChance.
void ResultPopup::videoTouched(engine::Ref*) {
    playSound("SE_Button2.mp3");
    if (popupMenu_) popupMenu_->setEnabled(false);
    // Each dialog needs a fresh offer, as yesTouched returns early while the offer counts as
    // asked.
    videoOffer_.reset();
    const Size w = winSize();
    auto dialog = Sprite::createWithSpriteFrameName("movie_popup_back.png");
    dialog->setAnchorPoint(Vec2(0.5f, 0));
    dialog->setPosition(0.5f * w.width, 0.5f * w.height);
    // The same constant serves as z order and tag; the tag is how noTouched and
    // onRewardVideoComplete find the dialog to remove it.
    layer_.addChild(dialog, GameLayer::kTagVideoDialog, GameLayer::kTagVideoDialog);

    auto yes = MenuItemSpriteFrame::createGrey("movie_popup_btn_yes.png",
                                               [this](engine::Ref* sender) { yesTouched(sender); });
    auto no = MenuItemSpriteFrame::createGrey("movie_popup_btn_no.png",
                                              [this](engine::Ref* sender) { noTouched(sender); });
    auto menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(20);
    menu->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->setPosition(0.5f * dialog->getContentSize().width, yes->getContentSize().height * 0.5f + 5);
    dialog->addChild(menu);
    // Dimmed behind, as every dialog is.
    DialogStyle::addDimBehind(dialog.get());
}

void ResultPopup::yesTouched(engine::Ref*) {
    // This offer's video is on its way: a second yes would start (and pay for) another.
    if (videoOffer_.isAsked()) return;
    playSound("SE_Button2.mp3");
    // Registered before the video is asked for, so a result that arrives during that call is heard
    // too.
    auto listener =
        engine::EventListenerCustom::create(HostEvents::kVideoCompleted, [this](engine::EventCustom* event) {
            engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(&layer_);
            void* data = event->getUserData();
            // Without data, or with false, nothing is paid and the dialog stays open, where
            // noTouched can close it.
            if (!data) return;
            const bool completed = static_cast<engine::Value*>(data)->asBool();
            engine::log("%s result:%s", "GameLayer::onVideoCompleted", completed ? "true" : "false");
            if (completed) onRewardVideoComplete();
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  &layer_);

    if (videoOffer_.ask([] { return RewardVideo::show(); })) return;
    RewardVideo::explainFailure();
}

void ResultPopup::noTouched(engine::Ref*) {
    playSound("SE_Button2.mp3");
    if (popupMenu_) popupMenu_->setEnabled(true);
    layer_.removeChildByTag(GameLayer::kTagVideoDialog, true);
}

void ResultPopup::onRewardVideoComplete() {
    SoundManager::getInstance()->resumeBackgroundMusic();
    if (movieButton_) movieButton_->setVisible(false);
    setGemBonus(kVideoBonus);
    layer_.removeChildByTag(GameLayer::kTagVideoDialog, true);
}

// Stores the bonus, blinks its label for 2 seconds, then counts it up. A total of 17 becomes 22 in
// the store, shows 18 to 22, and then pays for an item chance, leaving 2.
void ResultPopup::setGemBonus(int bonus) {
    if (bonusLabel_) {
        bonusLabel_->setString(number("+%d", bonus));
        bonusLabel_->setOpacity(255);
    }
    // Stored now; the count-up after the pause only shows it.
    const int before = PrivateUserDefault::getNumberGem();
    PrivateUserDefault::addGems(bonus);
    if (!popupMenu_) return;
    popupMenu_->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this, before, bonus] {
                                               if (bonusLabel_) bonusLabel_->setOpacity(0);
                                               startCountUp(before, bonus, 0);
                                           })));
}
