// The ball and every effect: trails, sparks, ratings, item effects and icons,
// the loading spinner, the item chance boxes and the logo shine.

#include <algorithm>
#include <cmath>

#include "Draw.h"

namespace art {

// Layers an outlined disc, a shading and two seams. The shading is painted before the rotation, so
// a turned ball keeps its light in place. The lower bounds on the line widths keep a tiny ball
// legible: at r = 5 the outline would be 0.6 wide and is raised to 0.8.
void paintBaseball(cairo_t* cr, double cx, double cy, double r, double angle) {
    disc(cr, cx, cy, r, kWhite, kInk, std::max(0.8, r * 0.12));
    // The clip and the rotation last until the matching restore. Clipping at 0.94 of the radius
    // keeps the shading and the seams off most of the outline.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * M_PI);
    cairo_clip(cr);
    // Soft shading towards the lower right.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.72, 0.75, 0.85, 0.55);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Two seams with stitches.
    for (int side = -1; side <= 1; side += 2) {
        // An empty path is needed here because cairo_arc draws a line from any current point to
        // the start of the arc.
        cairo_new_path(cr);
        // Each seam is part of a circle whose centre lies outside the ball, 1.25 r to the side.
        // With a radius of 0.78 r it comes within 0.47 r of the middle, and its ends at 0.85
        // radians fall almost exactly on the clip edge.
        cairo_arc(cr, side * r * 1.25, 0, r * 0.78, side < 0 ? -0.85 : M_PI - 0.85,
                  side < 0 ? 0.85 : M_PI + 0.85);
        setColor(cr, hex(0xE0393E));
        cairo_set_line_width(cr, std::max(0.5, r * 0.1));
        cairo_stroke(cr);
        // Seven stitches per seam, 0.24 radians apart, reach 0.72 radians either way and so stop
        // short of the seam's ends at 0.85.
        for (int i = -3; i <= 3; ++i) {
            const double a = (side < 0 ? 0 : M_PI) + i * 0.24;
            const double px = side * r * 1.25 + std::cos(a) * r * 0.78, py = std::sin(a) * r * 0.78;
            const double nx = std::cos(a), ny = std::sin(a);
            // (nx, ny) points along the seam circle's radius and (-ny, nx) along the seam. Mixing
            // 0.12 r of the first with 0.08 r of the second makes each stitch cross the seam at a
            // slant.
            cairo_move_to(cr, px - nx * r * 0.12 - ny * r * 0.08, py - ny * r * 0.12 + nx * r * 0.08);
            cairo_line_to(cr, px + nx * r * 0.12 + ny * r * 0.08, py + ny * r * 0.12 - nx * r * 0.08);
        }
        // The seven stitches are one path, stroked once in the red still set from the seam.
        cairo_set_line_width(cr, std::max(0.4, r * 0.07));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The radius comes from the width alone, less 1 point of margin, so the canvas has to be at least
// as high as it is wide.
void drawBall(cairo_t* cr, double w, double h, int, int) {
    // Mostly white so the zone tint reads as the ball's colour.
    paintBaseball(cr, w / 2, h / 2, w / 2 - 1, 0.5);
}

void drawBallCue(cairo_t* cr, double w, double h, int kind, int) {
    // Drawn around the ball so the timing reads without telling colours apart:
    // the perfect band is a bright solid ring with four ticks, a little early
    // or late a dark broken one, early or late none at all.
    const double cx = w / 2, cy = h / 2, outer = w / 2 - 1.5;
    // The inner arc runs backwards, so under cairo's default winding rule it cuts a hole in the
    // outer disc. The line cairo adds between the two arcs lies at angle 0, where the first tick
    // covers it.
    if (kind == 0) {
        const double inner = outer * 0.64;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
        cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
        setColor(cr, kWhite);
        // The path is kept after the fill so that the stroke below can outline both edges of the
        // ring.
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            // The ticks stop 1.5 points short of both edges, which leaves room for their round
            // caps of radius 1.2.
            cairo_move_to(cr, cx + std::cos(a) * (inner + 1.5), cy + std::sin(a) * (inner + 1.5));
            cairo_line_to(cr, cx + std::cos(a) * (outer - 1.5), cy + std::sin(a) * (outer - 1.5));
        }
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        return;
    }
    // Dark dashes with a light edge, so they read on the field and on the batter.
    const double r = outer * 0.76, width = outer * 0.28;
    // All the light dashes go down before the dark ones, each 2.4 points wider, so 1.2 points show
    // along both sides of a dash.
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass == 0 ? kWhite : kInk);
        cairo_set_line_width(cr, pass == 0 ? width + 2.4 : width);
        for (int i = 0; i < 6; ++i) {
            // Six dashes sit 60 degrees apart and lose 0.2 radians at each end, leaving gaps of
            // 0.4. No line cap is set on this path, so the context's own applies; round caps would
            // add 0.14 of outer at both sides of a gap only about 0.3 of outer long and nearly
            // close it.
            const double a = i * M_PI / 3 + M_PI / 6;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, a + 0.2, a + M_PI / 3 - 0.2);
            cairo_stroke(cr);
        }
    }
}

