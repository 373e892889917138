#pragma once
// Random draws for the game. 32-bit values come from the system's
// self-seeding source, floats from the 48-bit generator; both pass through
// the engine's seam so tests can replay a match.
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/RandomSource.h"

class RandomHelper {
public:
    RandomHelper() = delete;

    // An index in [0, count) with probability proportional to its weight.
    static int getRandomByWeight(const int* weights, int count) {
        uint32_t total = 0;
        for (int i = 0; i < count; ++i) total += static_cast<uint32_t>(weights[i]);
        if (total == 0) return 0;
        uint32_t r = engine::random32() % total;
        for (int j = 0; j < count; ++j) {
            uint32_t w = static_cast<uint32_t>(weights[j]);
            if (w > r) return j;
            r -= w;
        }
        return 0;
    }
    static int getRandomByWeight(const std::vector<int>& weights) {
        return getRandomByWeight(weights.data(), static_cast<int>(weights.size()));
    }

    // Fisher-Yates from the back.
    static void randomizedArray(engine::ValueVector& values) {
        for (size_t i = values.size(); i-- > 1;) {
            size_t j = engine::random32() % static_cast<uint32_t>(i + 1);
            std::swap(values[i], values[j]);
        }
    }

    // Both ends included.
    static int getRandInt(int min, int max) {
        assert(max > min && "max > min");
        uint32_t range = static_cast<uint32_t>(max - min + 1);
        return min + static_cast<int>(engine::random32() % range);
    }

    static bool coinToss() { return (engine::random32() & 1u) == 0; }

    // [min, max); max == min answers min.
    static float getRandomFloat(float min, float max) {
        float n = static_cast<float>(engine::random48());
        return min + n / (2147483648.0f / (max - min));
    }
};
