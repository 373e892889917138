#include "HitZones.h"

using engine::Color3B;

namespace {
// The zones' edges as fractions of the height, from the late side up.
constexpr float kBounds[] = {0.275f, 0.325f, 0.375f, 0.4f, 0.45f, 0.5f};

struct ZoneRow {
    int zone;
    int lowBound;  // index into kBounds of the band's lower edge
    HitZones::HitValues fallback;
    HitZones::HitValues quarters[4];  // from the band's lower edge up
};

// The values rise towards the perfect zone from both sides.
constexpr ZoneRow kHitTable[] = {
    {HitZones::kZoneLate,
     0,
     {115, 43, 1, 3},
     {{115, 43, 1, 3}, {120, 48, 1, 3}, {125, 75, 2, 3}, {130, 78, 2, 3}}},
    {HitZones::kZoneLittleLate,
     1,
     {135, 81, 2, 3},
     {{135, 81, 2, 3}, {140, 105, 3, 3}, {145, 109, 3, 3}, {150, 113, 3, 3}}},
    {HitZones::kZonePerfect,
     2,
     {170, 204, 4, 2},
     {{165, 198, 4, 2}, {170, 204, 4, 2}, {170, 204, 4, 2}, {165, 198, 4, 2}}},
    {HitZones::kZoneLittleEarly,
     3,
     {145, 109, 3, 1},
     {{150, 113, 3, 1}, {145, 109, 3, 1}, {140, 105, 3, 1}, {135, 81, 2, 1}}},
    {HitZones::kZoneEarly,
     4,
     {115, 43, 1, 1},
     {{130, 78, 2, 1}, {125, 75, 2, 1}, {120, 48, 1, 1}, {115, 43, 1, 1}}},
};
}  // namespace

int HitZones::zoneForHeight(float y, float h) {
    if (y > kBounds[5] * h) return kZoneTooEarly;
    if (y >= kBounds[4] * h) return kZoneEarly;
    if (y >= kBounds[3] * h) return kZoneLittleEarly;
    if (y >= kBounds[2] * h) return kZonePerfect;
    if (y >= kBounds[1] * h) return kZoneLittleLate;
    if (y >= kBounds[0] * h) return kZoneLate;
    return kZoneTooLate;
}

Color3B HitZones::colorForZone(int zone) {
    switch (zone) {
        case kZoneEarly:
        case kZoneLate:
            return Color3B(254, 209, 100);
        case kZoneLittleEarly:
        case kZoneLittleLate:
            return Color3B(253, 128, 8);
        case kZonePerfect:
            return Color3B(251, 2, 7);
        default:
            return Color3B::white();
    }
}

HitZones::HitValues HitZones::hitValuesFor(int zone, float y, float h) {
    for (const ZoneRow& row : kHitTable) {
        if (row.zone != zone) continue;
        const float low = kBounds[row.lowBound] * h;
        const float quarter = (kBounds[row.lowBound + 1] * h - low) / 4;
        for (int q = 0; q < 4; ++q) {
            if (y >= low + quarter * q && y <= low + quarter * (q + 1)) return row.quarters[q];
        }
        // The ball has moved on since it was tagged.
        return row.fallback;
    }
    return HitValues{};
}
