// The people on the field: 22 pitching teams (pitcher, catcher, fielders,
// portrait) and the player's batter. Figures are built from outlined limbs
// and discs so every pose of a team keeps the same shapes and colours.

#include <cmath>

#include "Draw.h"

namespace art {

namespace {

// A team has exactly one of these, so a look that mixes several parts needs its own value and its
// own tests in the painters. kRobot and kAlien replace the whole head, kHeadband, kThunder, kOni
// and kBuzz replace the cap, and the rest are added to an ordinary face under a cap.
enum Feature {
    kNone,
    kGlasses,
    kBeard,
    kMustache,
    kSunglasses,
    kHeadband,
    kPonytail,
    kFreckles,
    kBrows,
    kStubble,
    kLongHair,
    kAlien,
    kRobot,
    kBuzz,
    kOni,
    kThunder,
    // Stands for a whole set of parts: the long hair, a longer beard, a halo above the cap, and a
    // robe in place of shirt and belt. Each of those places tests for it separately.
    kGod,
};

// Rows of the table in team() fill these fields by position, so a field added or moved here must
// be added or moved in every row.
struct Team {
    // Trim also colours the socks, collar, placket and jersey numbers, and a darker shade of it
    // the belt and shin guards. Hair also colours brows, beard and moustache.
    Col cap, brim, shirt, trim, pants, skin, hair;
    // Multiplies the torso half-width of 11 units and moves the shoulders with it; legs and head
    // keep their size.
    double bodyWidth;  // 1 = average build
    // Radii in units of the 64 x 78 pitcher box. The painter multiplies them by its scale, so 12
    // becomes 17.4 on a portrait drawn at 1.45.
    double headRx, headRy;
    Feature feature;
    // 0 means the team wears no number: the chest is left without one and the catcher's back shows
    // the letter instead.
    int number;
    // Painted on the front of the cap, so heads without a cap do not show it there.
    char letter;
};

const Col kSkinLight = hex(0xF8CFA6), kSkinTan = hex(0xE7AE7E), kSkinDark = hex(0x9A6440);

// Team ids count from 1. The reference points into a static table, so it stays valid for the whole
// run and callers need not copy it.
const Team& team(int id) {
    // Built on the first call and shared after that. The row order is the id order: row 0 is team
    // 1 and row 21 is team 22.
    static const Team teams[] = {
        // cap       brim      shirt     trim      pants     skin        hair      build head       feature no
        // letter
        // 1-5 practice match
        {hex(0xE0393E), hex(0xB8232B), hex(0xF7F5F0), hex(0xE0393E), hex(0xF0EEE8), kSkinLight, hex(0x3B2A22),
         1.0, 12, 12, kNone, 1, 'R'},
        {hex(0x2D6FD6), hex(0x1E4FA3), hex(0xD9E8FA), hex(0x2D6FD6), hex(0xEEF2F7), kSkinLight, hex(0x2A2230),
         0.95, 12, 12.5, kGlasses, 18, 'B'},
        {hex(0x2FA65A), hex(0x1F7A41), hex(0xF3F6EE), hex(0x2FA65A), hex(0xE9EDE3), kSkinTan, hex(0x2B241C),
         1.0, 12.5, 11.5, kBrows, 6, 'G'},
        {hex(0xF28A1C), hex(0xC76A0C), hex(0xFFE3C2), hex(0xF28A1C), hex(0xF5EEE4), kSkinLight, hex(0x4A2E1C),
         1.3, 13.5, 12, kNone, 25, 'O'},
        {hex(0x1D2A5C), hex(0xF2C21B), hex(0xF5F3EA), hex(0x1D2A5C), hex(0xE6E4DA), kSkinTan, hex(0x241C18),
         1.05, 12, 12.5, kMustache, 11, 'N'},
        // 6-10 district qualifier
        {hex(0x7A3FC4), hex(0x5A2A99), hex(0xE8DDF7), hex(0x7A3FC4), hex(0xF1ECF7), kSkinLight, hex(0x5B2E1E),
         0.85, 11, 13, kPonytail, 7, 'P'},
        {hex(0x26242C), hex(0x111016), hex(0xB9BCC4), hex(0x26242C), hex(0x8E9098), kSkinTan, hex(0x18161C),
         1.1, 12.5, 12.5, kStubble, 44, 'K'},
        {hex(0xEE5FA7), hex(0xC9417F), hex(0xFFF0F7), hex(0xEE5FA7), hex(0xF7EEF3), kSkinLight, hex(0x7A3B22),
         0.95, 12, 12, kFreckles, 3, 'M'},
        {hex(0xF7D21E), hex(0x1E1B18), hex(0xFFF6CF), hex(0x1E1B18), hex(0xF3EFE0), kSkinTan, hex(0x1E1B18),
         1.05, 12, 12, kHeadband, 10, 'T'},
        {hex(0x17A5A5), hex(0x0E7A7A), hex(0xDDF5F2), hex(0x17A5A5), hex(0xECF5F4), kSkinLight, hex(0x2C2420),
         1.0, 12, 12, kSunglasses, 21, 'C'},
        // 11-15 Koshien (14 also pitches in space)
        {hex(0x8E1F35), hex(0x6B1425), hex(0xF4E6E2), hex(0x8E1F35), hex(0xE8DEDA), kSkinTan, hex(0x2A1A16),
         1.35, 13, 12.5, kBrows, 55, 'W'},
        {hex(0xF4F1E4), hex(0xD8B64A), hex(0xFFFDF4), hex(0xD8B64A), hex(0xF6F2E4), kSkinLight, hex(0xE9C46A),
         0.9, 11.5, 12.5, kLongHair, 1, 'S'},
        {hex(0xD7263D), hex(0x1B1B1F), hex(0xFFFFFF), hex(0xD7263D), hex(0x2B2B33), kSkinLight, hex(0x1A1A1F),
         1.0, 12, 12, kSunglasses, 17, 'H'},
        {hex(0x9AA3AF), hex(0x6E7783), hex(0xC2C9D2), hex(0xE8413C), hex(0x7C8591), hex(0xBFC6CF),
         hex(0x6E7783), 1.2, 12.5, 12, kRobot, 0, 'Z'},
        {hex(0xF4F1E8), hex(0x5B3FA8), hex(0xF8F6F0), hex(0x5B3FA8), hex(0xF2F0EA), kSkinTan, hex(0x2A2230),
         1.1, 12.5, 12, kBuzz, 18, 'K'},
        // 16-20 world tournament (19 also in space, 20 with the gods)
        {hex(0x1C2F6B), hex(0xC8202E), hex(0xF2F3F8), hex(0xC8202E), hex(0x1C2F6B), kSkinLight, hex(0x9A5A2A),
         1.15, 12.5, 12.5, kBeard, 99, 'U'},
        {hex(0xF5D51E), hex(0x129A4A), hex(0x129A4A), hex(0xF5D51E), hex(0x1F3F8F), kSkinDark, hex(0x1A1410),
         1.05, 12, 12.5, kNone, 9, 'V'},
        {hex(0xF26A1B), hex(0x1D1A1A), hex(0x2A2526), hex(0xF26A1B), hex(0xE9E2DC), kSkinDark, hex(0x161210),
         1.3, 13, 12.5, kBeard, 34, 'F'},
        {hex(0xB8C4D6), hex(0x8391A8), hex(0xC7D0DE), hex(0x55E07A), hex(0x8E9BB0), hex(0x7CD86A),
         hex(0x3E8F3A), 0.95, 13, 12.5, kAlien, 0, 'X'},
        {hex(0x2B2B2B), hex(0xF2C21B), hex(0xF4E3C0), hex(0xD93A2B), hex(0xF2C21B), hex(0xE0483A),
         hex(0x1E1A1A), 1.3, 13, 13, kOni, 0, 'O'},
        // 21 the boss of the last two leagues, 22 the god team
        {hex(0x3B4FD8), hex(0xF2D01E), hex(0xDDE4FF), hex(0x3B4FD8), hex(0xEEF0FF), hex(0x6EA7F0),
         hex(0xF4F4F8), 1.1, 12.5, 12.5, kThunder, 0, 'R'},
        {hex(0xFFF4CC), hex(0xE8B923), hex(0xFFFBEE), hex(0xE8B923), hex(0xFFF8E6), kSkinLight, hex(0xF4F1EA),
         1.05, 12, 12.5, kGod, 0, 'G'},
    };
    // An id outside the table falls back to team 1 rather than reading past the array, so 0 and 23
    // both give row 0. The upper limit is written by hand and must grow with the table.
    if (id < 1 || id > 22) id = 1;
    return teams[id - 1];
}

const Col kGlove = hex(0xB8743A), kGloveDark = hex(0x8A5226);

// The head, centred at (x, y), seen from the front; scale 1 is a pitcher.
void paintHeadFront(cairo_t* cr, const Team& t, double x, double y, double k, double lw, bool focused) {
    // Nearly every offset below is a fraction of these two radii, so a wide or tall head carries
    // its face and hat along. Small details scale with k instead, while lw is used as given and
    // the caller must choose it to suit the scale.
    const double rx = t.headRx * k, ry = t.headRy * k;
    // Hair or long hair behind the head.
    if (t.feature == kPonytail) {
        // The tail hangs on the viewer's right. Its root lies inside the face ellipse, which is
        // painted later and hides the join.
        cairo_move_to(cr, x + rx * 0.6, y - ry * 0.1);
        cairo_curve_to(cr, x + rx * 1.6, y + ry * 0.1, x + rx * 1.5, y + ry * 1.0, x + rx * 1.1,
                       y + ry * 1.2);
        cairo_curve_to(cr, x + rx * 1.0, y + ry * 0.7, x + rx * 0.9, y + ry * 0.4, x + rx * 0.5,
                       y + ry * 0.2);
        cairo_close_path(cr);
        fillOutline(cr, t.hair, kInk, lw);
    }
    if (t.feature == kLongHair || t.feature == kGod) {
        // Reaches from 0.4 ry above the centre to 1.1 ry below it and 1.08 rx to each side. The
        // face painted on top leaves just the side locks and the ends below the chin.
        roundRect(cr, x - rx * 1.08, y - ry * 0.4, rx * 2.16, ry * 1.5, rx * 0.5);
        fillOutline(cr, t.hair, kInk, lw);
    }
    if (t.feature == kThunder) {
        // Seven spikes, 30 degrees apart, from PI to 2 PI. With y growing downwards that is the
        // upper half of the head: i = 0 points left, i = 3 straight up, i = 6 right. Each spike is
        // an open subpath, which cairo fills as if closed but does not stroke along the base.
        for (int i = 0; i < 7; ++i) {
            const double a = M_PI + i * M_PI / 6;
            cairo_move_to(cr, x + std::cos(a - 0.25) * rx * 0.9, y + std::sin(a - 0.25) * ry * 0.9);
            cairo_line_to(cr, x + std::cos(a) * rx * 1.55, y + std::sin(a) * ry * 1.55 - 2 * k);
            cairo_line_to(cr, x + std::cos(a + 0.25) * rx * 0.9, y + std::sin(a + 0.25) * ry * 0.9);
        }
        fillOutline(cr, t.hair, kInk, lw);
    }
    if (t.feature == kOni) {
        // The factor side mirrors the shape about the centre line, a pattern used for all paired
        // features here. The horn tips reach 1.7 ry, or 22.1 units above the centre for a head
        // radius of 13, which is more than the pitcher box has room for without the shrink in
        // drawPitcher.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, x + side * rx * 0.45, y - ry * 0.75);
            cairo_curve_to(cr, x + side * rx * 0.6, y - ry * 1.3, x + side * rx * 0.85, y - ry * 1.55,
                           x + side * rx * 1.05, y - ry * 1.7);
            cairo_curve_to(cr, x + side * rx * 0.95, y - ry * 1.2, x + side * rx * 0.9, y - ry * 0.95,
                           x + side * rx * 0.85, y - ry * 0.6);
            cairo_close_path(cr);
            fillOutline(cr, hex(0xFFF3D6), kInk, lw);
        }
    }
    // The robot has a head of its own and returns early, so no ears, face, brows or cap are drawn
    // on it.
    if (t.feature == kRobot) {
        limb(cr, x, y - ry * 1.0, x + rx * 0.3, y - ry * 1.35, 1.4 * k, hex(0x6E7783), kInk, lw * 0.7);
        disc(cr, x + rx * 0.3, y - ry * 1.4, 2.2 * k, hex(0xE8413C), kInk, lw * 0.8);
        // The head box comes after the antenna so that it covers the antenna's foot.
        roundRect(cr, x - rx, y - ry, rx * 2, ry * 2, rx * 0.45);
        fillVGradOutline(cr, y - ry, y + ry, lighter(t.skin, 0.35), darker(t.skin, 0.15), kInk, lw);
        roundRect(cr, x - rx * 0.8, y - ry * 0.3, rx * 1.6, ry * 0.55, ry * 0.27);
        fillOutline(cr, hex(0x1B2233), kInk, lw * 0.8);
        disc(cr, x - rx * 0.38, y - ry * 0.02, 2.1 * k, hex(0x66F0FF), hex(0x66F0FF), 0);
        disc(cr, x + rx * 0.38, y - ry * 0.02, 2.1 * k, hex(0x66F0FF), hex(0x66F0FF), 0);
        // Five mouth bars, evenly spaced around the centre. The shift of 0.6 k is half a bar's
        // width, which puts the middle bar exactly on x. They are collected in one path and filled
        // together after the loop.
        for (int i = -2; i <= 2; ++i) {
            cairo_rectangle(cr, x + i * rx * 0.22 - 0.6 * k, y + ry * 0.5, 1.2 * k, ry * 0.25);
        }
        setColor(cr, kInk);
        cairo_fill(cr);
        return;
    }
    // Also a complete head with an early return. The antennae go first so that the skull covers
    // their roots.
    if (t.feature == kAlien) {
        for (int side = -1; side <= 1; side += 2) {
            limb(cr, x + side * rx * 0.35, y - ry * 0.85, x + side * rx * 0.75, y - ry * 1.4, 1.3 * k,
                 darker(t.skin, 0.2), kInk, lw * 0.7);
            disc(cr, x + side * rx * 0.75, y - ry * 1.45, 2.3 * k, hex(0xF6E45B), kInk, lw * 0.8);
        }
        ellipsePath(cr, x, y, rx * 1.05, ry);
        fillVGradOutline(cr, y - ry, y + ry, lighter(t.skin, 0.2), darker(t.skin, 0.1), kInk, lw);
        for (int side = -1; side <= 1; side += 2) {
            // Each eye is drawn in its own turned frame, and the restore at the end of the pass
            // keeps the first eye's move and turn from adding to the second's. The opposite angles
            // make the tops of both eyes lean outwards.
            cairo_save(cr);
            cairo_translate(cr, x + side * rx * 0.42, y + ry * 0.05);
            cairo_rotate(cr, side * 0.45);
            ellipsePath(cr, 0, 0, rx * 0.28, ry * 0.42);
            setColor(cr, hex(0x101018));
            cairo_fill(cr);
            // Placed in the turned frame, so the glint stays in the upper part of the tilted eye.
            disc(cr, -rx * 0.06, -ry * 0.16, 1.2 * k, kWhite, kWhite, 0);
            cairo_restore(cr);
        }
        // Angles from 0.2 to PI - 0.2 run through the lower half of the circle, which gives a
        // smile.
        cairo_arc(cr, x, y + ry * 0.55, rx * 0.18, 0.2, M_PI - 0.2);
        setColor(cr, kInk);
        cairo_set_line_width(cr, lw * 0.8);
        cairo_stroke(cr);
        return;
    }
    // Ears and face.
    disc(cr, x - rx * 0.98, y + ry * 0.12, rx * 0.22, t.skin, kInk, lw);
    disc(cr, x + rx * 0.98, y + ry * 0.12, rx * 0.22, t.skin, kInk, lw);
    // Painted over the ears, so just their outer parts remain visible. They are centred at 0.98 rx
    // with a radius of 0.22 rx and therefore stick out to 1.2 rx.
    ellipsePath(cr, x, y, rx, ry);
    fillVGradOutline(cr, y - ry, y + ry, lighter(t.skin, 0.12), t.skin, kInk, lw);
    if (t.feature == kBeard || t.feature == kGod) {
        cairo_move_to(cr, x - rx * 0.95, y + ry * 0.05);
        // The outer curve sets the beard's length. With control points at 1.25 ry its lowest point
        // is 0.125 * 0.05 * 2 + 0.75 * 1.25 = 0.95 ry, just inside the chin; with 1.9 it is about
        // 1.44 ry, so the god's beard hangs well below the face.
        cairo_curve_to(cr, x - rx * 0.9, y + ry * (t.feature == kGod ? 1.9 : 1.25), x + rx * 0.9,
                       y + ry * (t.feature == kGod ? 1.9 : 1.25), x + rx * 0.95, y + ry * 0.05);
        // The way back along the upper edge dips to about 0.43 ry in the middle, which keeps the
        // beard clear of the eyes.
        cairo_curve_to(cr, x + rx * 0.6, y + ry * 0.55, x - rx * 0.6, y + ry * 0.55, x - rx * 0.95,
                       y + ry * 0.05);
        cairo_close_path(cr);
        fillOutline(cr, t.hair, kInk, lw);
    }
    if (t.feature == kStubble) {
        // Ends at 0.93 ry, inside the chin, so the tint needs no clip. It is see-through and has
        // no outline, so the skin shading still shows.
        ellipsePath(cr, x, y + ry * 0.55, rx * 0.7, ry * 0.38);
        setColor(cr, withAlpha(hex(0x4A3A35), 0.35));
        cairo_fill(cr);
    }
    // Eyes, looking at the batter.
    const double ey = y + ry * 0.08, ex = rx * 0.36;
    // Dark lenses take the place of the eyes, so none are drawn underneath.
    if (t.feature == kSunglasses) {
        roundRect(cr, x - rx * 0.8, ey - ry * 0.2, rx * 0.72, ry * 0.36, ry * 0.15);
        roundRect(cr, x + rx * 0.08, ey - ry * 0.2, rx * 0.72, ry * 0.36, ry * 0.15);
        fillOutline(cr, hex(0x1A1A24), kInk, lw * 0.8);
        // Bridges the gap between the lenses, which end at 0.08 rx on either side of the centre.
        limb(cr, x - rx * 0.1, ey - ry * 0.08, x + rx * 0.1, ey - ry * 0.08, 0.6 * k, kInk, kInk, 0);
        // A short glint on the left lens only.
        cairo_move_to(cr, x - rx * 0.7, ey - ry * 0.1);
        cairo_line_to(cr, x - rx * 0.5, ey - ry * 0.1);
        setColor(cr, withAlpha(kWhite, 0.7));
        cairo_set_line_width(cr, 0.9 * k);
        cairo_stroke(cr);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, x + side * ex, ey, rx * 0.11, ry * 0.17);
            setColor(cr, kInk);
            cairo_fill(cr);
            // The shift of 0.03 rx is not multiplied by side: both highlights sit to the right of
            // their pupils, as if lit from one direction, and are not mirrored.
            disc(cr, x + side * ex + rx * 0.03, ey - ry * 0.07, rx * 0.045, kWhite, kWhite, 0);
        }
    }
    if (t.feature == kGlasses) {
        for (int side = -1; side <= 1; side += 2) {
            // cairo_arc draws a line from the current point to its start, so without a new subpath
            // the two lenses would be joined by a stray stroke.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + side * ex, ey, rx * 0.27, 0, 2 * M_PI);
        }
        setColor(cr, hex(0x2D3550));
        cairo_set_line_width(cr, 1.1 * k);
        cairo_stroke(cr);
    }
    // Brows: a focused frown for pitchers.
    const double bw = (t.feature == kBrows || t.feature == kOni) ? 1.9 * k : 1.2 * k;
    for (int side = -1; side <= 1; side += 2) {
        // The outer end is fixed at 0.34 ry above the eyes, so a lower inner end makes the brow
        // slope down towards the nose. For ry = 12 the inner end is 2.2 units up when focused and
        // 3.1 when not, against 4.1 at the outer end.
        const double inner = focused ? ry * 0.18 : ry * 0.26;
        limb(cr, x + side * rx * 0.16, ey - inner, x + side * rx * 0.58, ey - ry * 0.34, bw,
             t.feature == kGod ? hex(0xE8E4DA) : t.hair, t.hair, 0);
    }
    if (t.feature == kFreckles) {
        // Three dots on each cheek, spreading outwards. The term i % 2 lowers the middle one by
        // 0.8 k so that they do not form a straight row.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i)
                disc(cr, x + side * (rx * 0.45 + i * 0.9 * k), ey + ry * 0.32 + (i % 2) * 0.8 * k, 0.45 * k,
                     hex(0xC9835A), hex(0xC9835A), 0);
    }
    // Cheeks and mouth.
    for (int side = -1; side <= 1; side += 2) {
        // Comes after stubble and beard, so the see-through blush tints whatever is already there.
        ellipsePath(cr, x + side * rx * 0.58, ey + ry * 0.36, rx * 0.14, ry * 0.08);
        setColor(cr, withAlpha(hex(0xF07A7A), 0.35));
        cairo_fill(cr);
    }
    // One branch at most draws the mouth area: a moustache hides the mouth, the oni gets a
    // straight line with tusks, and the last branch leaves out bearded faces.
    if (t.feature == kMustache) {
        cairo_move_to(cr, x, y + ry * 0.42);
        cairo_curve_to(cr, x - rx * 0.25, y + ry * 0.32, x - rx * 0.5, y + ry * 0.45, x - rx * 0.55,
                       y + ry * 0.6);
        cairo_curve_to(cr, x - rx * 0.3, y + ry * 0.55, x - rx * 0.1, y + ry * 0.58, x, y + ry * 0.5);
        cairo_curve_to(cr, x + rx * 0.1, y + ry * 0.58, x + rx * 0.3, y + ry * 0.55, x + rx * 0.55,
                       y + ry * 0.6);
        cairo_curve_to(cr, x + rx * 0.5, y + ry * 0.45, x + rx * 0.25, y + ry * 0.32, x, y + ry * 0.42);
        fillOutline(cr, t.hair, kInk, lw * 0.6);
    } else if (t.feature == kOni) {
        cairo_move_to(cr, x - rx * 0.35, y + ry * 0.5);
        cairo_line_to(cr, x + rx * 0.35, y + ry * 0.5);
        setColor(cr, kInk);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // The tusks stand on the mouth line at 0.5 ry and point up to 0.3 ry. They are painted
        // after it, so they cover the line where they meet it.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, x + side * rx * 0.3, y + ry * 0.5);
            cairo_line_to(cr, x + side * rx * 0.22, y + ry * 0.3);
            cairo_line_to(cr, x + side * rx * 0.14, y + ry * 0.5);
            fillOutline(cr, kWhite, kInk, lw * 0.5);
        }
    } else if (t.feature != kBeard && t.feature != kGod) {
        // Not drawn on bearded faces, where a mouth at 0.5 ry would lie on the beard. The control
        // points bend the line: 0.48 lifts the middle a little into a tight mouth, 0.62 lowers it
        // to about 0.59 ry for a smile.
        cairo_move_to(cr, x - rx * 0.2, y + ry * 0.5);
        cairo_curve_to(cr, x - rx * 0.1, y + ry * (focused ? 0.48 : 0.62), x + rx * 0.1,
                       y + ry * (focused ? 0.48 : 0.62), x + rx * 0.2, y + ry * 0.5);
        setColor(cr, kInk);
        cairo_set_line_width(cr, lw * 0.75);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Headgear.
    if (t.feature == kHeadband || t.feature == kThunder) {
        // Spiky hair and a band instead of a cap.
        if (t.feature == kHeadband) {
            // Six spikes from 1.05 PI to 1.95 PI. The thunder head skips this because its spikes
            // were already painted behind the face.
            for (int i = 0; i < 6; ++i) {
                const double a = M_PI * (1.05 + i * 0.18);
                cairo_move_to(cr, x + std::cos(a - 0.2) * rx, y + std::sin(a - 0.2) * ry);
                cairo_line_to(cr, x + std::cos(a) * rx * 1.35, y + std::sin(a) * ry * 1.35);
                cairo_line_to(cr, x + std::cos(a + 0.2) * rx, y + std::sin(a + 0.2) * ry);
            }
            cairo_arc(cr, x, y, rx, M_PI * 1.05, M_PI * 1.95);
            fillOutline(cr, t.hair, kInk, lw);
        }
        // The band covers 0.55 to 0.23 ry above the centre, so it hides the lower edge of the hair
        // on the forehead.
        roundRect(cr, x - rx * 1.02, y - ry * 0.55, rx * 2.04, ry * 0.32, ry * 0.1);
        fillOutline(cr, t.feature == kThunder ? hex(0xF2D01E) : kWhite, kInk, lw * 0.8);
        if (t.feature == kHeadband) {
            // 0.39 ry is the middle of the band: 0.55 less half its height of 0.32.
            disc(cr, x, y - ry * 0.39, ry * 0.11, hex(0xE0393E), hex(0xE0393E), 0);
        } else {
            // A small zigzag mark down the band instead of the dot.
            cairo_move_to(cr, x - 2 * k, y - ry * 0.55);
            cairo_line_to(cr, x + 1 * k, y - ry * 0.4);
            cairo_line_to(cr, x - 0.5 * k, y - ry * 0.38);
            cairo_line_to(cr, x + 2 * k, y - ry * 0.2);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 0.8 * k);
            cairo_stroke(cr);
        }
        // These heads wear no cap, so the cap, halo and letter code below must not run for them.
        // The oni and the shaved head leave early for the same reason.
        return;
    }
    if (t.feature == kOni) {
        // The arc forms the crown and the curve returns along the hairline, which rises in the
        // middle to about 0.49 ry above the centre and leaves the forehead and brows free. The
        // horns came earlier, so the hair overlaps their roots.
        cairo_arc(cr, x, y, rx * 1.02, M_PI * 1.1, M_PI * 1.9);
        cairo_curve_to(cr, x + rx * 0.5, y - ry * 0.55, x - rx * 0.5, y - ry * 0.55, x - rx * 0.95,
                       y - ry * 0.3);
        cairo_close_path(cr);
        fillOutline(cr, t.hair, kInk, lw);
        return;
    }
    if (t.feature == kBuzz) {
        // A shaved head: short hair shading the top of the skull, no cap.
        cairo_save(cr);
        // The shading shape is slightly larger than the skull, with a radius of 1.05 rx, so it is
        // clipped to the head outline to stop it spilling past the edge.
        ellipsePath(cr, x, y, rx, ry);
        cairo_clip(cr);
        cairo_arc(cr, x, y + ry * 0.05, rx * 1.05, M_PI * 1.02, M_PI * 1.98);
        cairo_curve_to(cr, x + rx * 0.6, y - ry * 0.5, x - rx * 0.6, y - ry * 0.5, x - rx * 1.02,
                       y - ry * 0.05);
        cairo_close_path(cr);
        setColor(cr, withAlpha(t.hair, 0.55));
        cairo_fill(cr);
        cairo_restore(cr);
        // The translucent hair has tinted the inner half of the head's outline, so the outline is
        // stroked again. This has to follow the restore, or the clip would cut off the outer half
        // of the line.
        ellipsePath(cr, x, y, rx, ry);
        setColor(cr, kInk);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        return;
    }
    // Baseball cap: dome, brim facing the viewer, a letter.
    cairo_arc(cr, x, y - ry * 0.18, rx * 1.02, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + rx * 1.02, y - ry * 0.18);
    cairo_close_path(cr);
    fillVGradOutline(cr, y - ry * 1.2, y, lighter(t.cap, 0.25), t.cap, kInk, lw);
    // A lens shape: the first curve is the front edge, the second the back edge. In the middle it
    // covers about 0.07 to 0.37 ry above the centre and so hides the straight lower edge of the
    // dome at 0.18 ry.
    cairo_move_to(cr, x - rx * 1.1, y - ry * 0.2);
    cairo_curve_to(cr, x - rx * 0.6, y - ry * 0.02, x + rx * 0.6, y - ry * 0.02, x + rx * 1.1, y - ry * 0.2);
    cairo_curve_to(cr, x + rx * 0.6, y - ry * 0.42, x - rx * 0.6, y - ry * 0.42, x - rx * 1.1, y - ry * 0.2);
    cairo_close_path(cr);
    fillOutline(cr, t.brim, kInk, lw);
    cairo_arc(cr, x - rx * 0.35, y - ry * 0.75, rx * 0.35, M_PI * 1.15, M_PI * 1.5);
    setColor(cr, withAlpha(kWhite, 0.55));
    cairo_set_line_width(cr, 1.2 * k);
    cairo_stroke(cr);
    if (t.feature == kGod) {
        // The god keeps the cap and gets a halo above it, centred 1.55 ry above the middle of the
        // head.
        ellipsePath(cr, x, y - ry * 1.55, rx * 0.95, ry * 0.28);
        setColor(cr, hex(0xFFD84A));
        cairo_set_line_width(cr, 2.2 * k);
        // The path is kept so that the thinner, paler line can be laid along the centre of the
        // same ring, which gives it a glow.
        cairo_stroke_preserve(cr);
        setColor(cr, withAlpha(hex(0xFFF6B0), 0.9));
        cairo_set_line_width(cr, 0.9 * k);
        cairo_stroke(cr);
    }
    TextStyle ls;
    ls.font = Font::Latin;
    ls.size = 7.5 * k;
    ls.fill = t.feature == kNone && t.cap.r > 0.9 && t.cap.g > 0.9 ? t.trim : kWhite;
    // Taken from the cap colour, so a white letter still has an edge on a pale cap such as team
    // 12's.
    ls.outline = darker(t.cap, 0.4);
    ls.outlineWidth = 0.5 * k;
    ls.embolden = 0;
    text(cr, std::string(1, t.letter), x, y - ry * 0.62, ls);
}

