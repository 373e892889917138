/*
 * Steps a match to zone 3, taps and expects 170.
 */
#include "MatchWorld.h"

TEST_F(MatchWorld, Smoke) {
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(3, 2));
    tap();
    EXPECT_EQ(layer()->getDistance(), 170);
}
