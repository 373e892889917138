#pragma once
// One 4x4 block of RGB pixels into its 8 ETC1 bytes, searching harder than
// libETC1's encoder: that one takes each half block's average colour as its
// base and only picks the table; this one also tries the base colours around
// the average (hill-climbing on the 4- or 5-bit grid), both modes and both
// splits, and keeps what leaves the smallest sum of absolute differences,
// the figure the content's error table reports.
#include <array>
#include <cstdint>

class Etc1BlockEncoder {
public:
    // 16 pixels, row by row, 3 bytes each.
    using Pixels = std::array<uint8_t, 48>;
    using Block = std::array<uint8_t, 8>;

    static Block encode(const Pixels& pixels);

private:
    // A half block's best choice for one base colour: error, table and the
    // 2-bit modifier of each of its 8 pixels.
    struct Half {
        int error = 0;
        int table = 0;
        std::array<uint8_t, 8> modifiers{};
        std::array<int, 3> base{};  // on the 4- or 5-bit grid
    };
    struct Candidate {
        int error = 0;
        uint64_t bits = 0;
    };

    // The 8 pixels of half `which` (0 or 1) with the split across (flip) or down.
    static std::array<std::array<int, 3>, 8> halfPixels(const Pixels& pixels, bool flip, int which);
    // The half with this base and table, each pixel on its nearest modifier; stops counting past `bound`.
    static Half withTable(const std::array<std::array<int, 3>, 8>& half, const std::array<int, 3>& base,
                          int bits, int table, int bound);
    // For each table, from the quantised average, steps to a neighbouring base while that lowers the error;
    // `lo`/`hi` bound each channel (the differential mode's reach from the other half).
    static Half climb(const std::array<std::array<int, 3>, 8>& half, std::array<int, 3> start, int bits,
                      const std::array<int, 3>& lo, const std::array<int, 3>& hi);
    static std::array<int, 3> quantisedAverage(const std::array<std::array<int, 3>, 8>& half, int bits);
    static Candidate individual(const Pixels& pixels, bool flip);
    static Candidate differential(const Pixels& pixels, bool flip);
    static uint64_t pack(const Half& first, const Half& second, bool differential, bool flip);
};
