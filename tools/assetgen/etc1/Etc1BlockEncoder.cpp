/*
 * Each block is tried in four layouts, two modes times two splits, and the cheapest packed result
 * is written out as bytes. For one layout the pixels are cut into two halves, each half is
 * averaged onto the colour grid, and a search from there settles its base, table and modifiers.
 * The individual mode searches the halves independently, while the differential mode may have to
 * search again so that the two bases lie close enough together. Errors are sums over 8 pixels and
 * 3 channels, at most 6120 for a half, so int has ample room. No state is kept between calls, so
 * blocks can be encoded on several threads at once.
 */
#include "Etc1BlockEncoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The intensity tables of the format: +small, +large, -small, -large for modifier 0-3.
constexpr int kTables[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                               {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                               {33, 106, -33, -106}, {47, 183, -47, -183}};

// Repeats the top bits in the low ones so the grid's ends reach 0 and 255: 4-bit 6 gives 102,
// 5-bit 12 gives 99, and both 15 and 31 give 255.
int expand(int value, int bits) { return bits == 4 ? (value << 4) | value : (value << 3) | (value >> 2); }

// Where pixel k (0-7) of a half block lies.
void halfPosition(bool flip, int which, int k, int& x, int& y) {
    // halfPixels and pack both go through this mapping, which keeps modifier k with the pixel it
    // was chosen for. With which = 1 and k = 5, flip gives x 1, y 3; without flip it gives x 3, y
    // 1.
    if (flip) {
        x = k % 4;
        y = 2 * which + k / 4;
    } else {
        x = 2 * which + k / 4;
        y = k % 4;
    }
}

}  // namespace

std::array<std::array<int, 3>, 8> Etc1BlockEncoder::halfPixels(const Pixels& pixels, bool flip, int which) {
    std::array<std::array<int, 3>, 8> half{};
    for (int k = 0; k < 8; ++k) {
        int x = 0, y = 0;
        halfPosition(flip, which, k, x, y);
        for (int c = 0; c < 3; ++c) half[k][c] = pixels[(y * 4 + x) * 3 + c];
    }
    return half;
}

Etc1BlockEncoder::Half Etc1BlockEncoder::withTable(const std::array<std::array<int, 3>, 8>& half,
                                                   const std::array<int, 3>& base, int bits, int table,
                                                   int bound) {
    const int r = expand(base[0], bits), g = expand(base[1], bits), b = expand(base[2], bits);
    Half trial;
    trial.table = table;
    trial.base = base;
    // Past `bound` it cannot win; the caller only compares.
    for (int k = 0; k < 8 && trial.error < bound; ++k) {
        int bestError = INT_MAX;
        for (int m = 0; m < 4; ++m) {
            const int d = kTables[table][m];
            // One offset shifts all three channels, and each is clamped separately, so near 0 or
            // 255 the colour's hue can change as well as its brightness.
            const int e = std::abs(half[k][0] - std::clamp(r + d, 0, 255)) +
                          std::abs(half[k][1] - std::clamp(g + d, 0, 255)) +
                          std::abs(half[k][2] - std::clamp(b + d, 0, 255));
            if (e < bestError) {
                bestError = e;
                trial.modifiers[k] = static_cast<uint8_t>(m);
            }
        }
        trial.error += bestError;
    }
    return trial;
}

std::array<int, 3> Etc1BlockEncoder::quantisedAverage(const std::array<std::array<int, 3>, 8>& half,
                                                      int bits) {
    const int top = (1 << bits) - 1;
    std::array<int, 3> base{};
    for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (const auto& p : half) sum += p[c];
        // Rounds sum * top / 2040 to the nearest grid value. Eight pixels of 100 sum to 800: with
        // 4 bits, (12000 + 1020) / 2040 gives 6.
        base[c] = (sum * top + 8 * 255 / 2) / (8 * 255);
    }
    return base;
}

Etc1BlockEncoder::Half Etc1BlockEncoder::climb(const std::array<std::array<int, 3>, 8>& half,
                                               std::array<int, 3> start, int bits,
                                               const std::array<int, 3>& lo, const std::array<int, 3>& hi) {
    // The start may lie outside the box, as it does when differential searches again; without the
    // clamp an out-of-range base could be returned.
    for (int c = 0; c < 3; ++c) start[c] = std::clamp(start[c], lo[c], hi[c]);
    Half best;
    best.error = INT_MAX;
    // Each table climbs on its own: the wide ones do best on a base away from the average.
    for (int table = 0; table < 8 && best.error > 0; ++table) {
        Half at = withTable(half, start, bits, table, INT_MAX);
        // Each step moves up to two grid units in any of the channels: one-unit steps stall on
        // plateaus that two-unit ones cross (worth 0.1 on the busiest sheet).
        for (int step = 0; step < 16 && at.error > 0; ++step) {
            Half next = at;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dg = -2; dg <= 2; ++dg)
                    for (int db = -2; db <= 2; ++db) {
                        // Neighbours are measured from at, which stays fixed during the scan,
                        // while next collects the best of them and its falling error tightens the
                        // bound for later trials.
                        const std::array<int, 3> base = {at.base[0] + dr, at.base[1] + dg, at.base[2] + db};
                        bool inside = true;
                        for (int c = 0; c < 3; ++c) inside = inside && base[c] >= lo[c] && base[c] <= hi[c];
                        if (!inside || (dr == 0 && dg == 0 && db == 0)) continue;
                        const Half trial = withTable(half, base, bits, table, next.error);
                        if (trial.error < next.error) next = trial;
                    }
            // No neighbour was strictly better, so this table is at a local minimum. Requiring a
            // strict drop also keeps the climb from circling among equal bases.
            if (next.error >= at.error) break;
            at = next;
        }
        if (at.error < best.error) best = at;
    }
    return best;
}