// Builds a round shadow of radius w / 2 and squashes it to the height of the canvas, so w must not
// be zero.
void drawBallShadow(cairo_t* cr, double w, double h, int, int) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.08, 0.2, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.08, 0.2, 0);
    cairo_save(cr);
    // The two translations around the scale make h / 2 the fixed line of the squash. With w = 40
    // and h = 10 the scale is 0.25, and the circle of radius 20 becomes 40 wide and 10 high.
    cairo_translate(cr, 0, h / 2);
    cairo_scale(cr, 1, h / w);
    cairo_translate(cr, 0, -h / 2);
    // The source has to be set while the scale is in force, since cairo fixes a pattern to the
    // coordinates current at that moment. Set before the scale, the fade would stay round and be
    // cut off by the ellipse.
    cairo_set_source(cr, g);
    cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

// Three narrow tongues are gathered into one path and filled once. Their bases are 6 points wide
// but only 5 apart, so separate fills would show darker or brighter strips where the half-clear
// paint overlaps.
void drawBallTrail(cairo_t* cr, double w, double h, int frame, int) {
    // A speed streak that sits above a thrown ball.
    const double flick = frame == 1 ? 0 : 3;
    for (int i = 0; i < 3; ++i) {
        const double x = w / 2 + (i - 1) * 5;
        cairo_move_to(cr, x - 3, h - 6);
        // The tips step down from left to right by 4 points: at y = 2, 6 and 10 in frame 1, and at
        // 5, 9 and 13 in the other.
        cairo_curve_to(cr, x - 2, h * 0.5, x - 1, 6 + flick + i * 3, x, 2 + flick + i * 4);
        cairo_curve_to(cr, x + 1, 6 + flick + i * 3, x + 2, h * 0.5, x + 3, h - 6);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 0.9);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Draws a spiky star with a small four-pointed one on top. The gradient reaches zero alpha at w /
// 2, the same radius as the spikes, so the tips dissolve instead of ending in a hard point.
void drawPerfectAura(cairo_t* cr, double w, double h, int frame, int) {
    // Fire around a perfectly hit ball; two frames flicker.
    const double cx = w / 2, cy = h / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.8, 0.2, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.35, 0.1, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.2, 0.1, 0);
    cairo_set_source(cr, g);
    const int spikes = 10;
    for (int i = 0; i < spikes * 2; ++i) {
        // Twenty points alternate between the long and the short radius. Frame 2 turns them by 18
        // degrees, exactly one point, so its spikes stand where frame 1 has its notches.
        const double a = i * M_PI / spikes + (frame == 2 ? M_PI / spikes : 0);
        const double r = (i % 2 == 0) ? w * 0.5 : w * 0.3;
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A quarter of pi is half the angle between the four points, so the core flickers in the same
    // way as the fire.
    starPath(cr, cx, cy, w * 0.3, w * 0.12, 4, frame == 2 ? M_PI / 4 : 0);
    setColor(cr, withAlpha(kWhite, 0.9));
    cairo_fill(cr);
}

// Paints from back to front: a twelve-pointed star in a warm gradient with its edge, a white
// eight-pointed core, then the lines.
void drawHitSpark(cairo_t* cr, double w, double h, int, int) {
    const double cx = w / 2, cy = h / 2;
    starPath(cr, cx, cy, w * 0.48, w * 0.2, 12, 0.1);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w * 0.48);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 0.93, 0.4, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.55, 0.1, 0.9);
    cairo_set_source(cr, g);
    // The star's path is kept for the edge stroke; the pattern can be released first because the
    // context holds its own reference to its source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, withAlpha(hex(0xB3411A), 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    starPath(cr, cx, cy, w * 0.28, w * 0.12, 8, 0.3);
    setColor(cr, kWhite);
    cairo_fill(cr);
    // Impact lines outside the star.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.2;
        // With w = 100 each line runs from 38 to 49 points from the centre, and its round cap of
        // radius 1 ends just at the canvas edge.
        cairo_move_to(cr, cx + std::cos(a) * w * 0.38, cy + std::sin(a) * w * 0.38);
        cairo_line_to(cr, cx + std::cos(a) * w * 0.49, cy + std::sin(a) * w * 0.49);
    }
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawRating(cairo_t* cr, double w, double h, int kind, int) {
    // Shown enlarged over the field, so bold shapes and a thick outline.
    TextStyle s;
    // These are the shared settings; each case below overrides what differs, so a value changed
    // here reaches only the kinds that do not set it again.
    s.outlineWidth = 2.6;
    s.embolden = 1.0;
    s.shadow = true;
    s.slant = 0.12;
    const char* label = "";
    switch (kind) {
        case 0:
            label = "PERFECT!";
            s.font = Font::LatinItalic;
            s.size = 26;
            s.fill = hex(0xFFF27A);
            s.fillBottom = hex(0xFF5A1F);
            s.outline = hex(0x7A1020);
            // The two Latin labels use an italic face, so the shared slant is taken back to 0; the
            // Japanese ones keep the slant and get heavier strokes instead.
            s.slant = 0;
            break;
        case 1:
            label = "NICE!";
            s.font = Font::LatinItalic;
            s.size = 27;
            s.fill = hex(0xE6FF9A);
            s.fillBottom = hex(0x2FBF4A);
            s.outline = hex(0x114A22);
            s.slant = 0;
            break;
        case 2:
            label = "はやい!";
            s.size = 25;
            s.fill = hex(0xB5ECFF);
            s.fillBottom = hex(0x2D8CE6);
            s.outline = hex(0x102A66);
            s.embolden = 1.4;
            break;
        default:
            label = "おそい!";
            s.size = 25;
            s.fill = hex(0xF2D2FF);
            s.fillBottom = hex(0x9A4FE0);
            s.outline = hex(0x3A1466);
            s.embolden = 1.4;
            break;
    }
    // The burst must come before the text, which would otherwise be tinted by it.
    if (kind == 0) {
        // A burst behind the perfect.
        starPath(cr, w / 2, h / 2, h * 0.5, h * 0.3, 14);
        setColor(cr, withAlpha(hex(0xFFE45C), 0.55));
        cairo_fill(cr);
    }
    // Passing w - 10 as the width leaves 5 points on either side of the centred label.
    textFit(cr, label, w / 2, h / 2, s, w - 10);
}

