// The item effects on the batter (power) and the pitcher (slow).
#include <functional>
#include <string>
#include <vector>

#include "EnemySprite.h"
#include "PlayerSprite.h"
#include "SpriteWorld.h"

using engine::Vec2;

namespace {

// One figure seen through the operations both share.
struct Figure {
    // This reference keeps the figure alive. The functions below capture only a raw pointer to the
    // same sprite, so a Figure must not be used once its sprite has been released.
    engine::RefPtr<engine::Sprite> sprite;
    std::function<void()> playEffect, hideEffect;
    std::function<engine::Sprite*()> effect, icon;
};

struct Case {
    const char* name;
    std::function<Figure()> make;
    const char* effectStem;  // "main_ef_up_" -> main_ef_up_1.png ...
    const char* iconStem;
    Vec2 effectAt, iconAt;  // as fractions of width plus points: see place()
    Vec2 effectOffset, iconOffset;
};

// Wraps the batter so that one test body can drive both figures. The raw pointer is taken before p
// goes into the result, and the lambdas capture that pointer instead of a second counted
// reference.
Figure batter() {
    auto p = PlayerSprite::create();
    PlayerSprite* raw = p.get();
    return {p, [raw] { raw->playEffect(); }, [raw] { raw->hideEffect(); },
            [raw] { return raw->getEffectSprite(); }, [raw] { return raw->getIconSprite(); }};
}

Figure pitcher() {
    auto e = EnemySprite::create(3);
    EnemySprite* raw = e.get();
    return {e, [raw] { raw->playEffect(); }, [raw] { raw->hideEffect(); },
            [raw] { return raw->getEffectSprite(); }, [raw] { return raw->getIconSprite(); }};
}

// One row for each figure. The fractions and offsets are kept apart because a figure's size is
// known only once it has been made.
const std::vector<Case>& cases() {
    // Positions: (fx × width + ox, fy × height + oy) in the figure's own space.
    static const std::vector<Case> all = {
        {"batter", batter, "main_ef_up_", "main_ef_icon_up_", {0.45f, 0}, {0, 1}, {0, -10}, {20, -20}},
        {"pitcher", pitcher, "main_ef_down_", "main_ef_icon_down_", {0.5f, 0}, {1, 1}, {0, 0}, {-20, -20}},
    };
    return all;
}

// For a figure of 200 × 300 points, the batter's icon with fraction (0, 1) and offset (20, -20)
// lands at (20, 280), and the pitcher's effect with (0.5, 0) and no offset at (100, 0).
Vec2 place(const engine::Size& size, Vec2 fraction, Vec2 offset) {
    return Vec2(fraction.x * size.width + offset.x, fraction.y * size.height + offset.y);
}

std::string numbered(const char* stem, int i) { return stem + std::to_string(i) + ".png"; }

class CharacterEffectTest : public SpriteWorld {};

TEST_F(CharacterEffectTest, TheEffectRisesOnceAndTheIconShowsLaterAndStays) {
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        Figure f = k.make();
        ASSERT_TRUE(f.sprite);
        scene->addChild(f.sprite);
        // Later counts are compared with this number, so children the figure already has do not
        // matter.
        const size_t childrenBefore = f.sprite->getChildrenCount();
        f.playEffect();
        engine::Sprite* effect = f.effect();
        engine::Sprite* icon = f.icon();
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(icon, nullptr);
        const engine::Size size = f.sprite->getContentSize();

        EXPECT_EQ(effect->getParent(), f.sprite.get());
        EXPECT_EQ(effect->getLocalZOrder(), 1);
        EXPECT_TRUE(shows(effect, numbered(k.effectStem, 1)));
        EXPECT_EQ(effect->getAnchorPoint(), Vec2(0.5f, 0.0f));
        EXPECT_EQ(effect->getPosition(), place(size, k.effectAt, k.effectOffset));
        EXPECT_EQ(icon->getParent(), f.sprite.get());
        EXPECT_EQ(icon->getLocalZOrder(), 1);
        EXPECT_TRUE(shows(icon, numbered(k.iconStem, 1)));
        EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.5f, 1.0f));
        EXPECT_EQ(icon->getPosition(), place(size, k.iconAt, k.iconOffset));
        EXPECT_FALSE(icon->isVisible());

        // Moments in seconds since playEffect.
        int stepped = 0;
        // Moves to a moment by stepping only the difference between two totals counted from
        // playEffect, so rounding to whole frames does not add up. The moments must be given in
        // rising order.
        auto at = [&](float seconds) {
            harness.step(engine::Harness::framesFor(seconds) - stepped);
            stepped = engine::Harness::framesFor(seconds);
        };
        // The effect waits 0.5 s on its first frame, then runs eight of 0.075 s.
        at(0.45f);
        EXPECT_TRUE(shows(effect, numbered(k.effectStem, 1)));
        EXPECT_TRUE(shows(icon, numbered(k.iconStem, 2))) << "the icon animates while hidden";
        // 0.7625 s is the middle of the fourth frame and, below, 1.0625 s the middle of the
        // eighth. Sampling mid-frame keeps the check away from the moment of a change.
        at(0.5f + 3.5f * 0.075f);
        EXPECT_TRUE(shows(effect, numbered(k.effectStem, 4)));
        at(0.5f + 7.5f * 0.075f);
        EXPECT_TRUE(shows(effect, numbered(k.effectStem, 8)));
        EXPECT_FALSE(icon->isVisible());

        at(1.15f);  // past 1.1 s the effect has removed itself
        // The getter has to forget the removed sprite. The local effect pointer holds no
        // reference, so it must not be used from here on.
        EXPECT_EQ(f.effect(), nullptr);
        // The one extra child is the icon, still hidden but already attached.
        EXPECT_EQ(f.sprite->getChildrenCount(), childrenBefore + 1);
        at(1.25f);
        EXPECT_FALSE(icon->isVisible()) << "not before 1.3 s";
        at(1.35f);
        EXPECT_TRUE(icon->isVisible());
        at(6.0f);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_GT(icon->getNumberOfRunningActions(), 0u) << "the icon loops for ever";
    }
}

