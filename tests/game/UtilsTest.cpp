/*
 * Checks the random helpers and the XOR text routine against results worked out by hand. Most
 * random tests first script the raw values that the engine's random source will return, then
 * compare the helper's answer with the arithmetic on those values.
 */
#include <gtest/gtest.h>

#include <set>

#include "Utils/Encryption.h"
#include "Utils/RandomHelper.h"
#include "engine/platform/RandomSource.h"

namespace {

// Replays a fixed list of raw values through the random seam.
class ScriptedRandom : public ::testing::Test {
protected:
    // Takes the script out after each test, so no later test draws from it.
    void TearDown() override { engine::setRandomSourceForTesting(nullptr, nullptr); }
    // Both sources share one position, so a draw from either uses up the next value. The list
    // starts over at its end and must not be empty, since its size is the divisor.
    void script(std::vector<uint32_t> values) {
        auto shared = std::make_shared<std::vector<uint32_t>>(std::move(values));
        auto index = std::make_shared<size_t>(0);
        engine::setRandomSourceForTesting(
            [shared, index] { return (*shared)[(*index)++ % shared->size()]; },
            [shared, index] {
                // The mask keeps 31 bits, so the value is never negative, even where long has 32
                // bits.
                return static_cast<long>((*shared)[(*index)++ % shared->size()] & 0x7fffffff);
            });
    }
};

TEST_F(ScriptedRandom, RandIntCoversBothEndsAndNothingOutside) {
    std::set<int> seen;
    // Unscripted draws: with 20000 tries over 99 values, missing one is practically impossible.
    for (int i = 0; i < 20000; ++i) {
        int v = RandomHelper::getRandInt(1, 99);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 99);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 99u);
    script({0, 98, 99});
    EXPECT_EQ(RandomHelper::getRandInt(1, 99), 1);
    EXPECT_EQ(RandomHelper::getRandInt(1, 99), 99);
    EXPECT_EQ(RandomHelper::getRandInt(1, 99), 1);  // wraps modulo the range
}

TEST_F(ScriptedRandom, WeightedDrawSkipsZeroWeights) {
    const int single[] = {0, 5, 0};
    for (uint32_t r : {0u, 1u, 4u, 12345u}) {
        script({r});
        EXPECT_EQ(RandomHelper::getRandomByWeight(single, 3), 1) << r;
    }
    const int even[] = {1, 1};
    script({0, 1});
    EXPECT_EQ(RandomHelper::getRandomByWeight(even, 2), 0);
    EXPECT_EQ(RandomHelper::getRandomByWeight(even, 2), 1);
    // With no weight at all the draw falls back to index 0.
    const int none[] = {0, 0};
    EXPECT_EQ(RandomHelper::getRandomByWeight(none, 2), 0);
}

TEST_F(ScriptedRandom, FloatWithEqualEndsAnswersMin) {
    script({123456789});
    EXPECT_EQ(RandomHelper::getRandomFloat(2.5f, 2.5f), 2.5f);
    // 0x40000000 is half of the 31-bit range, so 0.5 of the way from 0 to 2 gives 1.
    script({0x40000000});
    EXPECT_FLOAT_EQ(RandomHelper::getRandomFloat(0.0f, 2.0f), 1.0f);
}

TEST_F(ScriptedRandom, ShuffleIsFisherYatesFromTheBack) {
    engine::ValueVector values{engine::Value(0), engine::Value(1), engine::Value(2)};
    script({0, 0});  // i=2 swaps with 0, i=1 swaps with 0
    RandomHelper::randomizedArray(values);
    // {0,1,2} becomes {2,1,0} after the first swap and {1,2,0} after the second.
    EXPECT_EQ(values[0].asInt(), 1);
    EXPECT_EQ(values[1].asInt(), 2);
    EXPECT_EQ(values[2].asInt(), 0);
    engine::ValueVector one{engine::Value(7)};
    RandomHelper::randomizedArray(one);
    EXPECT_EQ(one[0].asInt(), 7);
    // Even raw values are heads: 2 answers true, 3 false.
    script({2, 3});
    EXPECT_TRUE(RandomHelper::coinToss());
    EXPECT_FALSE(RandomHelper::coinToss());
}

TEST(Encryption, XorTwiceGivesTheTextBack) {
    const std::string text = "ストロベル 123";
    std::string once = Encryption::xorCalc(0x15A, text);
    EXPECT_NE(once, text);
    EXPECT_EQ(once.size(), text.size());
    // Only the key's low byte takes part, so 0x15A acts as 0x5A. The casts avoid sign extension of
    // bytes above 0x7F, which this UTF-8 text contains.
    EXPECT_EQ(static_cast<unsigned char>(once[0]), static_cast<unsigned char>(text[0]) ^ 0x5A);
    EXPECT_EQ(Encryption::xorCalc(0x15A, once), text);
    EXPECT_EQ(Encryption::xorCalc(7, ""), "");
    EXPECT_EQ(Encryption::xorCalc(7, static_cast<const char*>(nullptr)), "");
}

}  // namespace