// Limbs and torso of a front-facing figure. Coordinates in a 64 x 78 pitcher box.
struct FrontPose {
    // Centre of the head, not its top.
    double headX, headY;
    // Hips and shirt hem move by the full lean and the shoulders by 0.3 of it. Shoulders are not
    // stored: the painter derives them from torsoX and the team's build, so one pose fits narrow
    // and wide teams.
    double torsoX, torsoTop, torsoBottom, lean;  // lean shears the torso sideways
    double throwElbow[2], throwHand[2];          // our left: the throwing arm
    double gloveElbow[2], gloveHand[2];          // our right
    // Foot points mark the sole, with 76 as ground level; the ankle and shoe are drawn slightly
    // above them. A smaller y lifts the foot.
    double leftKnee[2], leftFoot[2], rightKnee[2], rightFoot[2];
    // Decides whether the throwing arm is painted before the torso or after it.
    bool throwArmBehind;
    bool ballInHand;
    int swoosh;  // 0 none, 1 arm trail
};

// Poses 1 to 4 follow the throw in order and any other value gives the set position, so an unknown
// pose still draws. The values fill FrontPose by position.
FrontPose pitcherPose(int pose) {
    switch (pose) {
        case 1:  // wind-up: knee up, hands together high
            return {32,       19,       32,       31,       53,       0,     {22, 37}, {30, 35}, {42, 38},
                    {33, 35}, {29, 66}, {28, 76}, {43, 56}, {38, 64}, false, false,    0};
        case 2:  // arm back, striding
            // The only pose that shows the ball: in the set position and wind-up the hand is at
            // the glove, and from the release on it has left the hand. The arm is behind the body
            // here.
            return {31,       21,       31,       33,       55,       -2,   {14, 32}, {8, 20}, {46, 36},
                    {54, 40}, {23, 66}, {20, 76}, {44, 64}, {50, 76}, true, true,     0};
        case 3:  // release over the top
            // The hand at (38, 14) is above the head's centre at (33, 22), and this is the one
            // pose with a trail.
            return {33,       22,       33,       34,       56,       3,     {24, 22}, {38, 14}, {46, 44},
                    {42, 52}, {22, 66}, {17, 75}, {44, 66}, {49, 76}, false, false,    1};
        case 4:  // follow-through, bent forward, back heel up
            // The throwing hand has crossed from the left shoulder to x = 50, and the back foot at
            // 73 is 3 units off the ground.
            return {34,       27,       33,       38,       58,       3,     {42, 50}, {50, 60}, {24, 46},
                    {18, 50}, {26, 67}, {21, 73}, {40, 67}, {42, 76}, false, false,    0};
        default:  // set position
            return {32,       20,       32,       32,       54,       0,     {22, 44}, {31, 45}, {42, 44},
                    {34, 44}, {26, 66}, {24, 76}, {38, 66}, {40, 76}, false, false,    0};
    }
}

