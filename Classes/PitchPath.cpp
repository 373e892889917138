#include "PitchPath.h"

#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"

PitchPath pitchPathFromNumber(int number) {
    // The range is tested before the cast, so 0 or 17 becomes Straight instead of an enum value
    // without a name.
    const bool known =
        number >= static_cast<int>(PitchPath::Straight) && number <= static_cast<int>(PitchPath::Grow);
    return known ? static_cast<PitchPath>(number) : PitchPath::Straight;
}

int choosePathType(const LevelModel& level, float& speedBall, const std::vector<float>& speeds,
                   int stageSelected, bool slowItem) {
    const int r = RandomHelper::getRandInt(1, 99);
    const std::vector<int> weights = level.getPathRate();
    int path = 1;
    long long sum = 0;  // wide: the weights' sum is checked when the table is read, setters are not
    for (int k = 0; k < LevelModel::kPathCount && k < static_cast<int>(weights.size()); ++k) {
        sum += weights[k];
        if (sum >= r) {
            path = k + 1;
            break;
        }
    }

    if (speeds.size() > 2) {
        const float fast1 = speeds[2];
        // Tricky paths have a least flight time, fast1's or more: what they
        // do late in the flight must leave a person time to answer it.
        auto raise = [&](double to) {
            if (speedBall < to) speedBall = static_cast<float>(to);
        };
        switch (pitchPathFromNumber(path)) {
            case PitchPath::Vanish:
            case PitchPath::Snake:
            case PitchPath::Swell:
                raise(fast1);
                break;
            case PitchPath::Rise:
                raise(static_cast<double>(fast1) + 0.3);
                break;
            case PitchPath::Hop:
            case PitchPath::Pause:
                raise(static_cast<double>(fast1) + 0.4);
                break;
            case PitchPath::Zigzag:
                raise(static_cast<double>(fast1) + 0.7);
                break;
            case PitchPath::CrossToRight:
            case PitchPath::CrossToLeft:
                raise(fast1);
                if (stageSelected == 2) speedBall = static_cast<float>(static_cast<double>(speedBall) * 1.25);
                break;
            case PitchPath::Grow:
                speedBall = static_cast<float>(static_cast<double>(speedBall) * 1.1);
                break;
            case PitchPath::Giant:
                // Its last stretch is 3.7 times as fast: flown quicker, what is
                // left after the speed-up is shorter than a person's reaction.
                raise(static_cast<double>(fast1) + 0.1);
                break;
            default:
                break;
        }
    } else {
        engine::logWarning("choosePathType: speed table has %zu entries, flight time left as is",
                           speeds.size());
    }

    if (slowItem && !speeds.empty()) speedBall = speeds[0];
    return path;
}

void releaseDecoyBalls(engine::Node* layer, float ballY, float speedBall) {
    if (!layer) return;
    const float W = engine::Director::getInstance()->getWinSize().width;
    const engine::Color3B tints[] = {{255, 0, 0}, {255, 255, 0}, {255, 127, 0}, engine::Color3B::white()};
    for (int i = 0; i < 35; ++i) {
        // One draw per statement keeps the order of draws fixed, so a seeded match replays.
        const int x = RandomHelper::getRandInt(50, static_cast<int>(W) - 50);
        const float spread = RandomHelper::getRandomFloat(0.85f, 1.0f);
        const int lift = RandomHelper::getRandInt(0, 100);
        const int tint = RandomHelper::getRandInt(1, 4);
        const int opacity = RandomHelper::getRandInt(80, 135);
        // Around half of speedBall: 2.0 gives falls of 0.9 to 1.1 seconds.
        const float duration = RandomHelper::getRandomFloat(0.45f * speedBall, 0.55f * speedBall);

        engine::RefPtr<engine::Sprite> decoy = engine::Sprite::createWithSpriteFrameName("main_ball.png");
        // With ballY at 400 the start height lies between 340 and 500, so after the drop of 400 a
        // decoy ends between -60 and 100.
        decoy->setPosition(static_cast<float>(x), ballY * spread + static_cast<float>(lift));
        decoy->setColor(tints[tint - 1]);
        decoy->setOpacity(static_cast<uint8_t>(opacity));
        layer->addChild(decoy, 7);
        decoy->runAction(engine::Sequence::create(engine::MoveBy::create(duration, {0.0f, -ballY}),
                                                  engine::RemoveSelf::create()));
    }
}
