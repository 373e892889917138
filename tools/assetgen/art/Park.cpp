// The ball parks. Each picture set is one world 960 x 1136 points wide and
// tall (x from -320 to 640, y up from 0): the match cuts it into six pieces,
// so every piece paints the whole world through its own window and the seams
// meet exactly. The title background reuses the painter with a smaller field.

#include <algorithm>
#include <cmath>

#include "Draw.h"

namespace art {

namespace {

// One park's colours and hour. skyKind does more than pick a sky: it also chooses crowd tints,
// floodlights, cloud stands and the light laid over the field, so a new value needs its own
// branches there. In paintSkyDetails anything other than 1, 2 or 3 falls into the heaven branch,
// while the other painters test for 4 explicitly.
struct Theme {
    Col skyTop, skyMid, skyLow;
    Col grassA, grassB, grassFoul;
    Col dirt, dirtDark, chalk;
    Col wall, wallTop, seat, aisle, roof;
    int skyKind;  // 1 day, 2 evening, 3 night, 4 heaven
};

// Sets count from 1, and a number outside 1 to 4 is pulled to the nearest one: 0 gives the day
// park, 9 gives heaven. The table is static, so the returned reference stays valid for as long as
// the program runs. The rows are filled by position, so their order must match the fields of
// Theme.
const Theme& theme(int set) {
    static const Theme themes[] = {
        {hex(0x3E9BE6), hex(0x7CC4F4), hex(0xCDEFFF), hex(0x62BF4E), hex(0x56B044), hex(0x4FA43F),
         hex(0xDDA468), hex(0xC48A50), hex(0xFFFFFF), hex(0x2E7D5B), hex(0xF5D547), hex(0x3A78C9),
         hex(0xB9C3CF), hex(0xE8EDF2), 1},
        {hex(0x3B3E8E), hex(0xD8607A), hex(0xFFB65C), hex(0x67A949), hex(0x5C9D42), hex(0x558F3D),
         hex(0xCF925C), hex(0xAF744A), hex(0xFFF4E6), hex(0x27594A), hex(0xF5B547), hex(0xC0483F),
         hex(0xC9AFA6), hex(0x6E5A72), 2},
        {hex(0x070B26), hex(0x18205A), hex(0x3A3F8A), hex(0x2F9462), hex(0x298857), hex(0x257B4F),
         hex(0xB98158), hex(0x946140), hex(0xEAF4FF), hex(0x1D3A4F), hex(0x6CE0FF), hex(0x3B3F7A),
         hex(0x59628F), hex(0x232848), 3},
        {hex(0xB9A8F2), hex(0xF5D8F0), hex(0xFFF4CF), hex(0xA6D96E), hex(0x9BCD63), hex(0x93C45C),
         hex(0xEBCB90), hex(0xCFAA6C), hex(0xFFFDF0), hex(0xFFFFFF), hex(0xF5CF4A), hex(0xF3EEFF),
         hex(0xE8DDF7), hex(0xFFF6DD), 4},
    };
    return themes[std::clamp(set, 1, 4) - 1];
}

// Field geometry in y-up points. The match world and the title use different sizes.
struct Geom {
    double homeX, homeY, baseD, moundY, fenceMid, fenceDrop, wallH, crowdTop, k;
    // The diamond (plate, bases, mound) moved sideways from the park's middle.
    double diamondShift = 0;
    // The scoreboard: its middle from the park's middle, its top (0: above the
    // top rows) and its size (0: the park's).
    double boardX = 0, boardTop = 0, boardK = 0;
    // The park's name on the board, or a line score (where the logo says the name).
    bool boardWord = true;
    // The wall is a parabola, highest straight out from home and lower by fenceDrop at 480 points
    // to either side. In the match, x = 160 gives 860, while x = -320 and x = 640 both give u * u
    // = 1 and so 760. Grass, track, wall and stands take their edges from this one curve, which is
    // why they fit together.
    double fence(double x) const {
        const double u = (x - homeX) / 480.0;
        return fenceMid - fenceDrop * u * u;
    }
};

// The match's scoreboard stands in the top rows rather than above them: when
// the camera follows a long hit, the readouts along the screen's top stay clear of it.
const Geom kMatch{160, 70, 310, 462, 860, 100, 24, 1050, 1.0, 0, 0, 1040, 0};
// The title's buttons are fixed on the screen: the diamond sits left of the
// start button's column, under the batter, and the scoreboard stands at the
// right of the top bar, clear of it on every shape (the 9:16 picture shows
// its top rows). On 9:19.5 and 9:20 the logo's ribbon passes in front of the
// board, so the board shows a line score, not a word to be cut. TitleLayer
// places the batter and pitcher on this diamond.
const Geom kTitle{160, 50, 200, 322, 452, 36, 14, 528, 0.62, -87, 112, 562, 0.56, false};

// The painter works in y-up world points; cairo is y-down, so every y passes
// through Y() and the caller's translation maps the world to the piece.
struct World {
    cairo_t* cr;
    double top;  // world y at the top of the picture being painted
    // With 568-point pieces the lower one has top 568 and the upper one 1136. World y = 568 then
    // lands at 0 in the lower piece and at 568 in the upper one, which is the same seam seen from
    // both sides. Shapes that grow downward in cairo, such as rectangles, must be given the Y() of
    // their upper edge.
    double Y(double y) const { return top - y; }
};

// Takes cairo's y-down coordinates, so yTop is the smaller number. paintField passes it converted
// world heights, and paintSky passes a plain rectangle.
void skyGradient(cairo_t* cr, double x0, double x1, double yTop, double yBottom, const Theme& t) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, yTop, 0, yBottom);
    cairo_pattern_add_color_stop_rgb(p, 0, t.skyTop.r, t.skyTop.g, t.skyTop.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, t.skyMid.r, t.skyMid.g, t.skyMid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, t.skyLow.r, t.skyLow.g, t.skyLow.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, yTop, x1 - x0, yBottom - yTop);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so each gradient here can be
    // released as soon as it has been used. Leaving this out would leak one pattern per call.
    cairo_pattern_destroy(p);
}