void drawPowerRise(cairo_t* cr, double w, double h, int frame, int) {
    // A column of orange energy rising from the batter's feet: grows, then fades.
    const double t = (frame - 1) / 7.0;
    // The column is at full height from frame 5 on, where t is 0.57 and 2.2 t is above 1. Fading
    // starts after t = 0.6: frame 6 has about 0.74 left and frame 8 keeps 0.1, so the last frame
    // is faint but not empty.
    const double grow = std::min(1.0, t * 2.2), fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4 * 0.9;
    const double top = h - (h - 10) * grow;
    const double cx = w / 2;
    // The gradient starts at the moving top, so the clear end always sits on the tip of the column
    // however high it is.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.3, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.6, 0.1, 0.55 * fade);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.05, 0.75 * fade);
    cairo_set_source(cr, g);
    cairo_move_to(cr, cx - w * 0.42, h);
    cairo_curve_to(cr, cx - w * 0.38, (top + h) / 2, cx - w * 0.22, top + 20, cx, top);
    cairo_curve_to(cr, cx + w * 0.22, top + 20, cx + w * 0.38, (top + h) / 2, cx + w * 0.42, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Rising flames and up-arrows.
    Rng rng(31);
    for (int i = 0; i < 14; ++i) {
        const double x = cx + rng.uniform(-w * 0.36, w * 0.36);
        const double base = rng.uniform(0, h);
        // Flames climb with t and wrap to the bottom. With h = 100, base 30 and frame 5, 30 + 74.3
        // passes 100 and leaves 4.3, so y is 95.7.
        const double y = h - std::fmod(base + t * h * 1.3, h);
        // A flame above the top of the column is left out, so none runs ahead of it while it
        // grows.
        if (y < top) continue;
        const double s = rng.uniform(5, 10);
        cairo_move_to(cr, x, y - s * 1.6);
        cairo_curve_to(cr, x + s * 0.8, y - s * 0.6, x + s * 0.6, y + s * 0.5, x, y + s * 0.6);
        cairo_curve_to(cr, x - s * 0.6, y + s * 0.5, x - s * 0.8, y - s * 0.6, x, y - s * 1.6);
        setColor(cr, withAlpha(i % 2 ? hex(0xFFE066) : hex(0xFF8A2A), 0.85 * fade));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // The remainder keeps y above 10 and at most h - 10, so the tail 10 points below it never
        // leaves the canvas. This needs h above 20, as the divisor is h - 20.
        const double x = cx + (i - 1) * w * 0.25, y = h - std::fmod(i * 60 + t * h * 1.1, h - 20) - 10;
        if (y < top + 10) continue;
        cairo_move_to(cr, x, y - 12);
        cairo_line_to(cr, x + 9, y);
        cairo_line_to(cr, x + 4, y);
        cairo_line_to(cr, x + 4, y + 10);
        cairo_line_to(cr, x - 4, y + 10);
        cairo_line_to(cr, x - 4, y);
        cairo_line_to(cr, x - 9, y);
        cairo_close_path(cr);
        fillOutline(cr, withAlpha(hex(0xFFF3B0), fade), withAlpha(hex(0xC2410C), fade), 1.4);
    }
    // Ground ring.
    ellipsePath(cr, cx, h - 6, w * 0.45 * (0.6 + 0.4 * grow), 6);
    // The ring widens along with the column, from 0.27 w to 0.45 w on either side, and fades with
    // it.
    setColor(cr, withAlpha(hex(0xFFB020), 0.8 * fade));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void drawSlowFall(cairo_t* cr, double w, double h, int frame, int) {
    // Blue frost and snow falling over the pitcher: it slows down.
    const double t = (frame - 1) / 7.0;
    // The counterpart of the fade in drawPowerRise, starting slightly later: full strength up to
    // frame 5, about 0.83 in frame 6 and 0.1 in frame 8.
    const double fade = t < 0.65 ? 1.0 : 1.0 - (t - 0.65) / 0.35 * 0.9;
    const double cx = w / 2;
    // The cold starts 0.3 of the way down and reaches the bottom at t = 0.5, so frame 4 stands at
    // 0.9 h and frame 5 at the full height.
    const double reach = h * std::min(1.0, 0.3 + t * 1.4);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, reach);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.5, 0.8, 1, 0.65 * fade);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.8, 1, 0);
    cairo_set_source(cr, g);
    cairo_move_to(cr, cx - w * 0.2, 0);
    cairo_line_to(cr, cx + w * 0.2, 0);
    cairo_line_to(cr, cx + w * 0.46, reach);
    cairo_line_to(cr, cx - w * 0.46, reach);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Rng rng(57);
    for (int i = 0; i < 16; ++i) {
        const double x = cx + rng.uniform(-w * 0.42, w * 0.42);
        // Here t is added to y, so flakes fall, and one that passes the bottom comes in again at
        // the top.
        const double y = std::fmod(rng.uniform(0, h) + t * h * 0.9, h);
        // Flakes more than 10 points below the edge of the cone are dropped, so snow does not fall
        // where the frost has yet to come.
        if (y > reach + 10) continue;
        const double s = rng.uniform(3, 6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Adding i gives each flake another starting angle; over the eight frames every one turns
        // by 3 radians.
        cairo_rotate(cr, t * 3 + i);
        for (int k = 0; k < 3; ++k) {
            // Three strokes through the centre, 60 degrees apart, make six arms. Cairo transforms
            // points as they are added, so turning the context between lines leaves the earlier
            // ones in place and one stroke draws all three.
            cairo_move_to(cr, -s, 0);
            cairo_line_to(cr, s, 0);
            cairo_rotate(cr, M_PI / 3);
        }
        setColor(cr, withAlpha(kWhite, 0.95 * fade));
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    for (int i = 0; i < 2; ++i) {
        const double x = cx + (i ? 1 : -1) * w * 0.2,
                     y = std::min(reach - 12, 16 + std::fmod(i * 40 + t * h, h - 40));
        // The tip is 12 below y, and y is held to reach - 12, so an arrow never pokes out of the
        // cone. With h = 100 in frame 1 the reach is 30: the first arrow stays at 16, the second
        // is pulled up from 56 to 18. The divisor h - 40 needs h above 40.
        cairo_move_to(cr, x, y + 12);
        cairo_line_to(cr, x + 8, y);
        cairo_line_to(cr, x + 3.5, y);
        cairo_line_to(cr, x + 3.5, y - 10);
        cairo_line_to(cr, x - 3.5, y - 10);
        cairo_line_to(cr, x - 3.5, y);
        cairo_line_to(cr, x - 8, y);
        cairo_close_path(cr);
        fillOutline(cr, withAlpha(hex(0xDDF3FF), fade), withAlpha(hex(0x1E5AA8), fade), 1.3);
    }
}

void paintPowerSymbol(cairo_t* cr, double cx, double cy, double s) {
    // A bat in front of a three-tongued flame: the power item.
    auto flame = [&](double k) {
        // The lambda only adds the outline to the path; its callers fill it. The factor k scales
        // the shape around this point, so the same curves serve the outer flame and its core.
        const double x = cx, y = cy + s * 0.02;
        cairo_move_to(cr, x, y + s * 0.45 * k);
        cairo_curve_to(cr, x - s * 0.3 * k, y + s * 0.45 * k, x - s * 0.44 * k, y + s * 0.2 * k,
                       x - s * 0.38 * k, y - s * 0.05 * k);
        cairo_curve_to(cr, x - s * 0.34 * k, y - s * 0.18 * k, x - s * 0.3 * k, y - s * 0.26 * k,
                       x - s * 0.3 * k, y - s * 0.34 * k);
        cairo_curve_to(cr, x - s * 0.2 * k, y - s * 0.22 * k, x - s * 0.16 * k, y - s * 0.16 * k,
                       x - s * 0.12 * k, y - s * 0.12 * k);
        cairo_curve_to(cr, x - s * 0.14 * k, y - s * 0.3 * k, x - s * 0.06 * k, y - s * 0.46 * k,
                       x + s * 0.02 * k, y - s * 0.56 * k);
        cairo_curve_to(cr, x + s * 0.04 * k, y - s * 0.38 * k, x + s * 0.12 * k, y - s * 0.26 * k,
                       x + s * 0.16 * k, y - s * 0.16 * k);
        cairo_curve_to(cr, x + s * 0.22 * k, y - s * 0.24 * k, x + s * 0.28 * k, y - s * 0.3 * k,
                       x + s * 0.32 * k, y - s * 0.36 * k);
        cairo_curve_to(cr, x + s * 0.46 * k, y - s * 0.12 * k, x + s * 0.44 * k, y + s * 0.24 * k,
                       x + s * 0.3 * k, y + s * 0.38 * k);
        cairo_curve_to(cr, x + s * 0.2 * k, y + s * 0.45 * k, x + s * 0.1 * k, y + s * 0.45 * k, x,
                       y + s * 0.45 * k);
        cairo_close_path(cr);
    };
    flame(1.0);
    fillVGradOutline(cr, cy - s * 0.55, cy + s * 0.45, hex(0xFFD23F), hex(0xF0441C), kInk, s * 0.05);
    cairo_save(cr);
    // The core is 0.6 of the size and moved down by 0.1 s so that it sits low in the flame. Its
    // path survives the restore, because cairo does not save the path with the rest of the state.
    cairo_translate(cr, 0, s * 0.1);
    flame(0.6);
    cairo_restore(cr);
    setColor(cr, hex(0xFFF3A0));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.12);
    cairo_rotate(cr, -0.7);
    // The bat lies along the x axis with its grip at the left, and the rotation by -0.7 radians
    // lifts the thick end to the upper right. Its gradient runs across the thickness in the same
    // turned coordinates.
    cairo_move_to(cr, -s * 0.42, -s * 0.045);
    cairo_line_to(cr, 0, -s * 0.06);
    cairo_curve_to(cr, s * 0.2, -s * 0.11, s * 0.38, -s * 0.11, s * 0.44, -s * 0.09);
    cairo_curve_to(cr, s * 0.48, -s * 0.05, s * 0.48, s * 0.05, s * 0.44, s * 0.09);
    cairo_curve_to(cr, s * 0.38, s * 0.11, s * 0.2, s * 0.11, 0, s * 0.06);
    cairo_line_to(cr, -s * 0.42, s * 0.045);
    cairo_close_path(cr);
    fillVGradOutline(cr, -s * 0.11, s * 0.11, hex(0xF3D3A0), hex(0xB7834A), kInk, s * 0.045);
    cairo_restore(cr);
}

