/*
 * Turns a pitch or a hit into one action sequence run on an empty sprite, whose children supply
 * the picture, shadow, timing cues and effect. Both kinds of flight first stop whatever the last
 * one left running and reset the scale and tint, so the same ball can be thrown again and again. A
 * pitch ends by hiding the ball; a batted flight reports to the delegate on landing and then fades
 * out. Movement and path scaling belong to the sprite, while spin, tint and the perfect-band swell
 * belong to the picture. The methods use the children unchecked, so initWithModel() must have
 * succeeded first.
 */
#include "BallSprite.h"

#include <cmath>

#include "GameLayer.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

using engine::BezierConfig;
using engine::BezierTo;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::JumpTo;
using engine::MoveBy;
using engine::MoveTo;
using engine::RefPtr;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

BallSprite::~BallSprite() = default;

// Yields null if initialisation fails, and the half-built ball is released with the local
// reference.
RefPtr<BallSprite> BallSprite::createWithModel(const LevelModel& level) {
    RefPtr<BallSprite> ball = retained(new BallSprite());
    if (!ball->initWithModel(level)) return nullptr;
    return ball;
}

bool BallSprite::initWithModel(const LevelModel& level) {
    if (!Sprite::init()) return false;
    winSize_ = engine::Director::getInstance()->getWinSize();
    level_ = level;
    const float s = GameViewHelper::scaleRatio().y;

    // The sprite is only a frame for its children; fading it fades them.
    setCascadeOpacityEnabled(true);
    ball_ = engine::Sprite::createWithSpriteFrameName("main_ball.png");
    const engine::Size size = ball_->getContentSize();
    // An empty sprite has no size of its own. Taking the picture's size gives the bounding box
    // that BallPark::catchBall() tests and the centre on which the children are placed.
    setContentSize(size);
    ball_->setAnchorPoint(Vec2(0.5f, 0.5f));
    ball_->setPosition(size.width / 2, size.height / 2);
    addChild(ball_);

    shadow_ = engine::Sprite::createWithSpriteFrameName("main_ball_shadow.png");
    shadow_->setPosition(size.width / 2, -25.0f * s);
    addChild(shadow_, -1);

    for (auto [cue, frame] :
         {std::pair{&ring_, "main_ball_ring.png"}, std::pair{&mark_, "main_ball_mark.png"}}) {
        *cue = engine::Sprite::createWithSpriteFrameName(frame);
        if (!*cue) *cue = engine::Sprite::create();  // the frame is missing: no cue, as the log says
        (*cue)->setPosition(size.width / 2, size.height / 2);
        (*cue)->setVisible(false);
        addChild(*cue, 1);
    }

    effect_ = engine::Sprite::createWithSpriteFrameName("main_effect_enemy_1.png");
    effect_->setPosition(size.width / 2, size.height * 1.15f * s);
    addChild(effect_, -1);

    goAnimation_ = createAnimation("ball_go", "main_effect_enemy_%d.png", 1, 2, 0.15f);
    returnAnimation_ = createAnimation("ball_return", "main_effect_perfect_%d.png", 1, 2, 0.15f);
    return true;
}

void BallSprite::stopEverything() {
    // The sparkle runs on the effect child, which stopAllActions() on this sprite does not reach,
    // so it is stopped through its stored handle.
    if (runningEffect_) {
        effect_->stopAction(runningEffect_.get());
        runningEffect_ = nullptr;
    }
    // This also drops a batted flight's pending callback: a flight stopped before landing never
    // calls returnDone().
    stopAllActions();
    // The spin runs on the picture, so a new throw must not stack a second one.
    ball_->stopAllActions();
}

void BallSprite::setColorBall(const engine::Color3B& color) {
    ball_->setColor(color);
    // The cues follow exact colour equality, not a zone number. A tint equal to neither zone
    // colour hides both ring and mark, and another zone shows the mark only if its colour equals
    // that of kZoneLittleEarly.
    const bool perfect = color == GameLayer::colorForZone(GameLayer::kZonePerfect);
    const bool near = color == GameLayer::colorForZone(GameLayer::kZoneLittleEarly);
    ring_->setVisible(perfect);
    mark_->setVisible(near);
    // A little larger in the perfect band: the ball swells into its ring.
    ball_->setScale(perfect ? 1.15f : 1.0f);
}

engine::Color3B BallSprite::getBallColor() const { return ball_->getColor(); }