// Places its shapes upward from skyBottom, which paintField sets to the top of the crowd. It has
// to run before the stands, since they cover whatever hangs below that line, such as the
// undersides of low clouds.
void paintSkyDetails(const World& w, const Theme& t, double skyBottom, double skyTop, double k) {
    cairo_t* cr = w.cr;
    if (t.skyKind == 1) {
        paintCloud(cr, -210, w.Y(skyBottom + 48 * k), 40 * k, hex(0xFFFFFF), hex(0xDDEBF7));
        paintCloud(cr, 30, w.Y(skyBottom + 58 * k), 32 * k, hex(0xFFFFFF), hex(0xDDEBF7));
        paintCloud(cr, 520, w.Y(skyBottom + 50 * k), 40 * k, hex(0xFFFFFF), hex(0xDDEBF7));
        paintCloud(cr, 300, w.Y(skyBottom + 36 * k), 22 * k, hex(0xFFFFFF), hex(0xDDEBF7));
    } else if (t.skyKind == 2) {
        // Low sun behind the right stand.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(470, w.Y(skyBottom + 10), 4, 470, w.Y(skyBottom + 10), 160);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.2, 1, 0.8, 0.45, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.4, 0);
        cairo_set_source(cr, g);
        // The rectangle stops at skyBottom, which cuts the glow off at the top of the stands. Its
        // x range of 250 to 650 holds the whole circle, 470 plus or minus 160, so no side edge
        // shows.
        cairo_rectangle(cr, 250, w.Y(skyTop), 400, skyTop - skyBottom);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        paintCloud(cr, -150, w.Y(skyBottom + 52), 34, hex(0xF7B0A8), hex(0xC9708A));
        paintCloud(cr, 190, w.Y(skyBottom + 44), 26, hex(0xFFC7A0), hex(0xD9788A));
    } else if (t.skyKind == 3) {
        // The fixed seed makes the pieces of one world draw the same stars, so a star on a seam is
        // completed by its neighbour. Do not skip stars outside the current piece before their
        // random numbers are taken, or the sequence shifts and the seams break.
        Rng rng(77);
        for (int i = 0; i < 160; ++i) {
            const double x = rng.uniform(-320, 640), y = rng.uniform(skyBottom, skyTop);
            const double r = rng.uniform(0.4, 1.3);
            disc(cr, x, w.Y(y), r, withAlpha(kWhite, rng.uniform(0.5, 1.0)), kWhite, 0);
        }
        // A ringed planet and a small moon: this is the space league.
        const double px = 430, py = w.Y(skyBottom + 45);
        // Builds half of the planet's ring. In cairo's y-down space the angles 0 to pi run through
        // the lower half, which is the front. The back half is stroked first, then the planet,
        // then the front, so the ring seems to pass around it.
        auto ringHalf = [&](bool front) {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, -0.35);
            cairo_scale(cr, 1, 10.0 / 46);
            cairo_new_path(cr);
            if (front)
                cairo_arc(cr, 0, 0, 46, 0, M_PI);
            else
                cairo_arc(cr, 0, 0, 46, M_PI, 2 * M_PI);
            // The path survives cairo_restore, but the squashed scale does not. Stroking after the
            // restore therefore gives the flattened ring an even 4-point line; stroking before it
            // would thin the line along the short axis.
            cairo_restore(cr);
            setColor(cr, hex(0xF3C98B));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        };
        ringHalf(false);
        disc(cr, px, py, 24, hex(0xE9895A), kInk, 1.5);
        ringHalf(true);
        disc(cr, -120, w.Y(skyBottom + 70), 12, hex(0xE8E6F5), kInk, 1.2);
        disc(cr, -124, w.Y(skyBottom + 73), 3, hex(0xC9C6DD), hex(0xC9C6DD), 0);
    } else {
        // Light rays from above.
        cairo_save(cr);
        for (int i = 0; i < 14; ++i) {
            // The angles fan out around straight down, since the sine is subtracted from a y-down
            // coordinate. i = 0 gives an offset of -1.04 radians and i = 13 gives +1.04. Rays are
            // 0.08 wide and 0.16 apart, so the gaps are as wide as the rays.
            const double a = -M_PI / 2 + (i - 6.5) * 0.16;
            cairo_move_to(cr, 160, w.Y(skyTop + 80));
            cairo_line_to(cr, 160 + std::cos(a - 0.04) * 1200, w.Y(skyTop + 80) - std::sin(a - 0.04) * 1200);
            cairo_line_to(cr, 160 + std::cos(a + 0.04) * 1200, w.Y(skyTop + 80) - std::sin(a + 0.04) * 1200);
            cairo_close_path(cr);
        }
        setColor(cr, withAlpha(hex(0xFFFBE6), 0.35));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// What shows above the usual sky on the tallest screens: a few high clouds by
// day and in the evening, more stars at night, nothing in the plain heaven.
void paintHighSky(const World& w, const Theme& t, double from, double to) {
    cairo_t* cr = w.cr;
    Rng rng(913);
    if (t.skyKind == 3) {
        // One star for every two points of added height, so the density does not depend on the
        // screen: 100 extra points give 50 stars.
        for (int i = 0; i < int((to - from) * 0.5); ++i) {
            const double x = rng.uniform(-320, 640), y = rng.uniform(from, to);
            disc(cr, x, w.Y(y), rng.uniform(0.4, 1.3), withAlpha(kWhite, rng.uniform(0.5, 1.0)), kWhite, 0);
        }
    } else if (t.skyKind == 1 || t.skyKind == 2) {
        const Col fill = t.skyKind == 1 ? hex(0xFFFFFF) : hex(0xF7B0A8);
        const Col shade = t.skyKind == 1 ? hex(0xDDEBF7) : hex(0xC9708A);
        // The margins keep clouds off both ends of the strip, and a strip of 80 points or less
        // gets none. From 728 to 900 there is one pass, y = 788, with its second cloud at 858; the
        // next y, 928, is past the limit of 880.
        for (double y = from + 60; y < to - 20; y += 140) {
            paintCloud(cr, rng.uniform(-300, 620), w.Y(y), rng.uniform(22, 34), withAlpha(fill, 0.85), shade);
            paintCloud(cr, rng.uniform(-300, 620), w.Y(y + 70), rng.uniform(16, 26), withAlpha(fill, 0.75),
                       shade);
        }
    }
}

// One spectator: body and head, arms up in the second frame for some.
void spectator(cairo_t* cr, double x, double yDown, double k, uint32_t h, int frame, const Theme& t) {
    static const uint32_t shirts[] = {0xE0393E, 0x2D6FD6, 0xF5D547, 0xFFFFFF, 0x2FA65A,
                                      0xF28A1C, 0xEE5FA7, 0x7A3FC4, 0x17A5A5, 0xF7F5F0};
    static const uint32_t skins[] = {0xF8CFA6, 0xE7AE7E, 0xC98D62, 0x9A6440};
    const bool heaven = t.skyKind == 4;
    Col shirt = heaven ? hex(0xFFFFFF) : hex(shirts[h % 10]);
    if (t.skyKind == 3) shirt = mix(shirt, hex(0x20264F), 0.35);
    if (t.skyKind == 2) shirt = mix(shirt, hex(0xFF9A5C), 0.15);
    const Col skin = heaven ? hex(0xFFE2C4) : hex(skins[(h >> 4) % 4]);
    const bool jumps = frame == 2 && ((h >> 8) % 3 != 0);
    const bool cheers = frame == 2 && ((h >> 10) % 2 == 0);
    // Subtracted from the y values below, because yDown grows towards the bottom of the picture.
    // Every part must use it, or a jumping figure comes apart.
    const double lift = jumps ? 1.6 * k : 0;
    const double lw = 0.7 * k;
    // The arms come before the body, so the shirt covers their lower ends.
    if (cheers) {
        limb(cr, x - 2.4 * k, yDown - 4 * k - lift, x - 4.5 * k, yDown - 10.5 * k - lift, 1.4 * k, skin, kInk,
             lw * 0.8);
        limb(cr, x + 2.4 * k, yDown - 4 * k - lift, x + 4.5 * k, yDown - 10.5 * k - lift, 1.4 * k, skin, kInk,
             lw * 0.8);
    }
    roundRect(cr, x - 3.3 * k, yDown - 5 * k - lift, 6.6 * k, 6 * k, 2.2 * k);
    fillOutline(cr, shirt, kInk, lw);
    disc(cr, x, yDown - 7.6 * k - lift, 2.6 * k, skin, kInk, lw);
    if (heaven) {
        ellipsePath(cr, x, yDown - 11.4 * k - lift, 2.2 * k, 0.7 * k);
        setColor(cr, hex(0xF5C83A));
        cairo_set_line_width(cr, 0.8 * k);
        cairo_stroke(cr);
    } else if ((h >> 12) % 4 == 0) {
        // A cap here and there.
        cairo_arc(cr, x, yDown - 8 * k - lift, 2.7 * k, M_PI, 2 * M_PI);
        setColor(cr, hex(shirts[(h >> 14) % 10]));
        cairo_fill(cr);
    }
    if (frame == 2 && (h >> 16) % 11 == 0 && !heaven) {
        // A waved towel.
        roundRect(cr, x + 2 * k, yDown - 14 * k - lift, 7 * k, 3 * k, 1 * k);
        fillOutline(cr, hex(0xF5D547), kInk, lw * 0.8);
    }
}

// Fills the space between wall and crowdTop with rows of seats. x0 and x1 limit which seats are
// drawn but not how they are counted, so the pieces agree on the people along a seam.
void paintStands(const World& w, const Geom& g, const Theme& t, int frame, double x0, double x1) {
    cairo_t* cr = w.cr;
    const double k = g.k;
    const double rowH = 11 * k, seatW = 8.5 * k;
    const double standBase = [&] { return g.wallH + 6 * k; }();
    // Concrete bowl behind the wall.
    cairo_move_to(cr, -330, w.Y(g.crowdTop));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x) + standBase - 4 * k));
    cairo_line_to(cr, 650, w.Y(g.crowdTop));
    cairo_close_path(cr);
    setColor(cr, t.skyKind == 4 ? hex(0xEDE3FF) : t.aisle);
    cairo_fill(cr);
    // Rows start at the wall's lowest point, the sides of the world, and are straight; seats that
    // would fall below the curved edge are skipped one by one. In the match the first row is at
    // 760 + 30 = 790, and straight out from home the first seats come at row 10, y = 900.
    const double lowest = g.fence(-320) + standBase;
    int row = 0;
    for (double y = lowest; y < g.crowdTop - rowH * 0.5; y += rowH, ++row) {
        // Rows 6, 13 and 20 stay empty and show the concrete. The row is still counted, so the
        // hashes and half-seat shifts of the rows above do not change.
        if (row % 7 == 6) continue;  // aisle
        const double shift = (row % 2) * seatW * 0.5;
        // The walk starts at -330 whatever the piece, so seat positions come out identical in all
        // of them. Starting at x0 instead would move the seats from piece to piece.
        for (double x = -330 + shift; x < 650; x += seatW) {
            // The 10-point margin keeps people who stand outside the window but reach into it. The
            // widest part is the towel, which ends 9 * k to the right of its holder, so a smaller
            // margin would cut it at the seam.
            if (x < x0 - 10 || x > x1 + 10) continue;
            if (y < g.fence(x) + standBase) continue;
            // The cell is half a seat wide, so shifted rows get cells of their own. In the match x
            // = -330 gives 70 / 4.25, cell 16, and the shifted start at -325.75 gives cell 17. The
            // hash depends on position and not on drawing order, which is what allows seats to be
            // skipped above.
            const int gx = static_cast<int>(std::floor((x + 400) / seatW * 2)), gy = row;
            const uint32_t h = hashPoint(gx, gy, 11);
            const double yd = w.Y(y);
            // Seat back.
            roundRect(cr, x - seatW * 0.42, yd - 5.5 * k, seatW * 0.84, 6 * k, 1.4 * k);
            setColor(cr, t.skyKind == 4 ? hex(0xFFF0C8) : t.seat);
            cairo_fill(cr);
            if (h % 9 == 0) continue;  // an empty seat
            spectator(cr, x, yd, k, h, frame, t);
        }
    }
}