// Paints from back to front, since later shapes cover earlier ones: legs, a throwing arm behind
// the body, torso and its trim, glove arm, throwing arm in front, glove, head, trail. The caller
// must have scaled the context to the 64 x 78 box.
void paintFrontFigure(cairo_t* cr, const Team& t, const FrontPose& p, double lw) {
    // Half the torso width: 9.35 units for the slimmest team at 0.85 and 14.85 for the widest at
    // 1.35.
    const double bw = 11 * t.bodyWidth;
    const Col shirtShade = darker(t.shirt, 0.12);
    const Col sock = t.trim;
    const bool robe = t.feature == kGod;
    // Legs with socks and shoes.
    auto leg = [&](double hipX, const double knee[2], const double foot[2]) {
        // The leg starts 2 units above the hem, so the torso painted later hides the hip joint,
        // and it stops 3 units short of the sole to leave room for the shoe.
        limb3(cr, hipX, p.torsoBottom - 2, knee[0], knee[1], foot[0], foot[1] - 3, 8.5, t.pants, kInk, lw);
        // The sock starts 60 percent of the way from knee to foot. For a knee at (26, 66) and a
        // foot at (24, 76) that is (24.8, 72). It is narrower than the trouser leg and has no
        // outline, so the leg's own outline stays visible around it.
        limb(cr, (knee[0] * 0.4 + foot[0] * 0.6), (knee[1] * 0.4 + foot[1] * 0.6), foot[0], foot[1] - 3, 7.2,
             sock, kInk, 0);
        ellipsePath(cr, foot[0] + 1.5, foot[1] - 2, 5.2, 2.8);
        fillOutline(cr, hex(0x2E2A36), kInk, lw);
    };
    leg(p.torsoX - 5 + p.lean, p.leftKnee, p.leftFoot);
    leg(p.torsoX + 5 + p.lean, p.rightKnee, p.rightFoot);
    const double shoulderY = p.torsoTop + 3;
    // Shoulders sit 2 units inside the torso's edge so that the arms grow out of the shirt. For an
    // average build at torsoX = 32 without lean they are at 23 and 41.
    const double shL = p.torsoX - bw + 2 + p.lean * 0.3, shR = p.torsoX + bw - 2 + p.lean * 0.3;
    const Col sleeve = t.shirt;
    // Kept as a lambda because the same arm is drawn at one of two moments, depending on the pose.
    auto throwArm = [&] {
        limb3(cr, shL, shoulderY, p.throwElbow[0], p.throwElbow[1], p.throwHand[0], p.throwHand[1], 6.2,
              sleeve, kInk, lw);
        disc(cr, p.throwHand[0], p.throwHand[1], 3.1, t.feature == kRobot ? t.skin : t.skin, kInk, lw);
        if (p.ballInHand) disc(cr, p.throwHand[0] - 1.5, p.throwHand[1] - 2, 2.4, kWhite, kInk, lw * 0.7);
    };
    if (p.throwArmBehind) throwArm();
    // Torso: shirt with trim, belt.
    cairo_move_to(cr, p.torsoX - bw, p.torsoTop + 4);
    cairo_curve_to(cr, p.torsoX - bw, p.torsoTop, p.torsoX - bw + 4, p.torsoTop - 1, p.torsoX,
                   p.torsoTop - 1);
    cairo_curve_to(cr, p.torsoX + bw - 4, p.torsoTop - 1, p.torsoX + bw, p.torsoTop, p.torsoX + bw,
                   p.torsoTop + 4);
    // Sets the hem: a shirt narrows to 0.92 of the shoulder width, while a robe widens to 1.15 and
    // hangs 4 units lower.
    cairo_line_to(cr, p.torsoX + bw * (robe ? 1.15 : 0.92) + p.lean, p.torsoBottom + (robe ? 4 : 0));
    cairo_line_to(cr, p.torsoX - bw * (robe ? 1.15 : 0.92) + p.lean, p.torsoBottom + (robe ? 4 : 0));
    cairo_close_path(cr);
    fillVGradOutline(cr, p.torsoTop, p.torsoBottom, t.shirt, shirtShade, kInk, lw);
    // Placket and chest letter in the trim colour.
    if (t.feature != kRobot && t.feature != kAlien) {
        // Runs from half the lean at the collar to the full lean at the belt, so the button line
        // tilts with the body.
        cairo_move_to(cr, p.torsoX + p.lean * 0.5, p.torsoTop + 2);
        cairo_line_to(cr, p.torsoX + p.lean, p.torsoBottom - 2);
        setColor(cr, withAlpha(t.trim, 0.8));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        TextStyle num;
        num.font = Font::Latin;
        num.size = 6.5;
        num.fill = t.trim;
        num.outline = kWhite;
        num.outlineWidth = 0.6;
        num.embolden = 0;
        // Of the teams that reach this branch, the oni, thunder and god teams have number 0 and
        // keep just the placket.
        if (t.number > 0)
            text(cr, std::to_string(t.number), p.torsoX - bw * 0.45 + p.lean * 0.4, p.torsoTop + 9, num);
    } else if (t.feature == kRobot) {
        // The robot carries a red lamp and the alien a star in place of placket and number.
        disc(cr, p.torsoX + p.lean * 0.5, p.torsoTop + 10, 3.2, hex(0xE8413C), kInk, lw * 0.8);
    } else {
        starPath(cr, p.torsoX + p.lean * 0.5, p.torsoTop + 10, 4, 1.8, 5);
        fillOutline(cr, t.trim, kInk, lw * 0.6);
    }
    if (!robe) {
        // 1.84 is twice the 0.92 of the hem, so the belt ends where the shirt does. A robe has no
        // belt.
        roundRect(cr, p.torsoX - bw * 0.92 + p.lean, p.torsoBottom - 3.5, bw * 1.84, 3.5, 1);
        fillOutline(cr, darker(t.trim, 0.25), kInk, lw * 0.7);
    }
    // Collar trim.
    cairo_move_to(cr, p.torsoX - 4, p.torsoTop - 0.5);
    cairo_line_to(cr, p.torsoX, p.torsoTop + 4);
    cairo_line_to(cr, p.torsoX + 4, p.torsoTop - 0.5);
    setColor(cr, t.trim);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Glove arm, then the throwing arm in front unless it is behind the body.
    limb3(cr, shR, shoulderY, p.gloveElbow[0], p.gloveElbow[1], p.gloveHand[0], p.gloveHand[1], 6.2, sleeve,
          kInk, lw);
    if (!p.throwArmBehind) throwArm();
    // The glove follows both arms, so when the hands are together, as at (31, 45) and (34, 44) in
    // the set position, it covers the throwing hand.
    ellipsePath(cr, p.gloveHand[0], p.gloveHand[1], 5.2, 5.8);
    fillVGradOutline(cr, p.gloveHand[1] - 6, p.gloveHand[1] + 6, kGlove, kGloveDark, kInk, lw);
    cairo_move_to(cr, p.gloveHand[0] - 2.5, p.gloveHand[1] - 1);
    cairo_line_to(cr, p.gloveHand[0] + 2.5, p.gloveHand[1] - 1);
    setColor(cr, kGloveDark);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The head goes over the arms, so the raised hand of the release pose passes behind it.
    paintHeadFront(cr, t, p.headX, p.headY, 1.0, lw, true);
    if (p.swoosh == 1) {
        // Two arcs around a point near the head, radii 19 and 15. The second reuses the first
        // one's colour and round ends, with a thinner line.
        cairo_arc(cr, p.headX - 2, p.headY + 6, 19, M_PI * 1.05, M_PI * 1.55);
        setColor(cr, withAlpha(kWhite, 0.75));
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, p.headX - 2, p.headY + 6, 15, M_PI * 1.1, M_PI * 1.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

}  // namespace

// The drawing stretches to fill w x h, so proportions hold only when the target has the 64 to 78
// ratio.
void drawPitcher(cairo_t* cr, double w, double h, int id, int pose) {
    const Team& t = team(id);
    cairo_save(cr);
    cairo_scale(cr, w / 64.0, h / 78.0);
    // A little headroom for horns, halos and antennae.
    cairo_translate(cr, 32, 78);
    // Shrinks about the bottom centre (32, 78), so the feet stay almost in place while space opens
    // at the top. Horn tips of team 20 in the wind-up, at y = 19 - 22.1 = -3.1, land at 78 - 0.9 *
    // 81.1 = 5.0 instead of outside the box.
    cairo_scale(cr, 0.9, 0.9);
    cairo_translate(cr, -32, -78);
    // Mound shadow under the feet.
    ellipsePath(cr, 32, 76.5, 20, 2.2);
    setColor(cr, withAlpha(kInk, 0.25));
    cairo_fill(cr);
    paintFrontFigure(cr, t, pitcherPose(pose), 1.3);
    cairo_restore(cr);
}

// Reuses the pitcher's box, shrink and figure painter; only the poses and the line width differ.
// Frame 1 is the crouch and any other value the raised glove.
void drawFielder(cairo_t* cr, double w, double h, int id, int frame) {
    const Team& t = team(id);
    cairo_save(cr);
    // A small figure, drawn with the pitcher's shapes and thicker relative lines.
    cairo_scale(cr, w / 64.0, h / 78.0);
    cairo_translate(cr, 32, 78);
    cairo_scale(cr, 0.9, 0.9);
    cairo_translate(cr, -32, -78);
    ellipsePath(cr, 32, 76, 18, 2.5);
    setColor(cr, withAlpha(kInk, 0.3));
    cairo_fill(cr);
    FrontPose p;
    if (frame == 1) {  // ready: crouched, hands on knees
        // Head and torso drop by 6 and 4 units against the standing frame while the feet stay at
        // 76, so the figure does not jump when the frames alternate.
        p = {32,       26,       32,       38,       58,       0,     {20, 50}, {24, 60}, {44, 50},
             {41, 60}, {22, 66}, {20, 76}, {42, 66}, {44, 76}, false, false,    0};
    } else {  // glove up, calling for the ball
        p = {32,       20,       32,       32,       54,       0,     {20, 44}, {22, 52}, {48, 28},
             {48, 16}, {26, 66}, {24, 76}, {38, 66}, {40, 76}, false, false,    0};
    }
    paintFrontFigure(cr, t, p, 2.4);
    cairo_restore(cr);
}

// Has a box of its own, 84 x 72, and fixed coordinates instead of a FrontPose. The build width is
// not used, so catchers differ only in colours, number and head. The last argument is ignored.
void drawCatcher(cairo_t* cr, double w, double h, int id, int) {
    const Team& t = team(id);
    cairo_save(cr);
    cairo_scale(cr, w / 84.0, h / 72.0);
    cairo_translate(cr, 42, 72);
    // The same shrink about the bottom centre as for the pitcher, here around (42, 72).
    cairo_scale(cr, 0.92, 0.92);
    cairo_translate(cr, -42, -72);
    const double lw = 1.5;
    // Seen from behind, crouched over the plate; the mitt is low on the left.
    ellipsePath(cr, 42, 66, 34, 4.5);
    setColor(cr, withAlpha(kInk, 0.25));
    cairo_fill(cr);
    const Col pad = hex(0x3A3F4E);
    // Legs: thighs folded, shin guards, shoes.
    for (int side = -1; side <= 1; side += 2) {
        // Thigh and shin first, then guard, then shoe, each covering the end of the one before.
        // The torso painted afterwards hides the hips.
        limb3(cr, 42 + side * 8, 46, 42 + side * 22, 52, 42 + side * 20, 64, 11, t.pants, kInk, lw);
        roundRect(cr, 42 + side * 20 - 6, 54, 12, 11, 4);
        fillOutline(cr, darker(t.trim, 0.3), kInk, lw);
        ellipsePath(cr, 42 + side * 21, 66, 7.5, 3.2);
        fillOutline(cr, hex(0x2E2A36), kInk, lw);
    }
    // Back with the jersey number and chest-protector straps.
    cairo_move_to(cr, 20, 30);
    cairo_curve_to(cr, 20, 16, 64, 16, 64, 30);
    cairo_line_to(cr, 60, 50);
    cairo_curve_to(cr, 52, 54, 32, 54, 24, 50);
    cairo_close_path(cr);
    fillVGradOutline(cr, 16, 54, t.shirt, darker(t.shirt, 0.15), kInk, lw);
    for (int side = -1; side <= 1; side += 2) {
        // Each strap starts on one side at the top and ends on the other side at the bottom, so
        // the two passes form a cross.
        cairo_move_to(cr, 42 + side * 16, 22);
        cairo_line_to(cr, 42 - side * 12, 48);
        setColor(cr, pad);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    TextStyle num;
    num.font = Font::Latin;
    num.size = 13;
    num.fill = t.trim;
    num.outline = kWhite;
    num.outlineWidth = 1;
    num.embolden = 0.2;
    // The catcher's number is made from the pitcher's: 18 gives 8 + 2 = 10, 25 gives 7 and 1 gives
    // 3. The result lies between 2 and 11 and never equals the pitcher's own number. Teams with
    // number 0 show their letter.
    text(cr, t.number > 0 ? std::to_string(t.number % 10 + 2) : std::string(1, t.letter), 42, 37, num);
    // Right arm resting on the knee, mitt reaching low on the left.
    limb3(cr, 62, 26, 68, 38, 64, 46, 7, t.shirt, kInk, lw);
    disc(cr, 64, 46, 3.6, t.skin, kInk, lw);
    limb3(cr, 22, 26, 14, 40, 16, 52, 7, t.shirt, kInk, lw);
    // The mitt is centred 2 units below the end of the arm and covers the hand. The smaller dark
    // ellipse after it is the pocket.
    ellipsePath(cr, 16, 54, 10, 9);
    fillVGradOutline(cr, 45, 63, kGlove, kGloveDark, kInk, lw);
    ellipsePath(cr, 16, 54, 5.5, 5);
    setColor(cr, withAlpha(kGloveDark, 0.8));
    cairo_fill(cr);
    // Helmet from behind, in the cap colour, with the mask strap.
    if (t.feature == kAlien || t.feature == kRobot || t.feature == kOni || t.feature == kThunder) {
        // These teams show a bare head in their skin colour instead of a helmet. The oni then gets
        // horns and the alien antennae; the other two need nothing more.
        ellipsePath(cr, 42, 14, 13, 12);
        fillVGradOutline(cr, 2, 26, lighter(t.skin, 0.2), t.skin, kInk, lw);
        if (t.feature == kOni)
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, 42 + side * 6, 4);
                cairo_line_to(cr, 42 + side * 12, -6 + 6);
                cairo_line_to(cr, 42 + side * 10, 6);
                fillOutline(cr, hex(0xFFF3D6), kInk, lw);
            }
        if (t.feature == kAlien)
            for (int side = -1; side <= 1; side += 2) {
                limb(cr, 42 + side * 5, 4, 42 + side * 9, 0, 1.3, darker(t.skin, 0.2), kInk, 1);
                disc(cr, 42 + side * 9, 0, 2.2, hex(0xF6E45B), kInk, 1);
            }
    } else {
        if (t.feature == kGod) {
            // Painted before the helmet, whose top at y = 2.5 covers the lower part of the ring,
            // so the halo seems to float behind it.
            ellipsePath(cr, 42, 0.5 + 1, 12, 2.5);
            setColor(cr, hex(0xFFD84A));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        ellipsePath(cr, 42, 15, 13.5, 12.5);
        fillVGradOutline(cr, 2, 28, lighter(t.cap, 0.3), t.cap, kInk, lw);
        cairo_arc(cr, 37, 10, 6, M_PI * 1.1, M_PI * 1.5);
        setColor(cr, withAlpha(kWhite, 0.6));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // The strap's ends at x = 29 and 55 lie on the edge of the helmet at that height, so it
        // seems to wrap around the head.
        cairo_move_to(cr, 29, 19);
        cairo_curve_to(cr, 35, 24, 49, 24, 55, 19);
        setColor(cr, pad);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Unlike the figures, this works directly in the caller's units. The width of the shoulders, the
// head scale and the stripe spacing are fixed, so a larger card gets more background and not a
// larger person.
void drawPortrait(cairo_t* cr, double w, double h, int id, int) {
    const Team& t = team(id);
    const double lw = 1.4;
    // A trading-card head and shoulders in the team's colours.
    // Teams with a white cap get a card in their trim colour instead.
    const double lum = 0.3 * t.cap.r + 0.59 * t.cap.g + 0.11 * t.cap.b;
    // For team 12 the brightness is about 0.94, so its card turns gold. Team 9's yellow cap
    // reaches about 0.79 and keeps its own colour.
    const Col card = lum > 0.85 ? t.trim : t.cap;
    roundRect(cr, 1, 1, w - 2, h - 2, 6);
    fillVGradOutline(cr, 0, h, lighter(card, 0.45), card, kInk, 1.6);
    cairo_save(cr);
    roundRect(cr, 3, 3, w - 6, h - 6, 4.5);
    // Keeps stripes, shoulders and large heads inside the inner frame. It lasts until the matching
    // restore.
    cairo_clip(cr);
    // Stripes behind.
    for (int i = -2; i < 8; ++i) {
        // Each stripe is 5 wide, repeats every 10 and leans right by 0.6 of the height. Starting
        // at i = -2 puts some of them left of the card at the bottom so that they cross its upper
        // left part. All go into one path and are filled once, which gives them an even tint.
        cairo_move_to(cr, i * 10, h);
        cairo_line_to(cr, i * 10 + 5, h);
        cairo_line_to(cr, i * 10 + 5 + h * 0.6, 0);
        cairo_line_to(cr, i * 10 + h * 0.6, 0);
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(kWhite, 0.16));
    cairo_fill(cr);
    const double cx = w / 2;
    // Shoulders.
    cairo_move_to(cr, cx - 24, h);
    cairo_curve_to(cr, cx - 24, h - 14, cx - 16, h - 17, cx, h - 17);
    cairo_curve_to(cr, cx + 16, h - 17, cx + 24, h - 14, cx + 24, h);
    cairo_close_path(cr);
    fillVGradOutline(cr, h - 17, h, t.shirt, darker(t.shirt, 0.15), kInk, lw);
    cairo_move_to(cr, cx - 6, h - 17);
    cairo_line_to(cr, cx, h - 11);
    cairo_line_to(cr, cx + 6, h - 17);
    setColor(cr, t.trim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Comes after the shoulders, so chin, beard and long hair lie over the collar.
    paintHeadFront(cr, t, cx, h * 0.47, 1.45, lw, true);
    // Ends the clip. The outer frame lies 1 unit from the edge, outside the clipped area at 3, and
    // could not be stroked while the clip was active.
    cairo_restore(cr);
    // Gloss.
    roundRect(cr, 3, 3, w - 6, h * 0.25, 4.5);
    setColor(cr, withAlpha(kWhite, 0.12));
    cairo_fill(cr);
    roundRect(cr, 1, 1, w - 2, h - 2, 6);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------- the batter

namespace {

// The batter does not come from the team table; these fixed colours and kSkinLight dress him.
const Col kHelmet = hex(0x1E3A8A), kHeroTrim = hex(0xF28C28), kHeroShirt = hex(0xF7F7F2),
          kHeroPants = hex(0xEDEDE6), kBat = hex(0xE2B77A), kBatDark = hex(0x9C6B36);

// Filled by position in batterPose. L and R are the viewer's left and right. Shoulders are stored
// here, unlike in FrontPose, because there is only one build to fit.
struct BackPose {
    // The tilt is in radians, and a positive value turns the head clockwise on screen.
    double headX, headY, headTilt;
    double shoulderL[2], shoulderR[2], hip[2];
    double elbowL[2], elbowR[2], handL[2], handR[2];
    double kneeL[2], footL[2], kneeR[2], footR[2];
    // The bat runs from the grip to this point, so the pose also sets its apparent length: about
    // 66 units at rest and 52 in the load, where it looks foreshortened.
    double batTip[2];
    // When false the bat is held by handR alone.
    bool twoHands;   // both hands on the bat
    bool batBehind;  // the bat is drawn behind the body
    int swoosh;      // motion arc: 0 none, 1 contact, 2 follow
};

// Canvas is 140 x 170 points; feet on the bottom edge near x = 62.
BackPose batterPose(int pose) {
    // Any value outside 1 to 7 gives the first stay frame.
    switch (pose) {
        case 1:  // stay, bat bobbing
            // Differs from the other stay frame by a slight head tilt and by 1 to 6 units at head,
            // hands and bat tip. Legs and torso are identical, so only the upper part seems to
            // move.
            return {62,        53,        0.03,     {40, 84}, {84, 84},  {62, 122},
                    {34, 100}, {74, 96},  {50, 74}, {54, 76}, {46, 144}, {42, 166},
                    {82, 144}, {86, 166}, {34, 12}, true,     true,      0};
        case 2:  // swing 1: load
            return {60,        54,        -0.05,    {38, 86}, {82, 84},  {60, 122},
                    {30, 104}, {62, 100}, {36, 84}, {40, 86}, {44, 144}, {40, 166},
                    {80, 146}, {88, 166}, {4, 46},  true,     true,      0};
        case 3:  // swing 2: contact, bat across the plate
            return {64,        55,        0.05,      {42, 86}, {86, 84},  {64, 122},
                    {58, 106}, {92, 102}, {80, 90},  {84, 90}, {48, 144}, {40, 166},
                    {84, 146}, {90, 166}, {134, 58}, true,     true,      1};
        case 4:  // swing 3: through
            return {66,        56,        0.12,      {44, 86}, {88, 84},  {66, 122},
                    {66, 100}, {100, 94}, {92, 74},  {96, 76}, {50, 146}, {44, 166},
                    {84, 146}, {90, 166}, {112, 14}, true,     true,      2};
        case 5:  // swing 4: follow-through over the shoulder
            // The one pose with the bat in front of the body.
            return {66,        55,        0.1,      {44, 86}, {88, 84},  {66, 122},
                    {72, 98},  {96, 96},  {82, 68}, {86, 70}, {52, 146}, {48, 164},
                    {84, 146}, {90, 166}, {22, 42}, true,     false,     0};
        case 6:  // win: both arms up, bat raised
            return {62,        52,        0,        {40, 84},  {84, 84},  {62, 122},
                    {26, 62},  {98, 62},  {26, 36}, {100, 34}, {48, 144}, {44, 166},
                    {78, 144}, {82, 166}, {116, 2}, false,     true,      0};
        case 7:  // lose: slumped, bat on the ground
            // The bat tip has the same y as the feet, 166, so it touches the ground.
            return {66,        62,        0.2,        {44, 92},  {86, 90},  {64, 124},
                    {42, 112}, {92, 114}, {44, 128},  {98, 128}, {50, 146}, {46, 166},
                    {80, 146}, {84, 166}, {126, 166}, false,     true,      0};
        default:  // stay frame 1
            return {62,        52,        0,        {40, 84}, {84, 84},  {62, 122},
                    {34, 100}, {74, 96},  {50, 72}, {54, 74}, {46, 144}, {42, 166},
                    {82, 144}, {86, 166}, {40, 8},  true,     true,      0};
    }
}

// Draws in a local frame with the origin at the hands and the x axis along the bat, so the shape
// below is written once for every direction.
void paintBat(cairo_t* cr, double hx, double hy, double tx, double ty, double lw) {
    const double dx = tx - hx, dy = ty - hy, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, std::atan2(dy, dx));
    // Handle thin, barrel thick.
    cairo_move_to(cr, -4, -2.2);
    // The handle takes up 0.45 of the length and then swells from a half-width of 2.6 to more than
    // 5. These are fractions of len, so the taper follows a foreshortened bat while its thickness
    // stays the same.
    cairo_line_to(cr, len * 0.45, -2.6);
    cairo_curve_to(cr, len * 0.7, -4.6, len * 0.9, -5.6, len, -5.2);
    cairo_curve_to(cr, len + 2.5, -5, len + 2.5, 5, len, 5.2);
    cairo_curve_to(cr, len * 0.9, 5.6, len * 0.7, 4.6, len * 0.45, 2.6);
    cairo_line_to(cr, -4, 2.2);
    cairo_close_path(cr);
    // Runs across the bat in its local frame, so light and dark sides turn with it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -6, 0, 6);
    cairo_pattern_add_color_stop_rgb(g, 0, lighter(kBat, 0.4).r, lighter(kBat, 0.4).g, lighter(kBat, 0.4).b);
    cairo_pattern_add_color_stop_rgb(g, 1, kBatDark.r, kBatDark.g, kBatDark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Releases this function's own reference; the context holds another while the pattern is its
    // source.
    cairo_pattern_destroy(g);
    setColor(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The knob sits behind the origin, beyond the hands.
    roundRect(cr, -6, -3.2, 4, 6.4, 1.5);
    fillOutline(cr, hex(0x3B2A22), kInk, lw * 0.8);
    // Grip tape.
    roundRect(cr, -2, -2.6, len * 0.25, 5.2, 1);
    fillOutline(cr, hex(0x2E2A36), kInk, lw * 0.6);
    cairo_restore(cr);
}

}  // namespace

// Puts the canvas point (62, 170) at (cx, feetY) and scales around it, so the batter can be placed
// in a larger scene by his feet. The soles are at 166, which leaves them 4 * scale above feetY.
void paintBatter(cairo_t* cr, double cx, double feetY, double scale, int pose) {
    const BackPose p = batterPose(pose);
    const double lw = 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx - 62 * scale, feetY - 170 * scale);
    cairo_scale(cr, scale, scale);
    // Ground shadow.
    ellipsePath(cr, 64, 166, 36, 4.5);
    setColor(cr, withAlpha(kInk, 0.25));
    cairo_fill(cr);
    const double handX = (p.handL[0] + p.handR[0]) / 2, handY = (p.handL[1] + p.handR[1]) / 2;
    // With both hands on the bat the grip is the midpoint between them: (50, 72) and (54, 74) give
    // (52, 73). In the win and lose poses it is the right hand, such as (100, 34).
    const double gripX = p.twoHands ? handX : p.handR[0], gripY = p.twoHands ? handY : p.handR[1];
    if (p.batBehind) paintBat(cr, gripX, gripY, p.batTip[0], p.batTip[1], lw);
    // Legs: white pants, orange socks, navy shoes.
    auto leg = [&](double hipX, const double knee[2], const double foot[2]) {
        limb3(cr, hipX, p.hip[1] - 4, knee[0], knee[1], foot[0], foot[1] - 6, 17, kHeroPants, kInk, lw);
        // As on the pitcher's leg, the sock covers the last 35 percent. A knee at (46, 144) and a
        // foot at (42, 166) put its start at (43.4, 158.3).
        limb(cr, knee[0] * 0.35 + foot[0] * 0.65, knee[1] * 0.35 + foot[1] * 0.65, foot[0], foot[1] - 6, 14.5,
             kHeroTrim, kInk, 0);
        ellipsePath(cr, foot[0], foot[1] - 3.5, 11, 5.5);
        fillOutline(cr, hex(0x1B2550), kInk, lw);
    };
    leg(p.hip[0] - 11, p.kneeL, p.footL);
    leg(p.hip[0] + 11, p.kneeR, p.footR);
    // Seen from behind, the arms reach forward: they go behind the torso and
    // show only where they leave its outline (elbows, raised or hanging arms).
    auto arm = [&](const double sh[2], const double el[2], const double hd[2]) {
        // The whole arm is drawn in shirt colour first, then the forearm in skin over it, narrower
        // and without an outline, so the outer line of the arm survives.
        limb3(cr, sh[0], sh[1], el[0], el[1], hd[0], hd[1], 12, kHeroShirt, kInk, lw);
        limb(cr, el[0], el[1], hd[0], hd[1], 9, kSkinLight, kInk, 0);
    };
    arm(p.shoulderL, p.elbowL, p.handL);
    arm(p.shoulderR, p.elbowR, p.handR);
    // Gloves go over both forearms but under the torso painted next, so hands held in front of the
    // chest are hidden by the back.
    disc(cr, p.handL[0], p.handL[1], 6, kHeroTrim, kInk, lw);
    disc(cr, p.handR[0], p.handR[1], 6, kHeroTrim, kInk, lw);
    // Torso from behind.
    cairo_move_to(cr, p.shoulderL[0] - 2, p.shoulderL[1] + 4);
    cairo_curve_to(cr, p.shoulderL[0], p.shoulderL[1] - 6, p.shoulderR[0], p.shoulderR[1] - 6,
                   p.shoulderR[0] + 2, p.shoulderR[1] + 4);
    cairo_line_to(cr, p.hip[0] + 20, p.hip[1]);
    cairo_line_to(cr, p.hip[0] - 20, p.hip[1]);
    cairo_close_path(cr);
    fillVGradOutline(cr, p.shoulderL[1] - 6, p.hip[1], kHeroShirt, hex(0xD9DCE3), kInk, lw);
    // Pinstripes.
    cairo_save(cr);
    // Repeats the torso outline above as a clip for the stripes. The two paths must stay the same,
    // or stripes will leave the shirt or stop short of its edge.
    cairo_move_to(cr, p.shoulderL[0] - 2, p.shoulderL[1] + 4);
    cairo_curve_to(cr, p.shoulderL[0], p.shoulderL[1] - 6, p.shoulderR[0], p.shoulderR[1] - 6,
                   p.shoulderR[0] + 2, p.shoulderR[1] + 4);
    cairo_line_to(cr, p.hip[0] + 20, p.hip[1]);
    cairo_line_to(cr, p.hip[0] - 20, p.hip[1]);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Ten stripes, 6 units apart, reaching past both hips so that the clip decides where they end.
    // Each shifts by half the offset between the middle of the shoulders and the hips: 0 in an
    // upright pose, and (64 - 65) * 0.5 = -0.5 in the lose pose.
    for (double x = p.hip[0] - 26; x < p.hip[0] + 30; x += 6) {
        cairo_move_to(cr, x, p.shoulderL[1] - 8);
        cairo_line_to(cr, x + (p.hip[0] - (p.shoulderL[0] + p.shoulderR[0]) / 2) * 0.5, p.hip[1]);
    }
    setColor(cr, withAlpha(kHelmet, 0.18));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Number 1 on the back and the belt.
    const double backX = (p.shoulderL[0] + p.shoulderR[0] + p.hip[0] * 2) / 4;
    TextStyle num;
    num.font = Font::Latin;
    num.size = 24;
    num.fill = kHelmet;
    num.outline = kHeroTrim;
    num.outlineWidth = 1.6;
    num.embolden = 0.4;
    text(cr, "1", backX, (p.shoulderL[1] + p.hip[1]) / 2 + 2, num);
    // 40 wide, matching the hem at 20 units to either side of the hip.
    roundRect(cr, p.hip[0] - 20, p.hip[1] - 6, 40, 6, 2);
    fillOutline(cr, kHelmet, kInk, lw * 0.8);
    // After the torso but before the helmet, so in the follow-through the bat lies across the back
    // while the head still covers the part behind it.
    if (!p.batBehind) paintBat(cr, gripX, gripY, p.batTip[0], p.batTip[1], lw);
    // Helmet from behind with the ear flap and the S sticker.
    cairo_save(cr);
    // Everything on the head is drawn around the origin, so the tilt turns helmet, flap, highlight
    // and sticker as one piece.
    cairo_translate(cr, p.headX, p.headY);
    cairo_rotate(cr, p.headTilt);
    ellipsePath(cr, 0, 8, 9, 6);
    fillOutline(cr, kSkinLight, kInk, lw);  // neck
    ellipsePath(cr, 0, 0, 25, 23);
    fillVGradOutline(cr, -23, 23, lighter(kHelmet, 0.25), darker(kHelmet, 0.15), kInk, lw);
    // Reaches x = 28, past the helmet's edge at 25, so the flap breaks the outline on the right
    // and shows which way he faces.
    ellipsePath(cr, 19, 6, 9, 12);
    fillVGradOutline(cr, -6, 18, lighter(kHelmet, 0.2), darker(kHelmet, 0.2), kInk, lw);
    cairo_arc(cr, -7, -8, 12, M_PI * 1.05, M_PI * 1.5);
    setColor(cr, withAlpha(kWhite, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    disc(cr, -2, 4, 7, kHeroTrim, kInk, 1.2);
    TextStyle s;
    s.font = Font::Latin;
    s.size = 9;
    s.fill = kWhite;
    s.outline = kInk;
    s.outlineWidth = 0.6;
    s.embolden = 0;
    text(cr, "S", -2, 4, s);
    cairo_restore(cr);
    // Motion arcs of a fast swing.
    if (p.swoosh) {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double r = 62;
        // Angles run clockwise on screen. At contact the arc sweeps half a turn from the left over
        // the top and ends at 1.85 PI, close to the bat's own direction of about 1.82 PI. The
        // later arc is shorter and lies on both sides of the raised bat.
        const double a0 = p.swoosh == 1 ? M_PI * 0.85 : M_PI * 1.35,
                     a1 = p.swoosh == 1 ? M_PI * 1.85 : M_PI * 1.9;
        for (int i = 0; i < 3; ++i) {
            // All three arcs are centred on the grip, with radii 62, 50 and 38. The outermost is
            // about as long as the bat at contact, so it follows the tip; the inner ones start
            // later and get thinner and fainter.
            cairo_arc(cr, gripX, gripY, r - i * 12, a0 + i * 0.1, a1);
            setColor(cr, withAlpha(kWhite, 0.75 - i * 0.2));
            cairo_set_line_width(cr, 5 - i * 1.3);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// Here the fourth argument is the pose and the last one is ignored, whereas the team painters take
// the team id in fourth place.
void drawBatter(cairo_t* cr, double w, double h, int pose, int) {
    // The scale comes from the width alone and h only sets the ground line. For w = 280 the scale
    // is 2 and the anchor x is 124; the whole canvas then needs a height of 340.
    paintBatter(cr, w * 62 / 140, h, w / 140, pose);
}

}  // namespace art