// Besides returning the moves, this may change the scale, or the decoy flag, at once. Call it
// after those have been reset and with the ball already at its starting point, since most paths
// are worked out from the current height. x is a base time; several paths last longer than x.
RefPtr<FiniteTimeAction> BallSprite::buildPath(float x, PitchPath path) {
    // Every height scales with the layout, so a path crosses the zones at the
    // same moments on every screen shape.
    const float s = GameViewHelper::scaleRatio().y;
    const float W = winSize_.width;
    const Vec2 c(winSize_.width / 2, winSize_.height / 2);
    const Vec2 start = getPosition();
    const float y0 = start.y;
    const Vec2 bottom(c.x, -50.0f * s);
    auto moveTo = [](float d, Vec2 p) -> RefPtr<FiniteTimeAction> { return MoveTo::create(d, p); };

    switch (path) {
        case PitchPath::FastThenSlow:
            // With y0 500, s 1 and x 1, the ball drops 125 points in the first 0.1 s, then the
            // remaining 425 in 0.9 s.
            return Sequence::create(moveTo(0.1f * x, {c.x, 0.75f * y0}), moveTo(0.9f * x, bottom));
        case PitchPath::SwingRight:
            return BezierTo::create(
                1.25f * x, BezierConfig{start, {3.5f * c.x, 0.85f * (y0 - 100.0f * s)}, {0.0f, 50.0f * s}});
        case PitchPath::SwingLeft:
            return BezierTo::create(
                1.2f * x, BezierConfig{start, {-c.x, 0.75f * (y0 - 100.0f * s)}, {2.0f * c.x, 50.0f * s}});
        case PitchPath::Vanish: {
            // The outer sequence has just shown the ball: hide it again in the same frame.
            RefPtr<FiniteTimeAction> vanish = Sequence::create(
                engine::Hide::create(), DelayTime::create(0.15f * x), engine::Show::create());
            return Spawn::create(moveTo(x, bottom), vanish);
        }
        case PitchPath::Decoys:
            // The ball itself flies straight; the flag is all that sets this path apart here.
            isEffectBalls_ = true;
            return moveTo(x, bottom);
        case PitchPath::Rise: {
            const Vec2 raised(start.x, 493.0f * s);
            // Ignores the starting height and keeps only its x. The climb and the fall together
            // take 1.4 times x.
            return Sequence::create(engine::Place::create(raised),
                                    MoveBy::create(0.65f * x, {0.0f, 35.0f * s}), moveTo(0.75f * x, bottom));
        }
        case PitchPath::Hop: {
            const Vec2 stop(c.x, 0.85f * y0);
            // The negative jump height makes the first hop dip below the line on its way right;
            // the second arches above it on the way back. The four parts add up to exactly x.
            return Sequence::create(moveTo(0.15f * x, stop),
                                    JumpTo::create(0.175f * x, {c.x + 50.0f, stop.y}, -25.0f * s, 1),
                                    JumpTo::create(0.175f * x, stop, 25.0f * s, 1), moveTo(0.5f * x, bottom));
        }
        case PitchPath::Snake:
            return Sequence::create(
                BezierTo::create(0.65f * x, BezierConfig{start, {-15.0f, 0.75f * y0}, {c.x, 0.65f * y0}}),
                BezierTo::create(0.65f * x, BezierConfig{{2.0f * c.x, 0.65f * y0},
                                                         {2.0f * c.x + 15.0f, 0.35f * y0},
                                                         {-2.0f * c.x, -50.0f * s}}));
        case PitchPath::Giant:
            setScale(2.0f);
            return Sequence::create(moveTo(0.45f * x, {c.x, 0.8f * y0}), moveTo(0.55f * x, bottom));
        case PitchPath::Zigzag:
            // The ball climbs back twice, from 0.8 to 0.9 and from 0.6 to 0.7 of y0, for 1.05
            // times x in all.
            return Sequence::create(moveTo(0.25f * x, {c.x, 0.8f * y0}),
                                    moveTo(0.1f * x, {c.x + 15.0f, 0.9f * y0}),
                                    moveTo(0.25f * x, {c.x, 0.6f * y0}),
                                    moveTo(0.1f * x, {c.x + 15.0f, 0.7f * y0}), moveTo(0.35f * x, bottom));
        case PitchPath::Pause:
            // With the stop in the middle this lasts 1.3 times x.
            return Sequence::create(moveTo(0.5f * x, {c.x, 0.85f * y0}), DelayTime::create(0.2f * x),
                                    moveTo(0.6f * x, bottom));
        case PitchPath::CrossToRight:
            return Sequence::create(moveTo(0.35f * x, {0.15f * W, 0.7f * y0}),
                                    moveTo(0.65f * x, {0.925f * W, -50.0f * s}));
        case PitchPath::CrossToLeft:
            return Sequence::create(moveTo(0.35f * x, {0.85f * W, 0.7f * y0}),
                                    moveTo(0.65f * x, {0.1f * W, -50.0f * s}));
        case PitchPath::Swell:
            setScale(0.75f);
            // The scaling is over at 0.6 times x, so the ball covers the last stretch at normal
            // size.
            return Spawn::create(
                Sequence::create(moveTo(0.35f * x, {c.x, 0.85f * y0}), moveTo(0.65f * x, bottom)),
                Sequence::create(ScaleTo::create(0.35f * x, 2.0f), ScaleTo::create(0.25f * x, 1.0f)));
        case PitchPath::Grow:
            setScale(0.5f);
            // The fall takes 1.3 times x but the growth only x, so the ball arrives at its full
            // 1.75.
            return Spawn::create(
                Sequence::create(moveTo(0.45f * x, {c.x, 0.85f * y0}), moveTo(0.85f * x, bottom)),
                ScaleTo::create(x, 1.75f));
        default:
            return moveTo(x, bottom);
    }
}