void paintScoreboard(const World& w, const Geom& g, const Theme& t, int frame) {
    cairo_t* cr = w.cr;
    const double k = g.boardK > 0 ? g.boardK : g.k;
    const double bw = 150 * k, bh = 78 * k, mid = g.homeX + g.boardX;
    const double x = mid - bw / 2, yTop = w.Y(g.boardTop > 0 ? g.boardTop : g.crowdTop + 62 * k);
    // Posts, down to the top rows.
    const double postH = std::max(60 * k, w.Y(g.crowdTop) - (yTop + bh) + 8);
    roundRect(cr, mid - 40 * k, yTop + bh - 4, 10 * k, postH, 2);
    fillOutline(cr, hex(0x4B5366), kInk, 1.2 * k);
    roundRect(cr, mid + 30 * k, yTop + bh - 4, 10 * k, postH, 2);
    fillOutline(cr, hex(0x4B5366), kInk, 1.2 * k);
    roundRect(cr, x, yTop, bw, bh, 6 * k);
    fillVGradOutline(cr, yTop, yTop + bh, t.skyKind == 4 ? hex(0xFFF1C4) : hex(0x2C3446),
                     t.skyKind == 4 ? hex(0xF0CF7A) : hex(0x1B2130), kInk, 1.6 * k);
    roundRect(cr, x + 6 * k, yTop + 6 * k, bw - 12 * k, bh - 30 * k, 3 * k);
    setColor(cr, t.skyKind == 4 ? hex(0xFFFBEA) : hex(0x0E1A2B));
    cairo_fill(cr);
    TextStyle s;
    s.font = Font::LatinItalic;
    s.size = 19 * k;
    s.fill = t.skyKind == 4 ? hex(0xE8B923) : hex(0xFFD54A);
    s.fillBottom = t.skyKind == 4 ? hex(0xC98A10) : hex(0xFF8A2A);
    s.outlineWidth = 1.2 * k;
    s.embolden = 0.3 * k;
    if (g.boardWord) {
        text(cr, "STROVELLE", mid, yTop + 6 * k + (bh - 30 * k) / 2, s);
    } else {
        // Two teams over seven innings: a grid of lit figures.
        static const char* const runs[2] = {"0100200", "001030-"};
        TextStyle cell = s;
        cell.font = Font::Latin;
        cell.size = 11 * k;
        const double cw = (bw - 20 * k) / 7, ch = (bh - 30 * k) / 2;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 7; ++i)
                text(cr, std::string(1, runs[row][i]), x + 10 * k + cw * (i + 0.5),
                     yTop + 6 * k + ch * (row + 0.5), cell);
    }
    // B S O lamps; they flicker with the crowd frames.
    const Col lamp[3] = {hex(0x4CD964), hex(0xFFCC00), hex(0xFF3B30)};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i) {
            const bool on = (i + r + frame) % 3 != 0;
            disc(cr, x + 22 * k + r * 46 * k + i * 10 * k, yTop + bh - 12 * k, 3.2 * k,
                 on ? lamp[r] : hex(0x3A4152), kInk, 0.8 * k);
        }
}

