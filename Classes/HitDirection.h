#pragma once
// Where a batted ball flies; numbered as the hit table, the tests and the
// event log count them.

enum class HitDirection : int {
    Left = 1,
    Centre = 2,
    Right = 3,
};