void BallSprite::playAnimationGo(float flightTime, int pathType) {
    const float x = flightTime;
    stopEverything();
    // A finished batted flight leaves the ball faded to nothing, so a new throw has to restore the
    // opacity.
    setOpacity(255);
    setVisible(false);
    setScale(1.0f);
    // Cleared before buildPath(), which sets it again for the decoy path; the scale above is reset
    // early for the same reason.
    isEffectBalls_ = false;
    setColorBall(engine::Color3B::white());

    // 40 degrees every 0.05 s is 800 degrees a second. Spinning the picture alone keeps the shadow
    // and the effect upright.
    ball_->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.05f, 40.0f)));

    RefPtr<FiniteTimeAction> path = buildPath(x, pitchPathFromNumber(pathType));
    engine::log("time: %f", x);
    // The ball waits unseen for 0.3 s, so a straight pitch with x 1.2 reaches the bottom 1.5 s
    // after this call.
    runAction(
        Sequence::create(DelayTime::create(0.3f), engine::Show::create(), path, engine::Hide::create()));

    shadow_->setVisible(true);
    const engine::Size size = getContentSize();
    effect_->setPosition(size.width / 2, 1.25f * size.height);
    effect_->setVisible(false);
}

void BallSprite::playAnimationReturn(float time, int distance, int hitDirection) {
    const float t = time;
    stopEverything();
    setColorBall(engine::Color3B::white());
    setScale(1.0f);
    // Stopping the spin leaves the picture at whatever angle it had reached.
    ball_->setRotation(0.0f);

    const float s = GameViewHelper::scaleRatio().y;
    const engine::Size size = getContentSize();
    effect_->setPosition(size.width / 2, -0.25f * size.height * s);
    if (isSuper_) {
        effect_->setVisible(true);
        RefPtr<engine::Animate> sparkle = engine::Animate::create(returnAnimation_);
        // The handle is kept so that stopEverything() can end this endless action later.
        if (sparkle) runningEffect_ = retained(effect_->runAction(engine::RepeatForever::create(sparkle)));
    } else {
        effect_->setVisible(false);
    }

    const float W = winSize_.width;
    // Above a 9:16 window the park is drawn taller, not wider apart: the ball
    // lands where it would on 9:16, among the same fielders.
    const float H = GameViewHelper::layoutHeight();
    const float cx = W / 2;
    // With W 320, reach is 240 and cx is 160: a left hit lands between -160 and 80, a centre hit
    // between 60 and 260, a right hit between 240 and 480.
    const int reach = static_cast<int>(std::floor(0.75f * W));
    float landX = cx;
    switch (static_cast<HitDirection>(hitDirection)) {
        case HitDirection::Left:
            landX = static_cast<float>(RandomHelper::getRandInt(0, reach)) - cx;
            break;
        case HitDirection::Centre:
            landX = cx + static_cast<float>(RandomHelper::getRandInt(-100, 100));
            break;
        case HitDirection::Right:
            landX = W + cx - static_cast<float>(RandomHelper::getRandInt(0, reach));
            break;
        default:
            break;
    }
    // With H 568 and a distance of 100 the ball lands at about 923.6.
    const float landY = static_cast<float>(1.45 * static_cast<double>(H) + distance);

    BallSprite* self = this;
    // With t 1 the ball swells for 0.5 s and lands at 2.25 s; only then do the callbacks run, and
    // the fade takes one more second. The delegate may be null.
    RefPtr<FiniteTimeAction> flight = Sequence::create(
        engine::Show::create(),
        Spawn::create(ScaleTo::create(0.5f * t, 2.85f), JumpTo::create(2.25f * t, {landX, landY}, 50.0f, 1)),
        engine::CallFunc::create([self] {
            self->effect_->setVisible(false);
            self->shadow_->setVisible(false);
        }),
        engine::CallFunc::create([self] {
            if (self->ballDelegate_) self->ballDelegate_->returnDone();
        }),
        engine::FadeOut::create(1.0f), engine::Hide::create());
    // Runs beside the flight. It starts at t, after the swelling has ended at half of t, so the
    // two scalings never compete; it reaches zero at 2.5 times t, shortly after landing.
    RefPtr<FiniteTimeAction> shrink = Sequence::create(DelayTime::create(t), ScaleTo::create(1.5f * t, 0.0f));
    runAction(Spawn::create(flight, shrink));
}