// baseY is in world points, but the head is placed from the converted top, where smaller values
// are higher. The glow is drawn before the head so that the panel and lamps stay crisp on top of
// it.
void paintLightTower(const World& w, double x, double baseY, double k, bool lit) {
    cairo_t* cr = w.cr;
    limb(cr, x, w.Y(baseY), x, w.Y(baseY + 150 * k), 5 * k, hex(0x5A6275), kInk, 1.2 * k);
    const double top = w.Y(baseY + 150 * k);
    if (lit) {
        cairo_pattern_t* g = cairo_pattern_create_radial(x, top - 12 * k, 4, x, top - 12 * k, 90 * k);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, top - 12 * k, 90 * k, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    roundRect(cr, x - 22 * k, top - 26 * k, 44 * k, 24 * k, 3 * k);
    fillOutline(cr, hex(0x3C4356), kInk, 1.2 * k);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 4; ++i)
            disc(cr, x - 15 * k + i * 10 * k, top - 20 * k + r * 11 * k, 3.4 * k,
                 lit ? hex(0xFFFBE0) : hex(0xDDE3EA), kInk, 0.7 * k);
}

void paintHeavenStands(const World& w, const Geom& g, const Theme& t, double x0, double x1) {
    cairo_t* cr = w.cr;
    const double k = g.k;
    // Tiers of cloud with golden columns and a choir of haloed spectators.
    for (int tier = 0; tier < 3; ++tier) {
        const double base = g.fence(0) + g.wallH + 40 * k + tier * 80 * k;
        // Reuses paintStands by handing it a wall line raised for this tier. That function adds
        // wallH + 6 * k again, so the amount is taken off here; straight out from home the seats
        // may start at base + 10 * k and must end below base + 50 * k, which leaves room for three
        // rows in the match. The frame is fixed at 1, so this crowd does not cheer.
        paintStands(w,
                    Geom{g.homeX, g.homeY, g.baseD, g.moundY, base - g.wallH - 6 * k + 10 * k, g.fenceDrop,
                         g.wallH, base + 50 * k, k},
                    t, 1, x0, x1);
        for (double x = -330; x < 660; x += 64 * k) {
            // The clouds follow the real wall curve. A cloud is 2.7 times its size across, here
            // about 70 * k against a step of 64 * k, so neighbours overlap into an unbroken bank.
            paintCloud(cr, x + tier * 20 * k, w.Y(g.fence(x) + g.wallH + 26 * k + tier * 80 * k), 26 * k,
                       hex(0xFFFFFF), hex(0xE6DDF7));
        }
    }
    for (double x = -300; x < 660; x += 120 * k) {
        const double base = g.fence(x) + g.wallH + 8 * k;
        // Columns run from just above the wall up to the roof. Their height is a difference of
        // world y values, so it stays correct where the wall dips towards the sides.
        roundRect(cr, x - 7 * k, w.Y(g.crowdTop - 10 * k), 14 * k, (g.crowdTop - 10 * k - base), 2 * k);
        fillVGradOutline(cr, w.Y(g.crowdTop), w.Y(base), hex(0xFFF1B8), hex(0xE8B923), kInk, 1.2 * k);
        roundRect(cr, x - 11 * k, w.Y(g.crowdTop - 6 * k), 22 * k, 8 * k, 2 * k);
        fillOutline(cr, hex(0xF5CF4A), kInk, 1.2 * k);
    }
    // A temple roof across the top.
    cairo_move_to(cr, -330, w.Y(g.crowdTop - 4 * k));
    cairo_line_to(cr, 650, w.Y(g.crowdTop - 4 * k));
    cairo_line_to(cr, 650, w.Y(g.crowdTop + 10 * k));
    cairo_line_to(cr, -330, w.Y(g.crowdTop + 10 * k));
    cairo_close_path(cr);
    fillVGradOutline(cr, w.Y(g.crowdTop + 10 * k), w.Y(g.crowdTop - 4 * k), hex(0xFFF1B8), hex(0xE8B923),
                     kInk, 1.4 * k);
}