void paintSlowSymbol(cairo_t* cr, double cx, double cy, double s) {
    // A snail under a clock: the slow ball.
    disc(cr, cx + s * 0.08, cy - s * 0.02, s * 0.3, hex(0x7EC8FF), kInk, s * 0.05);
    cairo_new_path(cr);
    // The spiral winds inwards for two turns in straight steps of 0.2 radians. Its radius falls
    // from 0.27 s to about 0.035 s; dividing by 4.6 pi rather than 4 pi stops it short of the
    // centre.
    for (double a = 0; a < 4 * M_PI; a += 0.2) {
        const double r = s * 0.27 * (1 - a / (4.6 * M_PI));
        const double x = cx + s * 0.08 + std::cos(a) * r, y = cy - s * 0.02 + std::sin(a) * r;
        if (a == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColor(cr, hex(0x1E5AA8));
    cairo_set_line_width(cr, s * 0.045);
    cairo_stroke(cr);
    // The body comes after the disc and the spiral, so it covers the lower part of both and they
    // seem to rest behind it.
    roundRect(cr, cx - s * 0.45, cy + s * 0.18, s * 0.8, s * 0.16, s * 0.08);
    fillOutline(cr, hex(0xBDF0C4), kInk, s * 0.045);
    limb(cr, cx - s * 0.36, cy + s * 0.2, cx - s * 0.42, cy - s * 0.05, s * 0.05, kInk, kInk, 0);
    disc(cr, cx - s * 0.42, cy - s * 0.08, s * 0.05, kInk, kInk, 0);
}

void drawItemIcon(cairo_t* cr, double w, double h, int item, int frame) {
    // Small badge over a figure while an item is in force; it pulses.
    const double pulse = 1.0 + 0.07 * std::sin((frame - 1) * 2 * M_PI / 5);
    // One pulse takes five frames. With w = 40 the radius is 17.5 at rest, about 18.7 in frame 2
    // and 16.3 in frame 5, so the largest badge still fits with its outline.
    const double cx = w / 2, cy = h / 2, r = (w / 2 - 2.5) * pulse;
    const Col base = item == 1 ? hex(0xFF7A1A) : hex(0x2F8CE6);
    disc(cr, cx, cy, r, base, kInk, 1.6);
    cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * M_PI);
    setColor(cr, withAlpha(kWhite, 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // An arrow up for power, down for slow.
    const double dir = item == 1 ? -1 : 1;
    const double s = r * 0.62;
    // The points describe an arrow pointing down, and dir = -1 mirrors it upwards. Since s follows
    // r, the arrow pulses with the badge.
    cairo_move_to(cr, cx, cy + dir * s);
    cairo_line_to(cr, cx + s * 0.8, cy + dir * s * 0.05);
    cairo_line_to(cr, cx + s * 0.32, cy + dir * s * 0.05);
    cairo_line_to(cr, cx + s * 0.32, cy - dir * s * 0.85);
    cairo_line_to(cr, cx - s * 0.32, cy - dir * s * 0.85);
    cairo_line_to(cr, cx - s * 0.32, cy + dir * s * 0.05);
    cairo_line_to(cr, cx - s * 0.8, cy + dir * s * 0.05);
    cairo_close_path(cr);
    fillOutline(cr, kWhite, kInk, 1.2);
    // Sparkle that travels round the badge.
    const double a = (frame - 1) * 2 * M_PI / 5 - M_PI / 2;
    // The sparkle starts at the top and moves 72 degrees clockwise per frame, which closes the
    // circle in the same five frames as the pulse.
    starPath(cr, cx + std::cos(a) * r * 0.85, cy + std::sin(a) * r * 0.85, 4, 1.5, 4);
    setColor(cr, hex(0xFFF6B0));
    cairo_fill(cr);
}

// Paints a single still picture, the same on every call, so the turning has to come from whoever
// shows it.
void drawSpinner(cairo_t* cr, double w, double h, int, int) {
    // A spinning ball with a trailing arc; its seams show the rotation.
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 10; ++i) {
        // Ten short arcs are stroked one by one because each has its own alpha, rising from 0.15
        // to about 0.92 to make a tail. The stroke's outer edge stays 1.25 points inside the
        // canvas.
        cairo_arc(cr, cx, cy, r - 1, -M_PI / 2 + i * 0.14, -M_PI / 2 + i * 0.14 + 0.12);
        setColor(cr, withAlpha(hex(0xFFB020), 0.15 + i * 0.085));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    paintBaseball(cr, cx, cy, r * 0.62, 0.6);
}

// Two layers: a wheel of rays that fades out at the canvas edge, and over it a softer round glow
// reaching 0.34 w.
void drawChanceGlow(cairo_t* cr, double w, double h, int, int) {
    // The burst behind the prize in an opened box.
    const double cx = w / 2, cy = h / 2;
    for (int i = 0; i < 16; ++i) {
        // A ray starts every 22.5 degrees, about 0.39 radians, and is 0.2 wide, so rays and gaps
        // are nearly equal. The arc joins itself to the centre point set before it.
        const double a = i * M_PI / 8;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, w * 0.5, a, a + 0.2);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 4, cx, cy, w * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* c = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w * 0.34);
    cairo_pattern_add_color_stop_rgba(c, 0, 1, 1, 0.9, 0.95);
    cairo_pattern_add_color_stop_rgba(c, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(cr, c);
    cairo_arc(cr, cx, cy, w * 0.34, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(c);
}

void drawChanceBox(cairo_t* cr, double w, double h, int box, int frame) {
    // Gift boxes: 1 red, 2 blue, 3 green. Frame 1 is closed; 2-3 shake, 4-6
    // the lid flies off, 7-9 the box falls away so the prize underneath shows.
    static const uint32_t bodies[] = {0xE0393E, 0x2D6FD6, 0x2FA65A};
    static const uint32_t ribbons[] = {0xFFD54A, 0xFFD54A, 0xFFD54A};
    // The boxes are numbered from 1 and the tables from 0; a value outside 1 to 3 would read past
    // them.
    const Col body = hex(bodies[box - 1]), ribbon = hex(ribbons[box - 1]);
    const double cx = w / 2;
    const double bw = 54, bh = 38, lidH = 13;
    const double baseY = h - 12;  // bottom of the box
    // The lid pops up and tumbles off to the side, staying inside the frame.
    double shake = 0, lidLift = 0, lidSide = 0, lidTurn = 0, lidAlpha = 1, boxAlpha = 1, boxDrop = 0;
    // Frame 1 takes the default branch and keeps the resting values above. In frame 9 both alphas
    // are 0, so box and lid are skipped and only sparkles are left.
    switch (frame) {
        case 2:
            shake = -0.08;
            break;
        case 3:
            shake = 0.08;
            break;
        case 4:
            lidLift = 6;
            lidTurn = -0.1;
            break;
        case 5:
            lidLift = 10;
            lidSide = 8;
            lidTurn = 0.35;
            lidAlpha = 0.95;
            break;
        case 6:
            lidLift = 8;
            lidSide = 16;
            lidTurn = 0.8;
            lidAlpha = 0.7;
            boxAlpha = 0.85;
            break;
        case 7:
            lidLift = 2;
            lidSide = 22;
            lidTurn = 1.2;
            lidAlpha = 0.35;
            boxAlpha = 0.55;
            boxDrop = 4;
            break;
        case 8:
            lidAlpha = 0;
            boxAlpha = 0.25;
            boxDrop = 8;
            break;
        case 9:
            lidAlpha = 0;
            boxAlpha = 0;
            break;
        default:
            break;
    }
    cairo_save(cr);
    // The origin moves to the middle of the box's bottom edge, so the shake rocks the box on its
    // base and everything above it has a negative y.
    cairo_translate(cr, cx, baseY);
    cairo_rotate(cr, shake);
    if (boxAlpha > 0) {
        // The parts are composed at full strength in a group and faded together. With an alpha on
        // each part instead, the body would show through the ribbon and the outlines.
        cairo_push_group(cr);
        roundRect(cr, -bw / 2, -bh + boxDrop, bw, bh, 5);
        fillVGradOutline(cr, -bh, 0, lighter(body, 0.15), darker(body, 0.2), kInk, 2);
        cairo_rectangle(cr, -5, -bh + boxDrop, 10, bh);
        fillOutline(cr, ribbon, kInk, 1.4);
        roundRect(cr, -bw / 2 + 4, -bh + 4 + boxDrop, 8, bh - 10, 3);
        setColor(cr, withAlpha(kWhite, 0.25));
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, boxAlpha);
    }
    if (lidAlpha > 0) {
        cairo_push_group(cr);
        // The lid's origin is its own bottom centre, resting on the box when the lift is 0.
        // Popping the group also undoes this shift and turn, so they need no restore of their own.
        cairo_translate(cr, lidSide, -bh - lidLift);
        cairo_rotate(cr, lidTurn);
        // Bow on top.
        for (int side = -1; side <= 1; side += 2) {
            // The loops go first so that the lid covers their lower ends; the knot drawn last
            // hides where they meet.
            cairo_move_to(cr, 0, -lidH + 2);
            cairo_curve_to(cr, side * 18, -lidH - 17, side * 24, -lidH + 2, 0, -lidH + 2);
            fillOutline(cr, ribbon, kInk, 1.6);
        }
        roundRect(cr, -bw / 2 - 4, -lidH, bw + 8, lidH, 4);
        fillVGradOutline(cr, -lidH, 0, lighter(body, 0.3), body, kInk, 2);
        cairo_rectangle(cr, -5, -lidH, 10, lidH);
        fillOutline(cr, ribbon, kInk, 1.4);
        disc(cr, 0, -lidH + 1, 4, lighter(ribbon, 0.2), kInk, 1.4);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, lidAlpha);
    }
    cairo_restore(cr);
    // Question mark on a closed box, sparkles when it opens.
    if (frame <= 3) {
        TextStyle q;
        q.font = Font::Latin;
        q.size = 20;
        q.fill = kWhite;
        q.outlineWidth = 2.2;
        q.embolden = 0.4;
        cairo_save(cr);
        // The restore above dropped the box's transform, so it is set up again to make the mark
        // rock along with the box.
        cairo_translate(cr, cx, baseY);
        cairo_rotate(cr, shake);
        text(cr, "?", -17, -bh / 2 - 1, q);
        cairo_restore(cr);
    }
    if (frame >= 4) {
        // The seed differs for every box and frame: box 1 uses 14 to 19, box 2 uses 24 to 29 and
        // box 3 uses 34 to 39, so each picture has its own scatter.
        Rng rng(box * 10 + frame);
        for (int i = 0; i < 6; ++i) {
            // The ring of sparkles widens with the frame, from 40-50 points in frame 4 to 65-75 in
            // frame 9; below it is flattened to 0.8 in height.
            const double a = rng.uniform(0, 2 * M_PI), r = 20 + frame * 5 + rng.uniform(0, 10);
            starPath(cr, cx + std::cos(a) * r, h / 2 + std::sin(a) * r * 0.8, 5, 1.8, 4);
            setColor(cr, withAlpha(hex(0xFFF3A0), frame == 9 ? 0.5 : 0.95));
            cairo_fill(cr);
        }
    }
}

void paintDiamond(cairo_t* cr, double cx, double cy, double s) {
    const double w = s, h = s * 0.86;
    cairo_move_to(cr, cx - w * 0.5, cy - h * 0.18);
    cairo_line_to(cr, cx - w * 0.28, cy - h * 0.5);
    cairo_line_to(cr, cx + w * 0.28, cy - h * 0.5);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.18);
    cairo_line_to(cr, cx, cy + h * 0.5);
    cairo_close_path(cr);
    fillVGradOutline(cr, cy - h * 0.5, cy + h * 0.5, hex(0xB8F3FF), hex(0x1E88E5), kInk, s * 0.06);
    // The inner edges form one path: the line across the widest part, two lines down to the tip
    // and two short ones up to the top corners.
    cairo_move_to(cr, cx - w * 0.5, cy - h * 0.18);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.18);
    cairo_move_to(cr, cx - w * 0.2, cy - h * 0.18);
    cairo_line_to(cr, cx, cy + h * 0.5);
    cairo_line_to(cr, cx + w * 0.2, cy - h * 0.18);
    cairo_move_to(cr, cx - w * 0.28, cy - h * 0.5);
    cairo_line_to(cr, cx - w * 0.2, cy - h * 0.18);
    cairo_move_to(cr, cx + w * 0.28, cy - h * 0.5);
    cairo_line_to(cr, cx + w * 0.2, cy - h * 0.18);
    setColor(cr, withAlpha(hex(0x0D4F9E), 0.6));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - w * 0.3, cy - h * 0.3);
    cairo_line_to(cr, cx - w * 0.12, cy - h * 0.42);
    setColor(cr, withAlpha(kWhite, 0.9));
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void drawLogoShine(cairo_t* cr, double w, double h, int frame, int) {
    // A diagonal glint sweeping left to right across the logo, with sparkles.
    // Frames 1-6 sweep the band across; frame 7 leaves a last twinkle.
    const double t = (frame - 1) / 5.0;
    // The band moves from x = -40 in frame 1 to w - 20 in frame 6. Frame 7 puts it at twice the
    // width, off the canvas, so the shared code below adds nothing but the sparkles.
    const double x = frame == 7 ? w * 2 : -40 + t * (w + 20);
    const double alpha = frame == 7 ? 0.6 : 0.85;
    cairo_save(cr);
    cairo_move_to(cr, x - 30, h);
    cairo_line_to(cr, x + 10, h);
    cairo_line_to(cr, x + 60, 0);
    cairo_line_to(cr, x + 20, 0);
    cairo_close_path(cr);
    // The gradient is brightest at x + 15, which is the middle of the leaning band at half height,
    // and clear at both ends.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 20, 0, x + 50, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.9, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    Rng rng(frame * 7);
    for (int i = 0; i < 5; ++i) {
        // While the band sweeps, sparkles stay near it and at least 10 points from the sides: with
        // w = 300, frame 3 has x = 88 and picks from 48 to 158. Frame 7 scatters them over the
        // whole width and makes them 1.3 times as large.
        const double sx = frame == 7 ? rng.uniform(20, w - 20)
                                     : rng.uniform(std::max(10.0, x - 40), std::min(w - 10, x + 70));
        const double sy = rng.uniform(10, h - 10);
        const double s = rng.uniform(5, 10) * (frame == 7 ? 1.3 : 1.0);
        starPath(cr, sx, sy, s, s * 0.25, 4);
        setColor(cr, withAlpha(hex(0xFFFBE0), alpha));
        cairo_fill(cr);
    }
}

}  // namespace art
