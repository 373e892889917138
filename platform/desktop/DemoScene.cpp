/*
 * Builds a small animated ball field out of engine nodes and leaves it running on looping actions.
 * init() reads the screen size once, and the add methods place their pieces as shares of it or
 * offsets from its edges. The z orders passed to addChild() decide what covers what: sky 0, field
 * 1, dirt 2, confetti 4, batter 6, ball 7, labels 10, menu 20. A missing label, ball picture or
 * confetti file leaves that piece out, and the scene still starts.
 */
#include "DemoScene.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ParticleSystem.h"

namespace desktop {

using engine::RefPtr;
using engine::Vec2;

RefPtr<DemoScene> DemoScene::create() { return engine::makeInitialized<DemoScene>(); }

bool DemoScene::init() {
    if (!Scene::init()) return false;
    // Must come before the add methods, which all lay out from size_. It holds design points,
    // since DemoApplication sets the design resolution before it creates the scene.
    size_ = engine::Director::getInstance()->getWinSize();
    addBackground();
    addSprites();
    addParticles();
    addLabels();
    addMenu();
    return true;
}

void DemoScene::addBackground() {
    addChild(engine::LayerColor::create(kSkyColor), 0);
    // On a 320x480 screen the field is 480 * 0.3 = 144 points high.
    const float fieldHeight = size_.height * kFieldShare;
    addChild(engine::LayerColor::create(kFieldColor, size_.width, fieldHeight), 1);
    // The infield dirt: a square turned on its corner, then flattened by its
    // parent into a diamond seen from the stands.
    auto infield = engine::Node::create();
    infield->setPosition(size_.width / 2, fieldHeight * 0.55f);
    // The squash sits on the parent so that it acts after the child's turn; on the turned node
    // itself it would give a tilted oblong. The 110 point square turned by 45 degrees is about 156
    // across, so the diamond is about 156 wide and 78 high.
    infield->setScaleY(0.5f);
    addChild(infield, 2);
    auto dirt = engine::LayerColor::create(engine::Color4B(196, 142, 82, 255), 110, 110);
    // A colour layer is placed by its lower left corner unless told otherwise; this puts the
    // square's centre on the infield's origin.
    dirt->setIgnoreAnchorPointForPosition(false);
    dirt->setAnchorPoint(Vec2(0.5f, 0.5f));
    dirt->setRotation(45);
    infield->addChild(dirt);
}

void DemoScene::addSprites() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("main_gameimage_12.plist");
    // One known frame stands for the whole sheet: if the ball is there, the sheet counts as
    // loaded.
    const bool atlas = frames->getSpriteFrameByName("main_ball.png") != nullptr;
    if (!atlas) engine::logWarning("DemoScene: the match atlas is missing; the ball is a star");

    // The batter from the match atlas, swinging now and then.
    if (atlas && frames->getSpriteFrameByName("main_player_stay_1.png")) {
        auto batter = engine::Sprite::createWithSpriteFrameName("main_player_stay_1.png");
        batter->setPosition(size_.width * 0.35f, size_.height * kFieldShare + 40);
        addChild(batter, 6);
        std::vector<engine::RefPtr<engine::SpriteFrame>> swing;
        for (int k = 1; k <= 4; ++k) {
            // A missing swing frame is skipped, which only shortens the swing.
            if (auto* frame = frames->getSpriteFrameByName("main_player_swing_" + std::to_string(k) + ".png"))
                swing.push_back(engine::retained(frame));
        }
        // Ending on the standing frame lets the batter wait in that pose. With all four swing
        // frames the loop is 1.2 s of waiting and 5 * 0.06 = 0.3 s of swing.
        swing.push_back(engine::retained(frames->getSpriteFrameByName("main_player_stay_1.png")));
        auto animation = engine::Animation::createWithSpriteFrames(swing, 0.06f);
        batter->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Animate::create(animation))));
    }

    // A ball thrown in a loop: jump, spin and shrink into the distance.
    auto ball = atlas ? engine::Sprite::createWithSpriteFrameName("main_ball.png")
                      : engine::Sprite::create("ending_particle.png");
    if (!ball) {
        engine::logWarning("DemoScene: the ball picture is missing");
        return;
    }
    const Vec2 start(size_.width * 0.2f, size_.height * 0.4f);
    ball->setPosition(start);
    ball->setScale(0.8f);
    addChild(ball, 7);
    // The three run together for 1.6 s. On a 320x480 screen the ball goes from (64, 192) to (256,
    // 192) in one hop 96 points high, making two full turns.
    auto flight = engine::Spawn::create(
        engine::JumpTo::create(1.6f, Vec2(size_.width * 0.8f, size_.height * 0.4f), size_.height * 0.2f, 1),
        engine::RotateBy::create(1.6f, 720), engine::ScaleTo::create(1.6f, 0.4f));
    // JumpTo and ScaleTo aim at fixed values, so without this reset the second round would start
    // at the far end, already small. The spin needs none, as 720 degrees ends where it began.
    auto back = engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Place::create(start),
                                         engine::ScaleTo::create(0.0f, 0.8f));
    ball->runAction(engine::RepeatForever::create(engine::Sequence::create(flight, back)));
}

}  // namespace desktop

