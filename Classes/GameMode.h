#pragma once
// Play modes a match can run in; the select screen hands one to the match
// scene, which passes it on to the result screen.
#include <cstdint>

enum class GameMode : int32_t {
    Normal = 0,
    Premium = 1,
};