void paintField(const World& w, const Geom& g, const Theme& t, int frame, double x0, double x1) {
    cairo_t* cr = w.cr;
    const double k = g.k;
    const double top = g.crowdTop + 200;
    // Sky and stands first, the field over them.
    // Pictures drawn for screens taller than 9:16 reach past the gradient's
    // top: the deepest sky carries on up, so the 9:16 part stays as it was.
    if (w.top > top) {
        setColor(cr, t.skyTop);
        cairo_rectangle(cr, -330, w.Y(w.top), 980, w.top - top + 1);
        cairo_fill(cr);
        paintHighSky(w, t, top, w.top);
    }
    // Down past the lowest point of the wall, so nothing behind the stands is left empty.
    skyGradient(cr, -330, 650, w.Y(top), w.Y(g.fence(-330) - 10 * k), t);
    paintSkyDetails(w, t, g.crowdTop, top, k);
    if (t.skyKind == 3) {
        paintLightTower(w, -230, g.crowdTop - 40 * k, k, true);
        paintLightTower(w, 550, g.crowdTop - 40 * k, k, true);
    }
    if (t.skyKind == 4) {
        paintHeavenStands(w, g, t, x0, x1);
    } else {
        // Roof line above the top rows.
        cairo_move_to(cr, -330, w.Y(g.crowdTop - 2 * k));
        cairo_line_to(cr, 650, w.Y(g.crowdTop - 2 * k));
        cairo_line_to(cr, 650, w.Y(g.crowdTop + 14 * k));
        cairo_line_to(cr, -330, w.Y(g.crowdTop + 14 * k));
        cairo_close_path(cr);
        fillVGradOutline(cr, w.Y(g.crowdTop + 14 * k), w.Y(g.crowdTop - 2 * k), lighter(t.roof, 0.2), t.roof,
                         kInk, 1.4 * k);
        for (double x = -320; x < 650; x += 40 * k) {
            cairo_rectangle(cr, x, w.Y(g.crowdTop + 14 * k), 2 * k, 16 * k);
        }
        setColor(cr, withAlpha(kInk, 0.25));
        cairo_fill(cr);
        paintStands(w, g, t, frame, x0, x1);
        if (t.skyKind == 2 || t.skyKind == 3) {
            // Evening glow or night shade over the crowd, stronger towards the top.
            const double y0 = w.Y(g.crowdTop), y1 = w.Y(g.fence(0) - 20 * k);
            cairo_pattern_t* tint = cairo_pattern_create_linear(0, y0, 0, y1);
            if (t.skyKind == 3) {
                cairo_pattern_add_color_stop_rgba(tint, 0, 0.04, 0.06, 0.2, 0.42);
                cairo_pattern_add_color_stop_rgba(tint, 1, 0.04, 0.06, 0.2, 0.12);
            } else {
                cairo_pattern_add_color_stop_rgba(tint, 0, 1, 0.45, 0.3, 0.22);
                cairo_pattern_add_color_stop_rgba(tint, 1, 1, 0.6, 0.3, 0.05);
            }
            cairo_set_source(cr, tint);
            cairo_rectangle(cr, -330, y0, 980, y1 - y0);
            cairo_fill(cr);
            cairo_pattern_destroy(tint);
        }
        paintScoreboard(w, g, t, frame);
    }
    // Grass everywhere below the wall, in mowed bands.
    cairo_move_to(cr, -330, w.Y(-10));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x)));
    cairo_line_to(cr, 650, w.Y(-10));
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColor(cr, t.grassA);
    cairo_fill(cr);
    const double band = 34 * k;
    for (int i = 0; i < 40; ++i) {
        if (i % 2) continue;
        cairo_rectangle(cr, -330, w.Y((i + 1) * band), 980, band);
    }
    setColor(cr, t.grassB);
    cairo_fill(cr);
    // Checker across the bands for a mowed look.
    for (int i = -12; i < 20; ++i) {
        cairo_move_to(cr, g.homeX + i * 70 * k, w.Y(g.homeY));
        cairo_line_to(cr, g.homeX + i * 70 * k + 35 * k, w.Y(g.homeY));
        cairo_line_to(cr, g.homeX + (i * 70 * k + 35 * k) * 2.2, w.Y(g.fenceMid + 50));
        cairo_line_to(cr, g.homeX + (i * 70 * k) * 2.2, w.Y(g.fenceMid + 50));
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(kWhite, 0.045));
    cairo_fill(cr);
    if (t.skyKind == 3) {
        // Pools of floodlight.
        for (int i = 0; i < 3; ++i) {
            const double lx = -120 + i * 280, ly = 360 + (i % 2) * 200;
            cairo_pattern_t* p = cairo_pattern_create_radial(lx, w.Y(ly), 10, lx, w.Y(ly), 260);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 1, 0.8, 0.18);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 1, 0.8, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
    }
    cairo_restore(cr);
    // Warning track and the padded wall.
    cairo_move_to(cr, -330, w.Y(g.fence(-330) - 18 * k));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x) - 18 * k));
    for (double x = 650; x >= -330; x -= 10) cairo_line_to(cr, x, w.Y(g.fence(x)));
    cairo_close_path(cr);
    setColor(cr, t.dirt);
    cairo_fill(cr);
    cairo_move_to(cr, -330, w.Y(g.fence(-330)));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x)));
    for (double x = 650; x >= -330; x -= 10) cairo_line_to(cr, x, w.Y(g.fence(x) + g.wallH));
    cairo_close_path(cr);
    fillVGradOutline(cr, w.Y(g.fenceMid + g.wallH), w.Y(g.fenceMid), lighter(t.wall, 0.15), t.wall, kInk,
                     1.5 * k);
    cairo_move_to(cr, -330, w.Y(g.fence(-330) + g.wallH));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x) + g.wallH));
    setColor(cr, t.wallTop);
    cairo_set_line_width(cr, 3 * k);
    cairo_stroke(cr);
    // Distance marks on the wall.
    TextStyle mark;
    mark.font = Font::Latin;
    mark.size = 9 * k;
    mark.fill = t.skyKind == 4 ? hex(0xC9A23A) : kWhite;
    mark.outlineWidth = 0;
    mark.embolden = 0;
    const double marks[][2] = {{-200, 100}, {160, 122}, {520, 100}};
    for (const auto& m : marks) {
        text(cr, std::to_string(static_cast<int>(m[1])), m[0] * (g.k < 1 ? 1 : 1),
             w.Y(g.fence(m[0]) + g.wallH / 2), mark);
    }
    // Infield: dirt arc, grass diamond, base paths, mound, plate.
    const double hx = g.homeX + g.diamondShift, hy = g.homeY, d = g.baseD;
    const double midY = hy + d;
    auto diamond = [&](double inset) {
        cairo_move_to(cr, hx, w.Y(hy + inset * 1.414));
        cairo_line_to(cr, hx + d - inset * 1.414, w.Y(midY));
        cairo_line_to(cr, hx, w.Y(hy + 2 * d - inset * 1.414));
        cairo_line_to(cr, hx - d + inset * 1.414, w.Y(midY));
        cairo_close_path(cr);
    };
    // The arc of dirt beyond the bases.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hx, w.Y(midY - 30 * k), d * 1.22, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_move_to(cr, hx, w.Y(hy));
    cairo_line_to(cr, hx + 2000, w.Y(hy + 2000));
    cairo_line_to(cr, hx - 2000, w.Y(hy + 2000));
    cairo_close_path(cr);
    setColor(cr, t.dirt);
    cairo_fill(cr);
    cairo_restore(cr);
    // Infield grass inside the base paths.
    diamond(14 * k);
    setColor(cr, t.grassA);
    cairo_fill(cr);
    cairo_save(cr);
    diamond(14 * k);
    cairo_clip(cr);
    for (int i = 0; i < 40; ++i) {
        if (i % 2) continue;
        cairo_rectangle(cr, -330, w.Y((i + 1) * band), 980, band);
    }
    setColor(cr, t.grassB);
    cairo_fill(cr);
    cairo_restore(cr);
    // Dirt around home and on the mound.
    disc(cr, hx, w.Y(hy + 8 * k), 62 * k, t.dirt, t.dirt, 0);
    ellipsePath(cr, hx, w.Y(g.moundY + 6 * k), 40 * k, 30 * k);
    fillVGradPreserve(cr, w.Y(g.moundY + 36 * k), w.Y(g.moundY - 24 * k), lighter(t.dirt, 0.15), t.dirtDark);
    cairo_new_path(cr);
    roundRect(cr, hx - 9 * k, w.Y(g.moundY + 9 * k), 18 * k, 4 * k, 1 * k);
    fillOutline(cr, t.chalk, withAlpha(kInk, 0.5), 0.8 * k);
    // Foul lines to the corners of the world.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, hx, w.Y(hy));
        const double reach = 520 * k;
        cairo_line_to(cr, hx + side * reach, w.Y(hy + reach));
        setColor(cr, t.chalk);
        cairo_set_line_width(cr, 2.2 * k);
        cairo_stroke(cr);
    }
    // Bases.
    const double bases[3][2] = {{hx + d, midY}, {hx, hy + 2 * d}, {hx - d, midY}};
    for (const auto& b : bases) {
        cairo_save(cr);
        cairo_translate(cr, b[0], w.Y(b[1]));
        cairo_rotate(cr, M_PI / 4);
        roundRect(cr, -6 * k, -6 * k, 12 * k, 12 * k, 1.5 * k);
        fillOutline(cr, t.chalk, withAlpha(kInk, 0.7), 1 * k);
        cairo_restore(cr);
    }
    // Batter's boxes and home plate.
    for (int side = -1; side <= 1; side += 2) {
        roundRect(cr, hx + side * 44 * k - 15 * k, w.Y(hy + 40 * k), 30 * k, 58 * k, 1);
        setColor(cr, withAlpha(t.chalk, 0.9));
        cairo_set_line_width(cr, 1.8 * k);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, hx - 11 * k, w.Y(hy + 10 * k));
    cairo_line_to(cr, hx + 11 * k, w.Y(hy + 10 * k));
    cairo_line_to(cr, hx + 11 * k, w.Y(hy + 3 * k));
    cairo_line_to(cr, hx, w.Y(hy - 6 * k));
    cairo_line_to(cr, hx - 11 * k, w.Y(hy + 3 * k));
    cairo_close_path(cr);
    fillOutline(cr, t.chalk, withAlpha(kInk, 0.7), 1 * k);
    // On-deck circles and the dugouts in foul ground.
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, hx + side * 150 * k, w.Y(hy + 10 * k), 16 * k, 10 * k);
        setColor(cr, withAlpha(t.dirtDark, 0.8));
        cairo_fill(cr);
        if (g.k == 1.0) {
            const double dx = hx + side * 390;
            roundRect(cr, dx - 80, w.Y(120), 160, 48, 8);
            fillVGradOutline(cr, w.Y(120), w.Y(72), hex(0x3B3F52), hex(0x23263A), kInk, 1.6);
            roundRect(cr, dx - 86, w.Y(126), 172, 12, 4);
            fillOutline(cr, t.wall, kInk, 1.6);
            for (int i = 0; i < 6; ++i) {
                disc(cr, dx - 60 + i * 24, w.Y(94), 6, hex(0xF8CFA6), kInk, 1.2);
                cairo_arc(cr, dx - 60 + i * 24, w.Y(96), 6.3, M_PI, 2 * M_PI);
                setColor(cr, hex(0x1E3A8A));
                cairo_fill(cr);
            }
            roundRect(cr, dx - 80, w.Y(86), 160, 14, 2);
            fillOutline(cr, hex(0x5A6275), kInk, 1.2);
        }
    }
    // Light of the hour over the whole field.
    cairo_save(cr);
    cairo_move_to(cr, -330, w.Y(-10));
    for (double x = -330; x <= 650; x += 10) cairo_line_to(cr, x, w.Y(g.fence(x) + g.wallH));
    cairo_line_to(cr, 650, w.Y(-10));
    cairo_close_path(cr);
    cairo_clip(cr);
    if (t.skyKind == 2) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, w.Y(g.fenceMid), 0, w.Y(0));
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.55, 0.25, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.25, 0.6, 0.12);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    } else if (t.skyKind == 3) {
        cairo_set_source_rgba(cr, 0.04, 0.08, 0.25, 0.18);
        cairo_paint(cr);
    } else if (t.skyKind == 4) {
        Rng rng(404);
        for (int i = 0; i < 90; ++i) {
            const double x = rng.uniform(-320, 640), y = rng.uniform(0, g.fenceMid);
            starPath(cr, x, w.Y(y), rng.uniform(2, 4.5) * k, 0.8 * k, 4);
            setColor(cr, withAlpha(hex(0xFFF7C8), rng.uniform(0.5, 0.95)));
            cairo_fill(cr);
        }
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 5; ++i)
                paintCloud(cr, g.homeX + side * (330 + i * 30) * k, w.Y((60 + i * 110) * k),
                           (34 + (i % 2) * 10) * k, withAlpha(kWhite, 0.95), hex(0xE6DDF7));
    }
    cairo_restore(cr);
}