uint64_t Etc1BlockEncoder::pack(const Half& first, const Half& second, bool differential, bool flip) {
    uint64_t high = 0;
    for (int c = 0; c < 3; ++c) {
        const int shift = 60 - 8 * c;  // R at 63, G at 55, B at 47
        if (differential) {
            const int delta = second.base[c] - first.base[c];
            high |= uint64_t(first.base[c]) << (shift - 1);
            // The difference is stored as 3-bit two's complement, so -4 becomes 4 and -1 becomes
            // 7. Callers must keep it within -4 to 3, since the mask would silently wrap anything
            // else.
            high |= uint64_t(delta & 7) << (shift - 4);
        } else {
            high |= uint64_t(first.base[c]) << shift;
            high |= uint64_t(second.base[c]) << (shift - 4);
        }
    }
    high |= uint64_t(first.table) << 37;
    high |= uint64_t(second.table) << 34;
    high |= uint64_t(differential) << 33;
    high |= uint64_t(flip) << 32;
    uint64_t low = 0;
    for (int which = 0; which < 2; ++which) {
        const Half& half = which == 0 ? first : second;
        for (int k = 0; k < 8; ++k) {
            int x = 0, y = 0;
            halfPosition(flip, which, k, x, y);
            // Pixel bits run down the columns, unlike the row order of Pixels. The modifier's high
            // bit goes in the upper 16 bits and its low bit in the lower 16: modifier 2 at x 1, y
            // 2 sets bit 22 and leaves bit 6 clear.
            const int at = x * 4 + y;
            low |= uint64_t(half.modifiers[k] >> 1) << (16 + at);
            low |= uint64_t(half.modifiers[k] & 1) << at;
        }
    }
    return high | low;
}

Etc1BlockEncoder::Candidate Etc1BlockEncoder::individual(const Pixels& pixels, bool flip) {
    const std::array<int, 3> lo = {0, 0, 0}, hi = {15, 15, 15};
    const auto a = halfPixels(pixels, flip, 0), b = halfPixels(pixels, flip, 1);
    const Half first = climb(a, quantisedAverage(a, 4), 4, lo, hi);
    const Half second = climb(b, quantisedAverage(b, 4), 4, lo, hi);
    return {first.error + second.error, pack(first, second, false, flip)};
}

Etc1BlockEncoder::Candidate Etc1BlockEncoder::differential(const Pixels& pixels, bool flip) {
    const std::array<int, 3> lo = {0, 0, 0}, hi = {31, 31, 31};
    const auto a = halfPixels(pixels, flip, 0), b = halfPixels(pixels, flip, 1);
    const Half first = climb(a, quantisedAverage(a, 5), 5, lo, hi);
    const Half second = climb(b, quantisedAverage(b, 5), 5, lo, hi);
    bool reachable = true;
    for (int c = 0; c < 3; ++c) {
        const int delta = second.base[c] - first.base[c];
        reachable = reachable && delta >= -4 && delta <= 3;
    }
    if (reachable) return {first.error + second.error, pack(first, second, true, flip)};
    // Too far apart for a 3-bit difference: keep either half's base and move the other within reach.
    std::array<int, 3> lo2, hi2, lo1, hi1;
    for (int c = 0; c < 3; ++c) {
        // The limits for second follow from first and those for first mirror them, because the
        // difference is second minus first. With first at 20 and second at 10, second may take 16
        // to 23, or first 7 to 14.
        lo2[c] = std::max(0, first.base[c] - 4);
        hi2[c] = std::min(31, first.base[c] + 3);
        lo1[c] = std::max(0, second.base[c] - 3);
        hi1[c] = std::min(31, second.base[c] + 4);
    }
    const Half secondNear = climb(b, second.base, 5, lo2, hi2);
    const Half firstNear = climb(a, first.base, 5, lo1, hi1);
    if (first.error + secondNear.error <= firstNear.error + second.error)
        return {first.error + secondNear.error, pack(first, secondNear, true, flip)};
    return {firstNear.error + second.error, pack(firstNear, second, true, flip)};
}

Etc1BlockEncoder::Block Etc1BlockEncoder::encode(const Pixels& pixels) {
    // Any real candidate beats INT_MAX, and on a tie the earlier one stays: unflipped before
    // flipped, individual before differential.
    Candidate best{INT_MAX, 0};
    for (const bool flip : {false, true})
        for (const Candidate& c : {individual(pixels, flip), differential(pixels, flip)})
            if (c.error < best.error) best = c;
    Block block{};
    // Most significant byte first, whatever the machine's byte order: bits 63-56 land in block[0].
    for (int i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(best.bits >> (56 - 8 * i));
    return block;
}
