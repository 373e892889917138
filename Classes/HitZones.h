#pragma once
// The hitting zones: bands of the ball's height between too early (the ball
// still high) and too late, and what a tap in each is worth.
#include "engine/base/Color.h"

class HitZones {
public:
    // Ball tags by height: the hitting zones between too early (0) and too late (6).
    enum Zone {
        kZoneTooEarly = 0,
        kZoneEarly = 1,
        kZoneLittleEarly = 2,
        kZonePerfect = 3,
        kZoneLate = 4,
        kZoneLittleLate = 5,
        kZoneTooLate = 6,
    };
    struct HitValues {
        int distance = 0;
        int readout = 0;
        int damage = 0;
        int direction = 2;  // a HitDirection, numbered as the hit table writes it
    };

    // The zone of a ball at height y in a window of height h; a shared bound goes to the upper zone.
    static int zoneForHeight(float y, float h);
    static bool isHit(int zone) { return zone >= kZoneEarly && zone <= kZoneLittleLate; }
    static engine::Color3B colorForZone(int zone);
    // Distance, readout, damage and direction for a tap in `zone` with the ball at y.
    static HitValues hitValuesFor(int zone, float y, float h);
};
