/*
 * Checks how Value converts between types, clamps large reals, copies nested containers and
 * answers when asked for a container it does not hold.
 */
#include <gtest/gtest.h>

#include "engine/base/Value.h"

using engine::Value;

TEST(Value, NumericConversionsTruncateTowardZero) {
    struct Case {
        Value value;
        int asInt;
        bool asBool;
    };
    // The bool comes from the value itself and not from its int form: 0.4f truncates to 0 yet is
    // true.
    const Case cases[] = {
        {Value(2.9), 2, true},   {Value(-2.9), -2, true},  {Value(0.4f), 0, true},
        {Value("7.8"), 7, true}, {Value("abc"), 0, false}, {Value(true), 1, true},
        {Value(0), 0, false},    {Value(), 0, false},      {Value("yes"), 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.value.asString();
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.value.asString();
    }
}

TEST(Value, HugeRealsClampInsteadOfOverflowing) {
    // Casting a real outside the int range is undefined in C++, so the limits are expected
    // instead.
    EXPECT_EQ(Value(1e20).asInt(), 2147483647);
    EXPECT_EQ(Value(-1e20).asInt(), -2147483647 - 1);
}

TEST(Value, CopiesOfContainersAreIndependent) {
    engine::ValueMap inner{{"a", Value(1)}};
    Value original(engine::ValueVector{Value(inner), Value("x")});
    Value copy = original;
    // Changes a map inside a vector, which a shallow copy would share with the original.
    copy.asValueVector()[0].asValueMap()["a"] = Value(2);
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("a").asInt(), 1);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("a").asInt(), 2);
    EXPECT_NE(original, copy);
}

TEST(Value, WrongContainerAccessAnswersEmpty) {
    const Value number(3);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_EQ(Value(3.5f).asString(), "3.5");
}
