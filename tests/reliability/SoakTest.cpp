// Many matches in a row: whatever a match builds, runs or loads is gone again
// once the player is back on the match detail. STROVELLE_SOAK_MATCHES sets
// how many (scripts/soak.sh plays 1000 under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "DataHelper.h"
#include "GameKeys.h"
#include "PlayDriver.h"
#include "engine/IoTestHelpers.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Texture2D.h"
#include "engine/testing/Harness.h"

namespace {

int matchesToPlay() {
    const char* text = std::getenv("STROVELLE_SOAK_MATCHES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

struct Census {
    int64_t nodes, actions, listeners, textures;
    bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Census& c) {
    return os << c.nodes << " nodes, " << c.actions << " actions, " << c.listeners << " listeners, "
              << c.textures << " textures";
}

Census census(engine::Director* director) {
    return {engine::Node::liveNodeCount(),
            static_cast<int64_t>(director->getActionManager()->getNumberOfRunningActions()),
            static_cast<int64_t>(director->getEventDispatcher()->getListenerCount()),
            engine::Texture2D::liveTextureCount()};
}

TEST(SoakTest, EveryMatchLeavesNodesActionsListenersAndTexturesWhereTheyWere) {
    iotest::LogCapture quiet;
    iotest::ScratchDir dir;
    {
        // Every stage open and the last one chosen: the game then cycles
        // through the same five matches and the stage clear for ever.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath(dir / "store.sqlite");
        engine::UserDefault::getInstance()->setIntegerForKey(GameKeys::kStageUnlock,
                                                             DataHelper::kStageCount - 1);
        engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsTutDiamond, true);
        engine::UserDefault::destroyInstance();
    }
    PlayDriver::Options options;
    options.storePath = dir / "store.sqlite";
    options.seed = 7;
    // Some pitches go by untouched, so lost matches and checkpoints come round too.
    options.missEveryNthPitch = 29;
    PlayDriver driver(options);
    ASSERT_TRUE(driver.launch());

    // Counted on the detail once it has settled. The first round of five
    // matches and a stage clear shows one-time hints and fills the caches
    // (the share picture of the stage); from then on every match must leave
    // exactly what the one before it left.
    constexpr int kWarmUp = DataHelper::kMatchesPerStage;
    const int matches = std::max(matchesToPlay(), kWarmUp + 2);
    std::optional<Census> settled;
    int compared = 0;
    for (int played = 1; played <= matches; ++played) {
        ASSERT_TRUE(driver.playMatches(1)) << driver.describe();
        ASSERT_TRUE(driver.playUntil([&] { return driver.screen() == PlayDriver::Screen::Detail; }, 120.0f))
            << driver.describe();
        driver.harness().advance(0.5f);
        ASSERT_EQ(driver.screen(), PlayDriver::Screen::Detail);
        const Census now = census(driver.harness().director());
        if (played < kWarmUp) continue;
        if (!settled) {
            settled = now;
            continue;
        }
        ++compared;
        ASSERT_EQ(now, *settled) << "after match " << played;
    }
    EXPECT_EQ(driver.matchesLeft(), matches);
    EXPECT_GT(driver.matchesWon(), 0);
    EXPECT_GT(driver.matchesLost(), 0);
    std::printf("[ soak ] %d matches (%d won, %d lost), %d returns compared, %d ball taps\n",
                driver.matchesLeft(), driver.matchesWon(), driver.matchesLost(), compared, driver.ballTaps());
}

}  // namespace
