#pragma once
// The random sources the game draws from: a self-seeding 32-bit source and a
// 48-bit generator. Tests replace both to replay a match exactly.
#include <cstdint>
#include <functional>

namespace engine {

uint32_t random32();
// Non-negative, below 2^31, like lrand48.
long random48();
// Null functions restore the system sources.
void setRandomSourceForTesting(std::function<uint32_t()> source32, std::function<long()> source48);

}  // namespace engine