namespace desktop {

void DemoScene::addLabels() {
    auto title = engine::Label::createWithTTF("ストロヴェル", "Basic.ttf", 34);
    if (title) {
        title->setPosition(size_.width / 2, size_.height - 60);
        title->setColor(engine::Color3B(255, 255, 255));
        addChild(title, 10);
    }
    auto subtitle = engine::Label::createWithTTF("エンジンのデモ画面です", "Basic.ttf", 15);
    if (subtitle) {
        subtitle->setPosition(size_.width / 2, size_.height - 95);
        subtitle->setColor(engine::Color3B(20, 50, 110));
        addChild(subtitle, 10);
    }
    // Bitmap fonts: the match's score and the play timer.
    auto score = engine::Label::createWithBMFont("main_font_score-export2x.fnt", "12345");
    if (score) {
        score->setPosition(size_.width / 2, size_.height - 140);
        addChild(score, 10);
        // Both scales are absolute, so the one-second pulse returns to exactly 1.0 and does not
        // drift.
        score->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 1.15f), engine::ScaleTo::create(0.5f, 1.0f))));
    }
    auto timer = engine::Label::createWithBMFont("time_font_white.fnt", "0:42");
    if (timer) {
        // Anchored at its right edge, the timer stays 12 points from the screen's side whatever
        // its text or scale.
        timer->setAnchorPoint(engine::Vec2(1, 0.5f));
        timer->setPosition(size_.width - 12, size_.height - 140);
        timer->setScale(0.6f);
        addChild(timer, 10);
    }
}

void DemoScene::addMenu() {
    // Called once for each state, because a node can have only one parent. Without the font the
    // button is a plain coloured box.
    auto face = [](engine::Color4B color) {
        auto button = engine::LayerColor::create(color, 150, 44);
        if (auto text = engine::Label::createWithTTF("押してみて", "Basic.ttf", 18)) {
            // The middle of the 150x44 box.
            text->setPosition(75, 22);
            button->addChild(text);
        }
        return button;
    };
    // The first face is the normal look, the darker one the pressed look. The call-back captures
    // nothing, so it does not keep the scene alive.
    auto item = engine::MenuItemSprite::create(
        face(engine::Color4B(236, 120, 40, 255)), face(engine::Color4B(166, 80, 26, 255)), [](engine::Ref*) {
            engine::AudioEngine::getInstance()->playEffect("SE_Button2.mp3");
            engine::messageBox("デモ", "ボタンが押されました。\nOKで閉じます。");
        });
    if (!item) return;
    auto menu = engine::Menu::create(item);
    // Low on the field, clear of the batter and above the still bottom band.
    menu->setPosition(size_.width / 2, size_.height * kFieldShare * 0.2f);
    addChild(menu, 20);
}

void DemoScene::addParticles() {
    // The stage-clear confetti, falling through the middle of the sky.
    auto confetti = engine::ParticleSystem::create("ending_particle.plist");
    if (!confetti) return;
    confetti->setPosition(size_.width / 2, size_.height * 0.7f);
    // In front of the field and the dirt, but behind the batter and the ball.
    addChild(confetti, 4);
}

}  // namespace desktop