// The match entry to paintField. worldTop is the world y at the upper edge of the piece, not its
// height.
void paintWorld(cairo_t* cr, int set, int frame, double x0, double x1, double worldTop) {
    const Theme& t = theme(set);
    World w{cr, worldTop};
    paintField(w, kMatch, t, frame, x0, x1);
}

}  // namespace

// Draws six overlapping circles whose offsets and radii are fractions of size. The cloud reaches
// 1.35 * size to each side, 1.05 * size up and 0.7 * size down from its centre. cy is a cairo y,
// so callers in world points convert it first.
void paintCloud(cairo_t* cr, double cx, double cy, double size, Col fill, Col shade) {
    const double puffs[][3] = {{-0.9, 0.15, 0.45}, {-0.4, -0.2, 0.6}, {0.25, -0.35, 0.7},
                               {0.85, 0.0, 0.5},   {0.3, 0.2, 0.5},   {-0.3, 0.25, 0.45}};
    cairo_new_path(cr);
    for (const auto& p : puffs) {
        // Starts each circle apart from the last one; otherwise cairo would join them with
        // straight lines.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * M_PI);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - size, 0, cy + size * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, fill.r, fill.g, fill.b, fill.a);
    // The fill colour holds for the first 60 percent, so the shade builds up in the lower part and
    // is complete at the cloud's lowest edge.
    cairo_pattern_add_color_stop_rgba(g, 0.6, fill.r, fill.g, fill.b, fill.a);
    cairo_pattern_add_color_stop_rgba(g, 1, shade.r, shade.g, shade.b, shade.a);
    cairo_set_source(cr, g);
    // One fill for all circles. They turn the same way, so overlaps are painted once and a
    // half-transparent cloud shows no darker patches.
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Just the gradient, without clouds or stars, in the caller's own y-down coordinates. An index out
// of range is clamped by theme().
void paintSky(cairo_t* cr, double x, double y, double w, double h, int themeIndex) {
    skyGradient(cr, x, x + w, y, y + h, theme(themeIndex));
}

void drawPark(cairo_t* cr, double w, double h, int set, int pieceCode) {
    // The tens give the piece and the units the crowd frame: 42 is piece 4 in frame 2, so x0 is
    // -320 and yBottom 568. Pieces 1 to 3 form the lower row from left to right, and 4 to 6 the
    // upper one.
    const int piece = pieceCode / 10, frame = pieceCode % 10;
    const double x0 = (piece == 1 || piece == 4) ? -320 : (piece == 2 || piece == 5) ? 0 : 320;
    const double yBottom = piece <= 3 ? 0 : 568;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // The painter covers the full world in each call, so this clip is what confines it to the
    // piece.
    cairo_clip(cr);
    cairo_translate(cr, -x0, 0);
    // World top for this piece: the painter's Y() maps y-up world points to the piece.
    paintWorld(cr, set, frame == 0 ? 1 : frame, x0, x0 + w, yBottom + h);
    cairo_restore(cr);
}

// Sizes follow the height and positions follow the width, so the picture suits a wide canvas. The
// side clouds are painted over the middle one.
void drawParkCloud(cairo_t* cr, double w, double h, int, int) {
    paintCloud(cr, w * 0.5, h * 0.55, h * 0.42, withAlpha(hex(0xFFFFFF), 0.97), hex(0xE3D8F5));
    paintCloud(cr, w * 0.22, h * 0.68, h * 0.25, withAlpha(hex(0xFFFFFF), 0.97), hex(0xE3D8F5));
    paintCloud(cr, w * 0.8, h * 0.66, h * 0.27, withAlpha(hex(0xFFFFFF), 0.97), hex(0xE3D8F5));
}

void drawTitleBack(cairo_t* cr, double w, double h, int, int) {
    // The 320 x 568 picture of a 9:16 screen sits at the bottom centre; the
    // canvas reaches wider for 3:4 and higher for 9:21, where the title shows more.
    const double coreW = 320, coreH = 568;
    const double left = (w - coreW) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, left, 0);
    // The top equals the canvas height, which puts world y = 0 on the lower edge; added height
    // therefore shows more sky. A canvas 426 wide gives left = 53 and a crowd from x = -53 to 373.
    World world{cr, h};
    paintField(world, kTitle, theme(1), 1, -left, coreW + left);
    cairo_restore(cr);
    cairo_save(cr);
    // The first translation has been undone, so this one starts from the canvas corner and moves
    // the origin to the top left of the core picture.
    cairo_translate(cr, left, h - coreH);
    // Soft light behind the logo area of the 9:16 picture.
    cairo_pattern_t* g = cairo_pattern_create_radial(coreW / 2, 110, 10, coreW / 2, 110, 200);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawSelectBack(cairo_t* cr, double w, double h, int, int) {
    // The 600-point picture of the 9:16 screens at the bottom; above it, for
    // taller screens, the same deep sky and stripes carry on.
    const double coreH = 600, extra = h - coreH;
    // The same colour as the gradient's first stop, so no edge shows where the core picture
    // begins.
    setColor(cr, Col{0.16, 0.45, 0.85, 1});
    cairo_paint(cr);
    cairo_translate(cr, 0, extra);
    // From here on y runs from 0 to 600 in the core picture, and the added part has negative y.
    // The shift stays in force until the end of the function.
    h = coreH;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.45, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.35, 0.66, 0.93);
    cairo_pattern_add_color_stop_rgb(p, 1, theme(1).skyTop.r, theme(1).skyTop.g, theme(1).skyTop.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Diagonal light stripes and a faint diamond pattern.
    for (int i = -20; i < 20; ++i) {
        cairo_move_to(cr, i * 48, h);
        cairo_line_to(cr, i * 48 + 20, h);
        // The sideways shift grows with the height, so the slope stays at one across for two up.
        // With extra = 0 a stripe moves 300 over 600 points, with extra = 100 it moves 350 over
        // 700, and inside the core both look the same.
        cairo_line_to(cr, i * 48 + 20 + (h + extra) * 0.5, -extra);
        cairo_line_to(cr, i * 48 + (h + extra) * 0.5, -extra);
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(kWhite, 0.05));
    cairo_fill(cr);
    if (extra > 60) paintCloud(cr, 90, -extra * 0.45, 30, withAlpha(kWhite, 0.6), hex(0xC6DDF2));
    paintCloud(cr, 40, h - 60, 40, withAlpha(kWhite, 0.9), hex(0xD6E8F7));
    paintCloud(cr, 280, h - 120, 48, withAlpha(kWhite, 0.9), hex(0xD6E8F7));
    paintCloud(cr, 250, 110, 34, withAlpha(kWhite, 0.7), hex(0xC6DDF2));
    paintCloud(cr, 60, 190, 26, withAlpha(kWhite, 0.6), hex(0xC6DDF2));
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.5);
        cairo_rotate(cr, M_PI / 4);
        const double s = 90 + i * 70;
        // Squares of 90, 160, 230 and 300 points are collected in one path. The restore undoes the
        // turn but keeps the path, so a single stroke after the loop draws them all with an even
        // line.
        cairo_rectangle(cr, -s / 2, -s / 2, s, s);
        cairo_restore(cr);
    }
    setColor(cr, withAlpha(kWhite, 0.08));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawEndingBack(cairo_t* cr, double w, double h, int, int) {
    // The 320 x 568 picture of a 9:16 screen sits in the middle; the canvas
    // reaches wider for 3:4 and higher and lower for 9:21: more sunburst
    // above, more lit grass below.
    const double coreW = 320, coreH = 568;
    const double left = (w - coreW) / 2, below = (h - coreH) / 2;
    const double canvasW = w;
    cairo_translate(cr, left, below);
    w = coreW;
    h = coreH;
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.3, 10, w / 2, h * 0.3, h * 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.98, 0.6, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.12, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        cairo_move_to(cr, w / 2, h * 0.3);
        cairo_line_to(cr, w / 2 + std::cos(a) * 900, h * 0.3 + std::sin(a) * 900);
        cairo_line_to(cr, w / 2 + std::cos(a + 0.13) * 900, h * 0.3 + std::sin(a + 0.13) * 900);
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(hex(0xFFF3C4), 0.22));
    cairo_fill(cr);
    // Stadium silhouette and a lit field at the bottom.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h - 150);
    cairo_curve_to(cr, 80, h - 175, 240, h - 175, w, h - 150);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillVGradPreserve(cr, h - 175, h, hex(0x4A1F4F), hex(0x25123A));
    cairo_new_path(cr);
    if (left > 0) {
        // The stands go on past the sides, falling away as the curve does.
        for (int side = -1; side <= 1; side += 2) {
            const double x0 = side < 0 ? -left : w, x1 = side < 0 ? 0 : w + left;
            const double edge = side < 0 ? x1 : x0, far = side < 0 ? x0 : x1;
            cairo_move_to(cr, edge, h - 150);
            cairo_line_to(cr, far, h - 150 + left * 0.3);
            cairo_line_to(cr, far, h + below + 1);
            cairo_line_to(cr, edge, h + below + 1);
            cairo_close_path(cr);
            fillVGradPreserve(cr, h - 175, h, hex(0x4A1F4F), hex(0x25123A));
            cairo_new_path(cr);
        }
    }
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 42; ++i) {
            const double x = 4 + i * 7.6 + (r % 2) * 3.8;
            const double y = h - 150 + r * 9 + 8 - std::sin(x / w * M_PI) * 18;
            disc(cr, x, y, 2.2, hex(hashPoint(i, r, 5) % 3 == 0 ? 0xFFD27A : 0xC27AA8), kInk, 0);
        }
    // The lit field: one hill from its crest to the canvas's bottom, so a
    // taller screen sees more of the same grass, mowed in bands that follow
    // the crest, with no seam where the 9:16 picture ends.
    (void)canvasW;
    const double bottom = h + below + 1;
    auto hill = [&](double drop) {
        cairo_move_to(cr, -10, h + drop);
        cairo_curve_to(cr, 60, h - 95 + drop, 260, h - 95 + drop, w + 10, h + drop);
    };
    hill(0);
    cairo_line_to(cr, w + 10, bottom);
    cairo_line_to(cr, -10, bottom);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVGradPreserve(cr, h - 95, std::max(h, bottom - 40), hex(0x6BC45A), hex(0x3F8F3A));
    cairo_new_path(cr);
    for (double drop = 22; drop < bottom - (h - 95); drop += 30) {
        hill(drop);
        cairo_set_line_width(cr, 13);
        setColor(cr, withAlpha(kWhite, 0.07));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    hill(0);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rng rng(2024);
    const uint32_t colors[] = {0xFF5A5A, 0x5AC8FA, 0xFFD60A, 0x34C759, 0xFF9F0A, 0xBF5AF2, 0xFFFFFF};
    for (int i = 0; i < 90; ++i) {
        cairo_save(cr);
        cairo_translate(cr, rng.uniform(0, w), rng.uniform(0, h - 120));
        cairo_rotate(cr, rng.uniform(0, M_PI));
        roundRect(cr, -3, -1.5, 6, 3, 0.8);
        setColor(cr, hex(colors[rng.range(0, 6)]));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void drawHelpBack(cairo_t* cr, double w, double h, int, int) {
    // The dim behind the help page; a tap anywhere on it closes the help.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 40, w / 2, h / 2, h * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.06, 0.05, 0.16, 0.62);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.02, 0.1, 0.82);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace art
