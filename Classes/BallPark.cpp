/*
 * Assembles a stage's scenery from sprite frames, scaled by the layout's vertical ratio and butted
 * against the field's bounding box, so the field is placed first. build() hands back the width
 * difference that buildCatcherAndOutfield() uses to position the side fielders, so the two run in
 * that order. The layer keeps the sprites as children, while the park holds plain pointers to the
 * stands and the catcher. Later calls work through those pointers: catchBall() needs the catcher
 * to exist, whereas setStandsPaused() accepts missing stands.
 */
#include "BallPark.h"

#include <cstdio>
#include <string>

#include "BallSprite.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "OutfieldSprite.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"

using engine::RefPtr;
using engine::Sequence;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr int kCatcherIdFromLastStage = 22;
constexpr int kLastStageIndex = 5;

Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The pattern must hold exactly one %d; a result longer than 127 characters is cut off.
std::string format(const char* pattern, int n) {
    char text[128];
    snprintf(text, sizeof text, pattern, n);
    return text;
}

RefPtr<Sprite> frameSprite(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }
}  // namespace

float BallPark::build(engine::Node& layer, int stage) {
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    // Stages 2 and 3 share a picture set, 4 and 5 have one each, and any other number keeps set 1.
    int set = 1;
    if (stage == 2 || stage == 3)
        set = 2;
    else if (stage == 4)
        set = 3;
    else if (stage == 5)
        set = 4;

    // The layer's child list keeps the sprite alive once the local reference is gone, so the
    // returned pointer is good only while the layer holds the piece.
    auto place = [&](const std::string& frame, Vec2 anchor, Vec2 position) {
        auto piece = frameSprite(frame);
        piece->setScale(s);
        piece->setAnchorPoint(anchor);
        piece->setPosition(position);
        layer.addChild(piece, GameLayer::kZField, GameLayer::kZField);
        return piece.get();
    };

    Sprite* field = place(format("main_back_%d_2.png", set), Vec2(0.5f, 0), Vec2(c.x, 0));
    const engine::Rect fieldBox = field->getBoundingBox();
    // Negative when the field is wider than the window: a 400 point field in a 320 point window
    // gives -80.
    const float fieldOverhang = win.width - fieldBox.size.width;
    // On windows taller than 568 points the scaled field is shorter than the
    // window: the stands and side pieces meet the field itself, or a dark seam
    // shows whenever the camera follows a hit.
    const float fieldTop = fieldBox.getMaxY() - 1;
    // Each side piece overlaps the field by one point to hide the join.
    place(format("main_back_%d_1.png", set), Vec2(1, 0.5f), Vec2(fieldBox.getMinX() + 1, fieldBox.getMidY()));
    place(format("main_back_%d_3.png", set), Vec2(0, 0), Vec2(fieldBox.getMaxX() - 1, 0));

    // Set 4 has a single picture per stand, so its names carry no frame number and nothing is
    // animated.
    const bool still = set == 4;
    const char* left = still ? "main_back_%d_4.png" : "main_back_%d_4_1.png";
    const char* centre = still ? "main_back_%d_5.png" : "main_back_%d_5_1.png";
    const char* right = still ? "main_back_%d_6.png" : "main_back_%d_6_1.png";
    leftStand_ = place(format(left, set), Vec2(1, 0), Vec2(fieldBox.getMinX() + 1, fieldTop));
    centreStand_ = place(format(centre, set), Vec2(0.5f, 0), Vec2(c.x, fieldTop));
    rightStand_ = place(format(right, set), Vec2(0, 0), Vec2(fieldBox.getMaxX() - 1, fieldTop));

    if (!still) {
        const struct {
            Sprite* stand;
            int piece;
        } stands[] = {{leftStand_, 4}, {centreStand_, 5}, {rightStand_, 6}};
        for (const auto& st : stands) {
            char pattern[64];
            // The doubled %% survives as a %d for the frame number: set 2, piece 4 becomes
            // main_back_2_4_%d.png.
            snprintf(pattern, sizeof pattern, "main_back_%d_%d_%%d.png", set, st.piece);
            auto animation = AnimateCreator::createAnimation(pattern, 1, 2, 0.2f);
            if (animation)
                st.stand->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
        return fieldOverhang;
    }
    for (int k = 0; k < 2; ++k) {
        auto cloud = frameSprite("main_back_4_cloud.png");
        const Vec2 start(RandomHelper::getRandomFloat(1.35f * win.width, 1.75f * win.width),
                         win.height + 150.0f * k);
        cloud->setPosition(start);
        const float seconds = static_cast<float>(RandomHelper::getRandInt(8, 12));
        // A cloud starting at 1.35 widths ends at -0.75, one starting at 1.75 ends at -0.35. Place
        // then puts it back; without that, each repeat would carry it further left.
        cloud->runAction(engine::RepeatForever::create(Sequence::create(
            engine::MoveBy::create(seconds, Vec2(-2.1f * win.width, 0)), engine::Place::create(start))));
        layer.addChild(cloud, GameLayer::kZClouds);
    }
    return fieldOverhang;
}

void BallPark::buildCatcherAndOutfield(engine::Node& layer, int stage, float fieldOverhang,
                                       float batterFeetY) {
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    // One id picks both the catcher's picture and the fielders, so they belong to the same team.
    const int id =
        stage >= kLastStageIndex ? kCatcherIdFromLastStage : DataHelper::getInstance()->getEnemyId();

    auto catcher = frameSprite(format("main_enemy_%d_catcher.png", id));
    catcher->setAnchorPoint(Vec2(0.5f, 0.75f));
    catcher->setPosition(c.x, batterFeetY);
    catcher->setScale(s);
    layer.addChild(catcher, GameLayer::kZCatcher);
    catcher_ = catcher.get();

    const float o = fieldOverhang;
    // The fielders stand on the park's grass, which does not grow with a window taller than 9:16.
    const float w = win.width, h = GameViewHelper::layoutHeight();
    for (int k = 1; k <= 7; ++k) {
        auto fielder = OutfieldSprite::createWithType(id);
        if (!fielder) continue;
        const float fw = fielder->getContentSize().width;
        Vec2 position;
        switch (k) {
            case 1:
                // Cases 1 and 2 mirror each other about the window's centre: with w 320, o 0 and
                // fw 100 they stand at -156.5 and 476.5. A negative o moves both further out.
                position = Vec2(o - c.x + 0.035f * fw, 0.71f * h);
                break;
            case 2:
                position = Vec2(1.5f * w - o - 0.035f * fw, 0.71f * h);
                break;
            case 3:
                position = Vec2(o - c.x + 0.035f * fw, 1.2f * h);
                break;
            case 4:
                position = Vec2(1.5f * w - o, 1.2f * h);
                break;
            case 5:
                position = Vec2(0.15f * w, 1.05f * h);
                break;
            case 6:
                position = Vec2(0.85f * w, 1.05f * h);
                break;
            default:
                // Just short of the 1.45 layout heights from which BallSprite measures a hit's
                // distance.
                position = Vec2(0.55f * w, 1.425f * h);
                break;
        }
        fielder->setAnchorPoint(Vec2(0.5f, 0));
        fielder->setScale(s);
        fielder->setPosition(position);
        layer.addChild(fielder, GameLayer::kZOutfield);
    }
}

void BallPark::catchBall(BallSprite& ball) {
    const engine::Rect box = catcher_->getBoundingBox();
    // The mitt is the lower left part of the catcher's box: a 100 by 80 box gives 50 by 20. Ball
    // and catcher must share a parent, as both boxes are in parent coordinates.
    const engine::Rect mitt(box.origin, Size(box.size.width * 0.5f, box.size.height * 0.25f));
    // A caught ball is hidden, so this check also keeps later frames from catching it again.
    if (!ball.isVisible() || !ball.getBoundingBox().intersectsRect(mitt)) return;
    ball.setVisible(false);
    // Ends the rest of the flight, which could otherwise go on moving the hidden ball.
    ball.stopAllActions();
    // The mitt gives a little.
    const int give = RandomHelper::getRandInt(4, 8);
    catcher_->runAction(engine::MoveBy::create(0.15f, Vec2(0, static_cast<float>(-give))));
}

void BallPark::setStandsPaused(bool paused) {
    for (Sprite* stand : {leftStand_, centreStand_, rightStand_}) {
        if (!stand) continue;
        if (paused)
            stand->pause();
        else
            stand->resume();
    }
}