TEST_F(CharacterEffectTest, HideEffectHidesOnlyTheLastIconAndNothingBeforeAnyEffect) {
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        Figure f = k.make();
        scene->addChild(f.sprite);
        const size_t childrenBefore = f.sprite->getChildrenCount();
        // No icon exists yet, so this call must neither add a child nor hide the figure itself.
        f.hideEffect();
        EXPECT_EQ(f.sprite->getChildrenCount(), childrenBefore);
        EXPECT_TRUE(f.sprite->isVisible());

        f.playEffect();
        engine::Sprite* firstIcon = f.icon();
        // A second effect started at once does not replace the first: each call adds an effect and
        // an icon of its own, four children in all, and the getter now returns the newer icon.
        f.playEffect();
        engine::Sprite* secondIcon = f.icon();
        EXPECT_NE(firstIcon, secondIcon);
        EXPECT_EQ(f.sprite->getChildrenCount(), childrenBefore + 4);
        // 1.4 s lies past both the 1.1 s at which an effect removes itself and the 1.3 s at which
        // an icon appears.
        harness.advance(1.4f);
        ASSERT_TRUE(firstIcon->isVisible() && secondIcon->isVisible());
        f.hideEffect();
        // hideEffect reaches only the icon from the latest playEffect. The older one stays on
        // screen, and the hidden one stays a child, which is why the count is two above the start.
        EXPECT_TRUE(firstIcon->isVisible());
        EXPECT_FALSE(secondIcon->isVisible());
        EXPECT_EQ(f.sprite->getChildrenCount(), childrenBefore + 2)
            << "both effects have gone, both icons stay";
    }
}

}  // namespace
