// Screens and controls: buttons with their Japanese labels, panels, the HUD,
// the select screens, popups, tutorials, help, logo and the clear screen.
// Every control shares one look: a thick ink outline, a darker lip under a
// gradient body and a gloss on the upper half.

#include <algorithm>
#include <cmath>

#include "Draw.h"

namespace art {

// Maps a league number from 1 to 6 to its theme colour. Numbers outside that range are clamped,
// not rejected: 0 gives the first colour and 9 the sixth. The league plate, stage tile, detail
// panel and clear picture take their tint from here, so a change recolours them together.
Col stageColor(int stage) {
    static const uint32_t colors[] = {0x3CB371, 0x2D7FE0, 0xE0393E, 0xF29A1B, 0x7A4FE0, 0xD9A514};
    return hex(colors[std::clamp(stage, 1, 6) - 1]);
}

// Uses the same clamp and order as stageColor, so that name and colour of a stage agree. The
// result points at a string literal: callers never free it, and it stays valid. A seventh league
// would need a new entry here, in stageColor and in the twoLines table of drawStageButton, and a
// higher upper limit in all three clamps.
const char* stageName(int stage) {
    static const char* names[] = {"練習試合", "地区予選", "甲子園", "世界大会", "宇宙リーグ", "神リーグ"};
    return names[std::clamp(stage, 1, 6) - 1];
}

namespace {

// Shared tints. kOrange, for example, colours the arrow button, the movie button, the header of
// the movie dialog and the number discs of the help page. The table in drawButton spells its
// colours out as literals, so changing a constant here leaves those buttons as they are.
const Col kGreen = hex(0x3CC45A), kOrange = hex(0xFF9A1F), kBlue = hex(0x3C8CF0), kGrey = hex(0x8E98AC),
          kPurple = hex(0x9B5DE5), kRed = hex(0xF0503C), kSky = hex(0x2FA8F0), kCream = hex(0xFFF8E8),
          kGold = hex(0xF5C33B);

// A raised pill or rounded box; the label is drawn by the caller.
void raised(cairo_t* cr, double x, double y, double w, double h, double r, Col base) {
    // The lip is the strip of the dark shape that stays visible below the body: 8% of the height,
    // but at least 2 points. A height of 41 gives 3.28, and heights under 25 give 2. Callers that
    // centre something on the body repeat this formula with the height they passed in, so a change
    // here must be made in them too, or their labels drift off centre.
    const double lip = std::max(2.0, h * 0.08);
    roundRect(cr, x, y + lip, w, h - lip, r);
    fillOutline(cr, darker(base, 0.35), kInk, 1.8);
    // The body has the same size as the dark shape but starts one lip higher, so both together
    // fill exactly y to y + h. It must come second, as it covers all of the dark shape but the
    // lip.
    roundRect(cr, x, y, w, h - lip, r);
    fillVGradOutline(cr, y, y + h - lip, lighter(base, 0.25), darker(base, 0.08), kInk, 1.8);
    // The gloss covers the top 42% of the body, 3 points in from the sides. The radius shrinks by
    // the same 3 points to follow the corner, and is held at 1 or more for boxes with small radii.
    roundRect(cr, x + 3, y + 2.5, w - 6, (h - lip) * 0.42, std::max(1.0, r - 3));
    setColor(cr, withAlpha(kWhite, 0.3));
    cairo_fill(cr);
}

// White letters with an outline derived from the colour they sit on, so that they stay readable on
// light tints. The font is left at the TextStyle default; callers that write Latin text set it
// themselves, and many also override the outline width afterwards.
TextStyle labelStyle(Col base, double size) {
    TextStyle s;
    s.size = size;
    s.fill = kWhite;
    s.outline = darker(base, 0.55);
    s.outlineWidth = 2.2;
    s.embolden = 0.7;
    return s;
}

// The triangle reaches from 0.4 s left of cx to 0.5 s right of it, so its box is not centred on
// cx. Some callers add a small offset of their own to balance it inside a frame.
void playTriangle(cairo_t* cr, double cx, double cy, double s, Col fill) {
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.5, cy);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.5);
    cairo_close_path(cr);
    fillOutline(cr, fill, kInk, 1.4);
}

void birdIcon(cairo_t* cr, double cx, double cy, double s, Col fill) {
    // A small songbird: the share button's mark.
    ellipsePath(cr, cx, cy + s * 0.05, s * 0.42, s * 0.3);
    // The parts are painted from back to front: body, head, beak, wing, eye, tail. A later part
    // hides the outline of the earlier one where they overlap, which makes them read as one bird.
    // All offsets are fractions of s, but the outline widths are fixed and look heavier on a small
    // icon.
    fillOutline(cr, fill, kInk, 1.2);
    disc(cr, cx + s * 0.3, cy - s * 0.2, s * 0.2, fill, kInk, 1.2);
    // The beak's path is left open on the side that touches the head. A fill closes it by itself,
    // while a stroke draws no line along that side.
    cairo_move_to(cr, cx + s * 0.48, cy - s * 0.24);
    cairo_line_to(cr, cx + s * 0.68, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.48, cy - s * 0.12);
    fillOutline(cr, hex(0xFFB020), kInk, 1);
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.05);
    cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.45, cx - s * 0.6, cy - s * 0.35, cx - s * 0.62, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.05, cx - s * 0.3, cy + s * 0.1, cx - s * 0.1, cy - s * 0.05);
    fillOutline(cr, lighter(fill, 0.3), kInk, 1);
    disc(cr, cx + s * 0.34, cy - s * 0.24, s * 0.04, kInk, kInk, 0);
    cairo_move_to(cr, cx - s * 0.4, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.65, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.26);
    fillOutline(cr, fill, kInk, 1);
}

// A framed panel with an optional coloured header band.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Col body, Col header,
           double headerH) {
    // The shadow goes first so that the panel hides its inner part. A headerH of 0 skips the band
    // altogether, and the header colour is then ignored.
    softShadow(cr, x, y, w, h, r, 0.4);
    roundRect(cr, x, y, w, h, r);
    fillVGradOutline(cr, y, y + h, lighter(body, 0.3), body, kInk, 2.2);
    if (headerH > 0) {
        // The band is a plain rectangle, and the clip to the panel's outline gives it the rounded
        // upper corners. A clip can just be narrowed, never widened, so the save and restore
        // around it are what free the context again for whatever the caller draws next.
        cairo_save(cr);
        roundRect(cr, x, y, w, h, r);
        cairo_clip(cr);
        cairo_rectangle(cr, x, y, w, headerH);
        fillVGradPreserve(cr, y, y + headerH, lighter(header, 0.2), darker(header, 0.1));
        // Drops the band's rectangle before the dividing line is built. Otherwise the stroke below
        // would also run round any part of it still in the path.
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + headerH);
        cairo_line_to(cr, x + w, y + headerH);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, x, y, w, headerH * 0.45);
        setColor(cr, withAlpha(kWhite, 0.18));
        cairo_fill(cr);
        cairo_restore(cr);
        // The band has painted over the inner half of the panel's outline, since a stroke lies
        // half inside its path. The outline is therefore drawn a second time, after the clip is
        // gone, so that its outer half shows as well.
        roundRect(cr, x, y, w, h, r);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // The light inner rim comes last, so it runs across the header band as well as the body. Its
    // radius is held at 1 or more, because r - 3 could reach zero or less on a panel with small
    // corners.
    roundRect(cr, x + 3.5, y + 3.5, w - 7, h - 7, std::max(1.0, r - 3));
    setColor(cr, withAlpha(kWhite, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Dark text for light panels. It needs no outline, so the width is set to 0 and a slight
// emboldening gives it weight instead. Callers change the fill, the line gap or the weight on the
// returned copy.
TextStyle inkText(double size) {
    TextStyle s;
    s.size = size;
    s.fill = kInk;
    s.outlineWidth = 0;
    s.embolden = 0.35;
    return s;
}

}  // namespace

// Picks a row of the table by kind, draws the raised body in its colour, then sets the icon and
// label as one group in the middle. Sizes follow from h, while the label is held to the width that
// w leaves free. The last parameter is unused; it is there to match the Routine signature.
void drawButton(cairo_t* cr, double w, double h, int kind, int) {
    struct Look {
        int kind;
        const char* label;
        uint32_t color;
        int icon;  // 0 none, 1 play, 2 bird, 3 back arrow, 4 flag, 5 film, 6 house
    };
    static const Look looks[] = {
        {1, "もどる", 0x8E98AC, 3},
        {2, "もどる", 0x8E98AC, 3},
        {3, "プレイ", 0x3CC45A, 1},
        {4, "セーブ", 0xFF9A1F, 4},
        {5, "はい", 0x3CC45A, 0},
        {6, "いいえ", 0x8E98AC, 0},
        {10, "とじる", 0x3C8CF0, 0},
        {11, "見る", 0xFF9A1F, 5},
        {12, "やめる", 0x8E98AC, 0},
        {20, "スタート", 0xFF6A2A, 1},
        {21, "おすすめアプリ", 0x9B5DE5, 0},
        {30, "タイトル", 0x3C8CF0, 6},
        {31, "次のステージ", 0x3CC45A, 0},
        {32, "ツイート", 0x2FA8F0, 2},
        {33, "ステージ選択", 0xFF9A1F, 0},
        {40, "つづける", 0x3CC45A, 1},
        {41, "タイトルへ", 0x3C8CF0, 6},
        {42, "おすすめアプリ", 0x9B5DE5, 0},
        {50, "OK", 0x3C8CF0, 0},
    };
    // A kind that is not in the table falls back to the first row, the grey back button, so the
    // pointer is never null. The loop does not stop at a match, so if two rows had the same kind
    // the later one would win.
    const Look* look = &looks[0];
    for (const Look& s : looks)
        if (s.kind == kind) look = &s;
    const Col base = hex(look->color);
    const double r = std::min(h * 0.45, 18.0);
    raised(cr, 1.5, 1.5, w - 3, h - 3, r, base);
    // Repeats the lip of raised, which was given h - 3. For h = 44 the lip is 3.28 and cy is 1.5 +
    // 37.72 / 2 = 20.36, a little above the middle of the button, because the lip takes its strip
    // at the bottom.
    const double lip = std::max(2.0, (h - 3) * 0.08);
    const double cy = 1.5 + (h - 3 - lip) / 2;
    // A lone label keeps clear of the pill's round ends, or its outline meets the rim.
    double textX = w / 2, maxW = w - 16 - r * 0.5;
    const double iconS = (h - lip) * 0.46;
    TextStyle ls = labelStyle(base, (h - lip) * 0.44);
    // The outline is what the white letters are read against: it grows with them.
    ls.outlineWidth = std::max(ls.outlineWidth, ls.size * 0.1);
    if (look->icon) {
        // Icon and label centred together as one group.
        const double gap = 5, iconW = iconS * 1.2;
        // The label may use what is left after the icon, the gap and 7 points on either side. With
        // w = 160, an icon of 22.5 and a gap of 5 that is 118.5.
        maxW = w - 14 - iconW - gap;
        // The width is capped before centring, because a label that is too long will be fitted to
        // maxW when drawn. Example: w = 160 and a label 80 wide make a group of 107.5, so left is
        // 26.25, the icon's centre is at 37.5 and the label's at 93.75, which leaves 26.25 free on
        // the right as well. A label that fills maxW puts left at exactly 7.
        const double textW = std::min(measure(cr, look->label, ls).width, maxW);
        const double left = std::max(7.0, (w - (iconW + gap + textW)) / 2);
        const double ix = left + iconW / 2;
        textX = left + iconW + gap + textW / 2;
        switch (look->icon) {
            case 1:
                playTriangle(cr, ix, cy, iconS, kWhite);
                break;
            case 2:
                birdIcon(cr, ix, cy, iconS * 1.1, kWhite);
                break;
            case 3:
                cairo_move_to(cr, ix - iconS * 0.45, cy);
                cairo_line_to(cr, ix + iconS * 0.1, cy - iconS * 0.45);
                cairo_line_to(cr, ix + iconS * 0.1, cy - iconS * 0.18);
                cairo_line_to(cr, ix + iconS * 0.45, cy - iconS * 0.18);
                cairo_line_to(cr, ix + iconS * 0.45, cy + iconS * 0.18);
                cairo_line_to(cr, ix + iconS * 0.1, cy + iconS * 0.18);
                cairo_line_to(cr, ix + iconS * 0.1, cy + iconS * 0.45);
                cairo_close_path(cr);
                fillOutline(cr, kWhite, kInk, 1.4);
                break;
            case 4:
                limb(cr, ix - iconS * 0.3, cy + iconS * 0.5, ix - iconS * 0.3, cy - iconS * 0.5, 1.6, kWhite,
                     kInk, 1);
                cairo_move_to(cr, ix - iconS * 0.25, cy - iconS * 0.5);
                cairo_line_to(cr, ix + iconS * 0.5, cy - iconS * 0.28);
                cairo_line_to(cr, ix - iconS * 0.25, cy - iconS * 0.02);
                cairo_close_path(cr);
                fillOutline(cr, kWhite, kInk, 1.2);
                break;
            case 5:
                roundRect(cr, ix - iconS * 0.5, cy - iconS * 0.4, iconS, iconS * 0.8, 2);
                fillOutline(cr, kWhite, kInk, 1.3);
                // The triangle on the film frame is filled with the button's own colour, so it
                // looks like a hole cut through the white plate.
                playTriangle(cr, ix + iconS * 0.02, cy, iconS * 0.45, base);
                break;
            case 6:
                cairo_move_to(cr, ix - iconS * 0.5, cy - iconS * 0.02);
                cairo_line_to(cr, ix, cy - iconS * 0.5);
                cairo_line_to(cr, ix + iconS * 0.5, cy - iconS * 0.02);
                cairo_line_to(cr, ix + iconS * 0.35, cy - iconS * 0.02);
                cairo_line_to(cr, ix + iconS * 0.35, cy + iconS * 0.45);
                cairo_line_to(cr, ix - iconS * 0.35, cy + iconS * 0.45);
                cairo_line_to(cr, ix - iconS * 0.35, cy - iconS * 0.02);
                cairo_close_path(cr);
                fillOutline(cr, kWhite, kInk, 1.3);
                break;
            default:
                break;
        }
    }
    textFit(cr, look->label, textX, cy, ls, maxW);
}

void drawRoundIcon(cairo_t* cr, double w, double h, int kind, int) {
    // The kinds with their own picture are 1 bird, 2 speaker with waves, 3 speaker crossed out, 4
    // question mark and 6 stopwatch. Kind 5 is the gold crown, and an unlisted number gets the
    // same crown on blue through the default case.
    const Col base = kind == 1 ? kSky : kind == 3 ? kGrey : kind == 5 ? kGold : kind == 6 ? kSky : kBlue;
    // The radius comes from the width alone, and the height just places the centre. A surface
    // lower than it is wide would cut the disc off.
    const double cx = w / 2, r = w / 2 - 2;
    const double lip = 2.5;
    disc(cr, cx, h / 2 + lip / 2, r - lip / 2, darker(base, 0.35), kInk, 1.8);
    // Starts a fresh subpath so that the arc is not joined by a straight line to a point left over
    // from earlier drawing.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, h / 2 - lip / 2, r - lip / 2, 0, 2 * M_PI);
    fillVGradOutline(cr, 0, h, lighter(base, 0.3), darker(base, 0.05), kInk, 1.8);
    ellipsePath(cr, cx, h * 0.3, r * 0.6, r * 0.3);
    setColor(cr, withAlpha(kWhite, 0.3));
    cairo_fill(cr);
    // The symbol is centred on the upper disc, which sits half a lip above the middle, and not on
    // the whole button.
    const double cy = h / 2 - lip / 2, s = r * 1.1;
    switch (kind) {
        case 1:
            birdIcon(cr, cx - 1, cy + 1, s * 0.95, kWhite);
            break;
        case 2:
        case 3: {
            // Speaker with waves, or crossed out.
            cairo_move_to(cr, cx - s * 0.45, cy - s * 0.15);
            cairo_line_to(cr, cx - s * 0.25, cy - s * 0.15);
            cairo_line_to(cr, cx + s * 0.02, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.02, cy + s * 0.4);
            cairo_line_to(cr, cx - s * 0.25, cy + s * 0.15);
            cairo_line_to(cr, cx - s * 0.45, cy + s * 0.15);
            cairo_close_path(cr);
            fillOutline(cr, kWhite, kInk, 1.3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (kind == 2) {
                for (int i = 1; i <= 2; ++i) {
                    // cairo_arc draws a line from the current point to the start of the arc if
                    // there is one, so the path is emptied first. The two waves have radii of 0.20
                    // s and 0.38 s: for an icon 40 points wide, s is 19.8 and they come to about
                    // 4.0 and 7.5.
                    cairo_new_path(cr);
                    cairo_arc(cr, cx + s * 0.05, cy, s * 0.18 * i + s * 0.02, -0.8, 0.8);
                    setColor(cr, kInk);
                    cairo_set_line_width(cr, 4);
                    // The path is kept for a second, narrower stroke. 4 points of ink under 2.2 of
                    // white leave a rim of 0.9 on each side, which is how an open line gets the
                    // same outline as the filled shapes.
                    cairo_stroke_preserve(cr);
                    setColor(cr, kWhite);
                    cairo_set_line_width(cr, 2.2);
                    cairo_stroke(cr);
                }
            } else {
                // Both strokes of the cross are laid down in ink first and then in red. Finishing
                // one bar before the other would put the second bar's ink across the first bar's
                // red where they meet.
                for (int pass = 0; pass < 2; ++pass) {
                    cairo_move_to(cr, cx + s * 0.15, cy - s * 0.2);
                    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.2);
                    cairo_move_to(cr, cx + s * 0.5, cy - s * 0.2);
                    cairo_line_to(cr, cx + s * 0.15, cy + s * 0.2);
                    setColor(cr, pass == 0 ? kInk : hex(0xFF5A5A));
                    cairo_set_line_width(cr, pass == 0 ? 4.5 : 2.6);
                    cairo_stroke(cr);
                }
            }
            break;
        }
        case 6: {
            // A stopwatch: the timing check.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy + s * 0.05, s * 0.42, 0, 2 * M_PI);
            fillOutline(cr, kWhite, kInk, 1.5);
            cairo_rectangle(cr, cx - s * 0.09, cy - s * 0.55, s * 0.18, s * 0.12);
            fillOutline(cr, kWhite, kInk, 1.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, cx, cy + s * 0.05);
            cairo_line_to(cr, cx + s * 0.2, cy - s * 0.18);
            setColor(cr, hex(0xFB0207));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case 4: {
            TextStyle q = labelStyle(base, r * 1.2);
            q.font = Font::Latin;
            text(cr, "?", cx, cy, q);
            break;
        }
        default: {
            // Crown for the ranking.
            cairo_move_to(cr, cx - s * 0.45, cy + s * 0.3);
            cairo_line_to(cr, cx - s * 0.5, cy - s * 0.25);
            cairo_line_to(cr, cx - s * 0.22, cy);
            cairo_line_to(cr, cx, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.22, cy);
            cairo_line_to(cr, cx + s * 0.5, cy - s * 0.25);
            cairo_line_to(cr, cx + s * 0.45, cy + s * 0.3);
            cairo_close_path(cr);
            fillOutline(cr, kWhite, kInk, 1.4);
            break;
        }
    }
}

void drawArrowButton(cairo_t* cr, double w, double h, int right, int) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    disc(cr, cx, cy + 1.5, r, darker(kOrange, 0.35), kInk, 1.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - 1, r, 0, 2 * M_PI);
    fillVGradOutline(cr, cy - r, cy + r, lighter(kOrange, 0.3), kOrange, kInk, 1.8);
    // d mirrors the chevron: any non-zero value of right points it right, zero points it left. On
    // a 40 by 40 button s is 9, and the right-hand chevron runs from (15.5, 10) through its tip at
    // (26.3, 19) to (15.5, 28). The 1 taken from cy follows the raised disc, which is drawn 1
    // point up.
    const double d = right ? 1 : -1, s = r * 0.5;
    cairo_move_to(cr, cx - d * s * 0.5, cy - 1 - s);
    cairo_line_to(cr, cx + d * s * 0.7, cy - 1);
    cairo_line_to(cr, cx - d * s * 0.5, cy - 1 + s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 7);
    // Ink 7 wide under white 4 wide leaves a rim of 1.5 on each side. The round joins and caps set
    // above apply to both strokes, so the rim also follows the tip and the ends.
    cairo_stroke_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawNewBadge(cairo_t* cr, double w, double h, int, int) {
    // A radius of half the height turns the box into a pill. The text size follows h, but not
    // below kLabelMinLatin, and on a low badge the width limit passed to textFit is what keeps the
    // word inside.
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillVGradOutline(cr, 0, h, hex(0xFF6B6B), hex(0xD62828), kInk, 1.6);
    TextStyle s = labelStyle(hex(0xD62828), std::max(h * 0.52, kLabelMinLatin));
    s.font = Font::Latin;
    textFit(cr, "NEW", w / 2, h / 2, s, w - 6);
}

void drawLogo(cairo_t* cr, double w, double h, int, int) {
    // A ball streaking in behind the lettering, then the name in sticker style.
    const double cy = h * 0.47;
    const double bx = w * 0.885, by = 19;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three streaks that fan out to the ball and fade as they go down: widths 4.5, 3.3 and 2.1
    // with alphas 0.85, 0.65 and 0.45. They are drawn before the ball and the lettering, which
    // cover their ends.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.52, by + 22 + i * 5);
        cairo_curve_to(cr, w * 0.64, by + 12 + i * 5, w * 0.76, by + 4 + i * 4, bx - 8, by - 3 + i * 6);
        setColor(cr, withAlpha(kWhite, 0.85 - i * 0.2));
        cairo_set_line_width(cr, 4.5 - i * 1.2);
        cairo_stroke(cr);
    }
    paintBaseball(cr, bx, by, 14, 0.9);
    TextStyle outer;
    outer.font = Font::LatinItalic;
    outer.size = 56;
    outer.fill = kWhite;
    outer.outline = kWhite;
    outer.outlineWidth = 7;
    outer.embolden = 1;
    outer.shadow = true;
    // The name is set twice. The outer pass gives a white rim and the shadow, the inner one the
    // gradient letters with an ink outline. Both must keep the same text, font, size, weight,
    // centre and width limit, or the letters no longer lie on each other. The shadow is switched
    // off for the inner pass, where it would fall on the white rim.
    TextStyle inner = outer;
    inner.fill = hex(0xFFE25A);
    inner.fillBottom = hex(0xFF6A1F);
    inner.outline = kInk;
    inner.outlineWidth = 3.4;
    inner.shadow = false;
    textFit(cr, "Strovelle", w / 2, cy, outer, w - 24);
    textFit(cr, "Strovelle", w / 2, cy, inner, w - 24);
    // Ribbon with the tag line.
    const double ry = h * 0.84, rw = w * 0.62, rh = 26;
    // The loop draws both ribbon ends from one set of points, mirrored by side. The outer edge is
    // notched from 22 points back to 14, and the tails hang 5 points lower than the band. They
    // come before the band so that it covers their inner edges. The gem badge, the chance banner
    // and the congratulations ribbon are built the same way.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, w / 2 + side * rw / 2, ry - rh / 2 + 5);
        cairo_line_to(cr, w / 2 + side * (rw / 2 + 22), ry - rh / 2 + 5);
        cairo_line_to(cr, w / 2 + side * (rw / 2 + 14), ry + 5);
        cairo_line_to(cr, w / 2 + side * (rw / 2 + 22), ry + rh / 2 + 5);
        cairo_line_to(cr, w / 2 + side * rw / 2, ry + rh / 2 + 5);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xA8202B), kInk, 1.8);
    }
    roundRect(cr, w / 2 - rw / 2, ry - rh / 2, rw, rh, 4);
    fillVGradOutline(cr, ry - rh / 2, ry + rh / 2, hex(0xFF5A4F), hex(0xD62839), kInk, 1.8);
    TextStyle tag = labelStyle(hex(0xD62839), 15);
    textFit(cr, "ワンタップ バッティング！", w / 2, ry, tag, rw - 12);
}

void drawHelpPage(cairo_t* cr, double w, double h, int, int) {
    panel(cr, 2, 2, w - 4, h - 4, 14, kCream, kBlue, 40);
    TextStyle title = labelStyle(kBlue, 20);
    text(cr, "あそびかた", w / 2, 22, title);
    TextStyle body = inkText(kLabelMinJp);
    body.lineGap = 1.3;
    TextStyle headS = inkText(kLabelMinJp);
    headS.fill = hex(0xB33A0C);
    // y is the running position of the current section, and the heading lambda reads it by
    // reference, so it has to be moved on before the next heading is drawn. It takes the values
    // 62, 154, 224 and 330. The steps are fixed while the closing line hangs from h - 18, so a
    // longer section pushes the later ones towards that line.
    double y = 62;
    auto heading = [&](const char* num, const char* s) {
        disc(cr, 22, y, 12, kOrange, kInk, 1.4);
        TextStyle n = labelStyle(kOrange, kLabelMinLatin);
        n.font = Font::Latin;
        text(cr, num, 22, y, n);
        TextStyle hs = headS;
        cairo_save(cr);
        // text places a string by its centre, so the width is measured to make the headings start
        // at the same left edge, 38. A heading 160 wide gets its centre at 118. The save and
        // restore keep any state touched while measuring out of the drawing that follows.
        TextBox b = measure(cr, s, hs);
        cairo_restore(cr);
        text(cr, s, 38 + b.width / 2, y, hs);
    };
    // 1: tap when the ball turns red and wears its white ring.
    heading("1", "白い わが 出たらタップ！");
    const struct {
        uint32_t c;
        const char* label;
    } zones[] = {{0xFED164, "ヒット"}, {0xFD8008, "ナイス"}, {0xFB0207, "パーフェクト"}};
    // One ball of each look, from the edge of the bands to their middle:
    // room for the names at a size that reads.
    const double zx = 24, zw = (w - 48) / 3;
    for (int i = 0; i < 3; ++i) {
        // The balls stand in the middle of three equal columns between margins of 24. For w = 300
        // a column is 84 wide and the centres are at 66, 150 and 234.
        const double x = zx + zw * (i + 0.5);
        cairo_save(cr);
        cairo_translate(cr, x, y + 30);
        paintBaseball(cr, 0, 0, 11, 0.4);
        cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
        // The tint is half transparent and one point smaller than the ball, so the ball's seams
        // and outline stay visible through and around it.
        setColor(cr, withAlpha(hex(zones[i].c), 0.55));
        cairo_fill(cr);
        // The same rings the match draws: solid for perfect, broken for nice.
        // (The match's ball is 32 points wide, its ring 56 and its mark 52.)
        const double cue = i == 2 ? 11 * 56 / 16.0 : 11 * 52 / 16.0;
        // drawBallCue paints into a box that starts at the origin, so the origin is moved back by
        // half the box to centre the mark on the ball. The first ball gets no mark at all. The
        // translation is undone by the restore below, before the label is placed.
        cairo_translate(cr, -cue / 2, -cue / 2);
        if (i != 0) drawBallCue(cr, cue, cue, i == 2 ? 0 : 1, 0);
        cairo_restore(cr);
        TextStyle zl = inkText(kLabelMinJp);
        if (i == 2) zl.fill = hex(0xB71C1C);
        textFit(cr, zones[i].label, x, y + 54, zl, zw - 4);
    }
    TextStyle note = inkText(kLabelMinJp);
    text(cr, "白いボールで うつと アウト！", w / 2, y + 70, note);
    // 2: drain the gauge.
    y += 92;
    heading("2", "ゲージを0にすれば勝ち！");
    // A small copy of the match gauge: the fill sits 2 points inside the well and covers 45% of
    // it, to show a gauge that is partly drained.
    roundRect(cr, 40, y + 18, w - 80, 16, 8);
    fillOutline(cr, hex(0x20264A), kInk, 1.6);
    roundRect(cr, 42, y + 20, (w - 84) * 0.45, 12, 6);
    fillVGradOutline(cr, y + 20, y + 32, hex(0xFF8A5A), hex(0xE02F2F), kInk, 0.8);
    text(cr, "ヒットをうつたびに ゲージがへる", w / 2, y + 50, body);
    // 3: items.
    y += 70;
    // The price of 20 diamonds is written into the text here, in drawChanceBanner and in
    // drawTutorialText. These strings are not tied to any value in code, so a new price has to be
    // changed in each of them.
    heading("3", "ダイヤ20こでアイテムチャンス");
    roundRect(cr, 30, y + 16, 36, 36, 8);
    fillVGradOutline(cr, y + 16, y + 52, hex(0xFFB35C), hex(0xF26A1B), kInk, 1.4);
    paintPowerSymbol(cr, 48, y + 34, 28);
    text(cr, "パワー: ダメージ2ばい", 140, y + 34, body);
    roundRect(cr, 30, y + 58, 36, 36, 8);
    fillVGradOutline(cr, y + 58, y + 94, hex(0x8FD0FF), hex(0x2F8CE6), kInk, 1.4);
    paintSlowSymbol(cr, 48, y + 76, 28);
    // The line is placed by its centre, and it is longer than the one for power. Its x is
    // therefore 162 instead of 140, or it would begin too close to the icon.
    text(cr, "スロー: ボールがおそくなる", 162, y + 76, body);
    // 4: save.
    y += 106;
    heading("4", "セーブでやりなおし");
    text(cr, "動画を見てセーブすると、負けても\nその試合から やりなおせるよ。", w / 2, y + 30, body);
    TextStyle foot = inkText(kLabelMinJp);
    foot.fill = hex(0x5A5F75);
    text(cr, "タップで とじる", w / 2, h - 18, foot);
}

void drawHelpPoint(cairo_t* cr, double w, double h, int, int) {
    disc(cr, w / 2, h / 2, w / 2 - 1.5, kWhite, kInk, 1.5);
}

void drawGaugeFrame(cairo_t* cr, double w, double h, int, int) {
    // A dark bar: a slot for the league name on the left, the HP well on the right.
    roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillVGradOutline(cr, 0, h, hex(0x3A4270), hex(0x1B2045), kInk, 1.8);
    roundRect(cr, 3, 3, w - 6, (h - 6) * 0.45, (h - 6) / 2);
    setColor(cr, withAlpha(kWhite, 0.12));
    cairo_fill(cr);
    // The well the bar shrinks inside (its right end sits 7.5 points in).
    roundRect(cr, 72, h / 2 - 9, w - 7.5 - 72 + 2, 18, 9);
    fillOutline(cr, hex(0x0D1030), kInk, 1.2);
    TextStyle hp;
    hp.font = Font::Latin;
    hp.size = kLabelMinLatin;
    hp.fill = withAlpha(kWhite, 0.8);
    hp.outlineWidth = 0;
    hp.embolden = 0;
    text(cr, "HP", w - 22, h / 2, hp);
}

void drawGaugeBar(cairo_t* cr, double w, double h, int, int) {
    roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillVGradOutline(cr, 0, h, hex(0xFFD24A), hex(0xF0442C), hex(0x7A1414), 1.2);
    roundRect(cr, 4, 2.5, w - 8, (h - 5) * 0.4, (h - 5) * 0.2);
    setColor(cr, withAlpha(kWhite, 0.45));
    cairo_fill(cr);
    // The tick marks start at 14 and stand 12 apart, stopping 6 points before the right end. A bar
    // 100 wide gets seven, from 14 to 86. They are collected in one path and stroked together
    // after the loop.
    for (double x = 14; x < w - 6; x += 12) {
        cairo_move_to(cr, x, h * 0.55);
        cairo_line_to(cr, x, h - 3);
    }
    setColor(cr, withAlpha(hex(0x7A1414), 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawGaugeGlow(cairo_t* cr, double w, double h, int, int) {
    // Five rings, each 1.5 points further in and more opaque, with alphas from 0.14 to 0.54. The
    // strokes are 3 wide and overlap, so the glow builds up towards the inside. The radius shrinks
    // with the inset and stays half the ring's height, which keeps the shape a pill; h has to be
    // larger than 16 for the innermost ring to have any height.
    for (int i = 0; i < 5; ++i) {
        roundRect(cr, 2 + i * 1.5, 2 + i * 1.5, w - 4 - i * 3, h - 4 - i * 3, h / 2 - 2 - i * 1.5);
        setColor(cr, withAlpha(hex(0xFFE24A), 0.14 + i * 0.1));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    roundRect(cr, 7, 7, w - 14, h - 14, h / 2 - 7);
    setColor(cr, hex(0xFFF27A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void drawLeagueName(cairo_t* cr, double w, double h, int stage, int) {
    // Colour and name both come through the clamped lookups, so a stage outside 1 to 6 still gives
    // a matching pair.
    const Col c = stageColor(stage);
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillVGradOutline(cr, 0, h, lighter(c, 0.25), darker(c, 0.15), kInk, 1.4);
    TextStyle s = labelStyle(c, std::max(h * 0.55, kLabelMinJp));
    s.outlineWidth = 1.8;
    textFit(cr, stageName(stage), w / 2, h / 2, s, w - 6);
}

void drawPauseButton(cairo_t* cr, double w, double h, int, int) {
    raised(cr, 1.5, 1.5, w - 3, h - 3, 9, hex(0x5C6BC0));
    // The same lip and centre calculation as in raised, for the height of h - 3 passed to it.
    const double lip = std::max(2.0, (h - 3) * 0.08);
    const double cy = 1.5 + (h - 3 - lip) / 2;
    for (int side = -1; side <= 1; side += 2) {
        // The bars are 5 wide and centred 5 points either side of the middle, so they cover 2.5 to
        // 7.5 and leave a gap of 5. Their size is fixed and does not grow with the button.
        roundRect(cr, w / 2 + side * 5 - 2.5, cy - 7, 5, 14, 1.5);
        fillOutline(cr, kWhite, kInk, 1.2);
    }
}

void drawPopupFrame(cairo_t* cr, double w, double h, int, int) {
    // The header height is 0, so the blue given for the header is not used.
    panel(cr, 3, 3, w - 6, h - 6, 18, kCream, kBlue, 0);
    // A sunny band behind the logo and a field-green floor for the buttons.
    cairo_save(cr);
    // This inset clip keeps the rays and the floor off the panel's outline. The rays are 300
    // points long and would otherwise run far past the frame.
    roundRect(cr, 6, 6, w - 12, h - 12, 15);
    cairo_clip(cr);
    for (int i = 0; i < 18; ++i) {
        // Angles from pi to 2 pi point upwards, as y grows downwards in cairo. The wedges start
        // about 0.185 radians apart and are 0.09 wide, so rays and gaps are nearly equal. They are
        // collected in one path and filled once, which keeps the tint even where they meet at the
        // centre.
        const double a = M_PI + i * M_PI / 17;
        cairo_move_to(cr, w / 2, 60);
        cairo_line_to(cr, w / 2 + std::cos(a) * 300, 60 + std::sin(a) * 300);
        cairo_line_to(cr, w / 2 + std::cos(a + 0.09) * 300, 60 + std::sin(a + 0.09) * 300);
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(hex(0xFFD86B), 0.28));
    cairo_fill(cr);
    // The floor is opaque and comes after the rays, so it hides any part of them that reaches the
    // bottom 62 points.
    cairo_rectangle(cr, 0, h - 62, w, 62);
    fillVGradPreserve(cr, h - 62, h, hex(0xBFE8A8), hex(0x86C96A));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h - 62);
    cairo_line_to(cr, w, h - 62);
    setColor(cr, withAlpha(kInk, 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The slot behind the gem count.
    roundRect(cr, w / 2 - 70, h * 0.6 - 19, 140, 38, 19);
    fillOutline(cr, hex(0xFFFFFF), withAlpha(kInk, 0.5), 1.4);
    for (int side = -1; side <= 1; side += 2) {
        starPath(cr, w / 2 + side * (w / 2 - 24), 26, 9, 4, 5);
        fillOutline(cr, kGold, kInk, 1.2);
    }
}

void drawPopupLogo(cairo_t* cr, double w, double h, int win, int) {
    TextStyle s;
    s.font = Font::LatinItalic;
    s.size = 44;
    // Thick enough to hold the letters off whatever the popup shows behind.
    s.outlineWidth = 5.2;
    s.embolden = 1;
    s.shadow = true;
    // Winning adds stars at both sides, drawn before the word so that the letters lie on top. That
    // is why the word is limited to w - 90 there, against w - 30 for the plain losing text.
    if (win) {
        s.fill = hex(0xFFF27A);
        s.fillBottom = hex(0xFF7A1F);
        for (int side = -1; side <= 1; side += 2) {
            starPath(cr, w / 2 + side * 78, h / 2 - 6, 13, 5.5, 5, side * 0.2);
            fillOutline(cr, kGold, kInk, 1.6);
            starPath(cr, w / 2 + side * 92, h / 2 + 14, 7, 3, 5);
            fillOutline(cr, hex(0xFFF2A0), kInk, 1.2);
        }
        textFit(cr, "WIN!", w / 2, h / 2, s, w - 90);
    } else {
        s.fill = hex(0xDCE6FF);
        s.fillBottom = hex(0x6A7FB8);
        textFit(cr, "LOSE...", w / 2, h / 2, s, w - 30);
    }
}

void drawGemBadge(cairo_t* cr, double w, double h, int gems, int) {
    // Just 5 and 3 gems have a colour of their own, gold and blue; other counts get the grey
    // plate. The text shows whichever number was passed.
    const Col c = gems == 5 ? hex(0xF5B21B) : gems == 3 ? hex(0x4FA3E8) : hex(0x9AA3B5);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, w / 2 + side * (w / 2 - 18), 6);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 1), 6);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 8), h / 2 + 2);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 1), h - 2);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 18), h - 2);
        cairo_close_path(cr);
        fillOutline(cr, darker(c, 0.3), kInk, 1.4);
    }
    roundRect(cr, 14, 1.5, w - 28, h - 5, 4);
    fillVGradOutline(cr, 1.5, h - 3.5, lighter(c, 0.3), c, kInk, 1.6);
    paintDiamond(cr, 34, h / 2 - 1, 17);
    TextStyle s = labelStyle(c, kLabelMinJp);
    // The fixed text takes 26 bytes in UTF-8 and an int at most 11 characters, so 64 bytes hold
    // the longest result with its terminator.
    char buf[64];
    std::snprintf(buf, sizeof buf, "ダイヤ %dこ ゲット！", gems);
    // The centre is moved 10 points right and the limit cut by 80, to leave room for the diamond
    // at x = 34.
    textFit(cr, buf, w / 2 + 10, h / 2 - 1, s, w - 80);
}

void drawDiamond(cairo_t* cr, double w, double h, int, int) {
    // The height counts for 1.15 times its value, as it limits the size less than the width does.
    // On a 40 by 30 surface the size is 34.5 - 3 = 31.5, and on a square one the width decides.
    paintDiamond(cr, w / 2, h / 2, std::min(w, h * 1.15) - 3);
}

void drawMovieButton(cairo_t* cr, double w, double h, int frame, int) {
    // Frame 1 is the full orange and other frames are lighter; frame 2 adds a sparkle in the
    // corner. Switching between the frames makes the button blink, so everything else must stay in
    // the same place in all of them.
    const Col base = frame == 1 ? kOrange : lighter(kOrange, 0.2);
    raised(cr, 1.5, 1.5, w - 3, h - 3, 12, base);
    const double lip = std::max(2.0, (h - 3) * 0.08);
    const double cy = 1.5 + (h - 3 - lip) / 2;
    roundRect(cr, 8, cy - 8, 20, 16, 3);
    fillOutline(cr, kWhite, kInk, 1.3);
    playTriangle(cr, 18.5, cy, 8, base);
    paintDiamond(cr, 39, cy, 12);
    TextStyle s = labelStyle(base, 14);
    s.font = Font::Latin;
    // The amount is part of the picture and is repeated in words by drawMovieDialog. The film, the
    // diamond and this text stand at fixed x positions from the left edge, so the button needs
    // room for them whatever its width.
    text(cr, "+5", 57, cy, s);
    if (frame == 2) {
        starPath(cr, w - 7, 8, 6, 2.2, 4);
        setColor(cr, hex(0xFFFBE0));
        cairo_fill(cr);
    }
}

void drawChanceBanner(cairo_t* cr, double w, double h, int, int) {
    for (int side = -1; side <= 1; side += 2) {
        // The tails reach 30 points in from the edge and the band begins at 22, so 8 points of
        // each tail are tucked under it. The tails also end 4 points lower than the band, which
        // makes them look as if they hang behind it.
        cairo_move_to(cr, w / 2 + side * (w / 2 - 30), 16);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 1), 16);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 12), h * 0.5);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 1), h - 6);
        cairo_line_to(cr, w / 2 + side * (w / 2 - 30), h - 6);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xA8202B), kInk, 1.8);
    }
    roundRect(cr, 22, 6, w - 44, h - 16, 8);
    fillVGradOutline(cr, 6, h - 10, hex(0xFF5A4F), hex(0xC41E30), kInk, 2);
    roundRect(cr, 26, 9, w - 52, (h - 16) * 0.4, 6);
    setColor(cr, withAlpha(kWhite, 0.22));
    cairo_fill(cr);
    TextStyle s;
    s.size = 24;
    s.fill = hex(0xFFF27A);
    s.fillBottom = hex(0xFFB020);
    s.outline = kInk;
    s.outlineWidth = 3.2;
    s.embolden = 1;
    textFit(cr, "アイテムチャンス！", w / 2, h * 0.38, s, w - 70);
    TextStyle sub = labelStyle(hex(0xC41E30), kLabelMinJp);
    textFit(cr, "ダイヤ20こで はこを あけよう", w / 2, h * 0.72, sub, w - 56);
}

void drawMovieDialog(cairo_t* cr, double w, double h, int, int) {
    panel(cr, 6, 3, w - 12, h - 6, 16, kCream, kOrange, 38);
    TextStyle head = labelStyle(kOrange, 17);
    text(cr, "ボーナス動画", w / 2, 22, head);
    // A little TV with a play mark and a diamond.
    roundRect(cr, 30, 56, 52, 40, 6);
    fillVGradOutline(cr, 56, 96, hex(0x5C6BC0), hex(0x2E3A8C), kInk, 1.8);
    playTriangle(cr, 57, 76, 16, kWhite);
    // The legs spread evenly around x = 56, the middle of the set. They end 8 points below it and
    // are drawn in plain ink with no separate outline.
    limb(cr, 44, 96, 40, 104, 2, kInk, kInk, 0);
    limb(cr, 68, 96, 72, 104, 2, kInk, kInk, 0);
    paintDiamond(cr, 88, 62, 20);
    TextStyle body = inkText(14);
    body.lineGap = 1.4;
    // The text is centred at x = 198 and not at w / 2, to stay clear of the television and diamond
    // on the left. Its position does not follow the width of the dialog.
    text(cr, "動画を見ると\nダイヤが 5こ もらえるよ！", 198, 76, body);
}

void drawTutorialPanel(cairo_t* cr, double w, double h, int, int) {
    // A speech card: cream body, orange rim, a small tab with a ball.
    softShadow(cr, 4, 6, w - 8, h - 10, 16, 0.45);
    roundRect(cr, 4, 6, w - 8, h - 10, 16);
    fillVGradOutline(cr, 6, h - 4, hex(0xFFFDF5), hex(0xFFF0D2), kInk, 2.4);
    roundRect(cr, 8, 10, w - 16, h - 18, 12);
    setColor(cr, hex(0xFFB23F));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The tab has its centre at y = 12 and a radius of 10, so it stands 4 points above the card's
    // top edge at 6. It is drawn after the orange rim in order to cover the corner of it.
    disc(cr, 22, 12, 10, hex(0xFF9A1F), kInk, 1.8);
    paintBaseball(cr, 22, 12, 6, 0.4);
}

void drawTutorialText(cairo_t* cr, double w, double h, int which, int) {
    // The messages are numbered from 1 by the caller, and numbers outside 1 to 7 fall on the
    // nearest end: 0 shows the first, 9 the last. Adding a message means raising the upper limit
    // of the clamp below as well, or it can never be shown.
    static const char* texts[] = {
        "ピッチャーが なげる ボールを\nタイミングよく タップして\nうちかえそう！",
        "ヒットを うつと 上の ゲージが へるよ。\nゲージを 0にすれば 勝ち！\nタップで スタート！",
        "ボールに 白い わが 出た！\nいまだ！ タップして うとう！",
        "セーブすると 負けても\nこの試合から やりなおせるよ。\n「セーブ」を タップ！",
        "勝つと ダイヤが もらえるよ！\nダイヤ20こで アイテムチャンス！",
        "はじめての 勝利 おめでとう！\nごほうびに ダイヤを 20こ\nプレゼント！",
        "アイテムを タップすると\nつぎの試合で つかえるよ！",
    };
    TextStyle s = inkText(15);
    s.lineGap = 1.42;
    s.embolden = 0.5;
    // Key words in the game's orange: the line that asks for the tap.
    textFit(cr, texts[std::clamp(which, 1, 7) - 1], w / 2, h / 2, s, w - 8);
}

void drawFinger(cairo_t* cr, double w, double h, int, int) {
    // A white glove pointing up; rotated by the screens that need it elsewhere.
    cairo_save(cr);
    // The glove is laid out in a space 40 wide and 52 high and stretched to the surface. Outline
    // widths are scaled along with it: at 80 by 104, the 1.8 line becomes 3.6. If w and h are not
    // in the ratio 40 to 52, the hand is distorted.
    cairo_scale(cr, w / 40, h / 52);
    const double cx = 20;
    const double lw = 1.8;
    roundRect(cr, cx - 4.5, 3, 9, 26, 4.5);
    fillOutline(cr, kWhite, kInk, lw);
    // The palm covers the lower end of the pointing finger, so the order of these two matters. The
    // folded fingers, thumb and cuff then go on top of the palm.
    roundRect(cr, cx - 13, 20, 26, 22, 9);
    fillOutline(cr, kWhite, kInk, lw);
    for (int i = 0; i < 3; ++i) {
        // The folded fingers are 7 wide and 5.2 apart, so each of the later two overlaps the one
        // before by 1.8. They also step down by 1.5 to suggest the slope of the knuckles.
        roundRect(cr, cx - 2 + i * 5.2 - 2, 18 + i * 1.5, 7, 12, 3.5);
        fillOutline(cr, kWhite, kInk, lw * 0.8);
    }
    roundRect(cr, cx - 19, 24, 9, 13, 4.5);
    fillOutline(cr, kWhite, kInk, lw);
    roundRect(cr, cx - 11, 40, 22, 9, 3);
    fillOutline(cr, hex(0xFF9A1F), kInk, lw);
    roundRect(cr, cx - 2.5, 6, 3, 8, 1.5);
    setColor(cr, withAlpha(hex(0xC9D3E6), 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawChanceFrame(cairo_t* cr, double w, double h, int, int) {
    softShadow(cr, 3, 3, w - 6, h - 6, 18, 0.5);
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    fillVGradOutline(cr, 3, h - 3, hex(0x3B3F9E), hex(0x1D1F5C), kInk, 2.4);
    roundRect(cr, 8, 8, w - 16, h - 16, 14);
    setColor(cr, hex(0xF5C33B));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The seed is fixed so that the star field stays the same from one run to the next. Stars
    // share one sequence, so an extra draw from it, or a change in the ranges or count, moves or
    // alters what is scattered.
    Rng rng(9);
    for (int i = 0; i < 40; ++i) {
        // The stars begin at y = 50, below the title ribbon, which ends at 40. They stay 16 points
        // away from the other three sides, inside the gold rim.
        starPath(cr, rng.uniform(16, w - 16), rng.uniform(50, h - 16), rng.uniform(1.5, 3.5), 0.8, 4);
        setColor(cr, withAlpha(hex(0xFFF3C4), rng.uniform(0.3, 0.8)));
        cairo_fill(cr);
    }
    roundRect(cr, w / 2 - 110, -0, 220, 40, 10);
    fillVGradOutline(cr, 0, 40, hex(0xFF5A4F), hex(0xC41E30), kInk, 2);
    TextStyle s;
    s.size = 20;
    s.fill = hex(0xFFF27A);
    s.fillBottom = hex(0xFFB020);
    s.outlineWidth = 2.4;
    s.embolden = 0.9;
    text(cr, "アイテムチャンス", w / 2, 20, s);
}

void drawChanceText(cairo_t* cr, double w, double h, int which, int) {
    static const char* texts[] = {"すきな はこを えらんでね！", "パワーアイテム ゲット！",
                                  "スローアイテム ゲット！"};
    TextStyle s = labelStyle(which == 2 ? hex(0xC2410C) : which == 3 ? hex(0x1E5AA8) : hex(0x2A2340), 20);
    // The prompt keeps its white letters, while the two item messages get a gradient in the item's
    // colour and an ink outline. Numbers out of range stay consistent with the clamp below: 0
    // looks like 1, and 4 looks like 3 in both text and colour.
    if (which > 1) {
        s.fill = which == 2 ? hex(0xFFE07A) : hex(0xBDE8FF);
        s.fillBottom = which == 2 ? hex(0xFF8A2A) : hex(0x4FA3E8);
        s.outline = kInk;
    }
    s.outlineWidth = 2.6;
    textFit(cr, texts[std::clamp(which, 1, 3) - 1], w / 2, h / 2, s, w - 10);
}

void drawStageListFrame(cairo_t* cr, double w, double h, int, int) {
    panel(cr, 2, 2, w - 4, h - 4, 16, hex(0xEAF6FF), hex(0x1E5AA8), 46);
    TextStyle title = labelStyle(hex(0x1E5AA8), 20);
    text(cr, "ステージ せんたく", w / 2, 24, title);
    // The track behind the six league buttons (they sit 20 points above the
    // middle, 51.5 points apart): as wide as the frame's inner edge allows, so
    // the outer two stay inside it.
    roundRect(cr, 5, h / 2 - 20 - 44, w - 10, 108, 12);
    fillVGradOutline(cr, h / 2 - 64, h / 2 + 44, hex(0xCFE8FF), hex(0xA9D2F5), withAlpha(kInk, 0.5), 1.4);
    // A pale rail through the centres of the buttons, which sit 20 points above the middle. It
    // links the leagues wherever the buttons leave it visible.
    cairo_move_to(cr, 20, h / 2 - 20);
    cairo_line_to(cr, w - 20, h / 2 - 20);
    setColor(cr, withAlpha(hex(0x1E5AA8), 0.3));
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    TextStyle sub = inkText(kLabelMinJp);
    sub.fill = hex(0x3A4A6E);
    textFit(cr, "リーグを えらんで 5人の ピッチャーに いどもう！", w / 2, h / 2 + 58, sub, w - 40);
}

void drawStageButton(cairo_t* cr, double w, double h, int stage, int) {
    // Stage 0 stands for a locked tile: it is grey, shows a padlock and returns before any number
    // or name is drawn. The other tiles take their colour from stageColor.
    const bool locked = stage == 0;
    const Col base = locked ? hex(0x9AA1B2) : stageColor(stage);
    raised(cr, 1.5, 1.5, w - 3, h - 3, 9, base);
    const double lip = std::max(2.0, (h - 3) * 0.08);
    // The height of the tile without its lip, as raised works it out. Positions are fractions of
    // it or offsets from it: for h = 60 it is 52.44, which puts the number at y = 17.2 and the
    // name at 39.4.
    const double body = h - 3 - lip;
    if (locked) {
        // A padlock.
        const double cx = w / 2, cy = 1.5 + body * 0.52;
        cairo_new_path(cr);
        // From pi to 2 pi the arc is the upper half of the circle, the shackle. Its ends stop at
        // cy - 4, just where the lock's body begins, and the body drawn afterwards hides the blunt
        // ends.
        cairo_arc(cr, cx, cy - 4, 8, M_PI, 2 * M_PI);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xDADFE8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundRect(cr, cx - 12, cy - 4, 24, 19, 4);
        fillVGradOutline(cr, cy - 4, cy + 15, hex(0xFFD54A), hex(0xE0A21B), kInk, 1.6);
        disc(cr, cx, cy + 4, 2.6, kInk, kInk, 0);
        limb(cr, cx, cy + 5, cx, cy + 10, 2, kInk, kInk, 0);
        return;
    }
    // The number says the stage; its league's name goes in two lines, as
    // the tile is too narrow for one at a readable size.
    TextStyle num = labelStyle(base, 26);
    num.font = Font::Latin;
    num.outlineWidth = 2.4;
    text(cr, std::to_string(stage), w / 2, 1.5 + body * 0.3, num);
    // The same leagues in the same order as in stageName, broken by hand into short lines. A
    // renamed league has to be changed in both tables.
    static const char* twoLines[] = {"練習\n試合", "地区\n予選",   "甲子園",
                                     "世界\n大会", "宇宙\nリーグ", "神\nリーグ"};
    TextStyle name = labelStyle(base, kLabelMinJp);
    name.outlineWidth = 1.8;
    name.embolden = 0.4;
    name.lineGap = 1.05;
    textFit(cr, twoLines[std::clamp(stage, 1, 6) - 1], w / 2, body - 13, name, w - 4);
}

void drawClearMark(cairo_t* cr, double w, double h, int stage, int) {
    // The stage works as a flag here: a value above 0 gives the gold plate, 0 or less the grey
    // one. The number itself is not shown.
    const bool clear = stage > 0;
    const Col c = clear ? hex(0xF5B21B) : hex(0xB9C0CE);
    // Corners like the tiles above, not a pill: at its readable size the word
    // needs the plate's whole width, and round ends would cut into it.
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, std::min((h - 3) / 2, 5.0));
    fillVGradOutline(cr, 0, h, lighter(c, 0.3), darker(c, 0.08), kInk, 1.4);
    // The gold plate says cleared; the word is as large as a label must be.
    if (clear) {
        TextStyle s = labelStyle(c, kLabelMinLatin);
        s.font = Font::Latin;
        s.outlineWidth = 1.8;
        textFit(cr, "CLEAR", w / 2, h / 2, s, w - 6);
    } else {
        TextStyle s = labelStyle(c, kLabelMinJp);
        s.outlineWidth = 1.8;
        s.embolden = 0.3;
        textFit(cr, "未クリア", w / 2, h / 2, s, w - 2);
    }
}

void drawDetailFrame(cairo_t* cr, double w, double h, int stage, int) {
    const Col c = stageColor(stage);
    panel(cr, 2, 2, w - 4, h - 4, 14, kCream, c, 44);
    // White on the stage's colour is too faint alone: a heavy outline carries it.
    TextStyle st = labelStyle(c, kLabelMinLatin);
    st.font = Font::Latin;
    st.outlineWidth = 2.6;
    // Header text stays left of the item panel, which covers the top right.
    text(cr, "STAGE " + std::to_string(stage), 58, 23, st);
    TextStyle name = labelStyle(c, 19);
    // Centred at 158 with a limit of 120, the name can reach from 98 to 218. It thus has a fixed
    // field between the stage number and the item panel, and a long name is fitted into it.
    textFit(cr, stageName(stage), 158, 23, name, 120);
    // The road from the first opponent to the trophy, under the name plates.
    const double slotTop = h * 0.325, slotMid = slotTop + 21;
    cairo_move_to(cr, 23, slotTop + 55);
    cairo_line_to(cr, 23 + 38.5 * 5, slotTop + 55);
    setColor(cr, withAlpha(c, 0.35));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Dashes of 1 with gaps of 9 and round caps come out as near-round dots 10 points apart. The
    // road is 192.5 long, so it gets 20 of them.
    const double dots[] = {1, 9};
    cairo_set_dash(cr, dots, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays on the context until it is replaced. Without this reset, the outlines
    // drawn later would be dotted too.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 6; ++i) {
        // The slots stand 38.5 apart, at 23, 61.5 and so on up to 215.5, the same spacing the road
        // uses. Being 40 wide, they overlap by 1.5. The sixth is gold and is the trophy's place,
        // the first five belong to the opponents.
        const double x = 23 + 38.5 * i;
        roundRect(cr, x - 20, slotMid - 24, 40, 48, 7);
        if (i == 5)
            fillVGradOutline(cr, slotMid - 24, slotMid + 24, hex(0xFFF1B8), hex(0xF5C33B),
                             withAlpha(kInk, 0.6), 1.2);
        else
            fillVGradOutline(cr, slotMid - 24, slotMid + 24, hex(0xFFFFFF), lighter(c, 0.65),
                             withAlpha(kInk, 0.6), 1.2);
    }
    TextStyle goal = labelStyle(hex(0xE0A21B), kLabelMinLatin);
    goal.font = Font::Latin;
    goal.outlineWidth = 1.8;
    text(cr, "GOAL", 23 + 38.5 * 5, slotTop - 9, goal);
    // One line of encouragement; the buttons sit in the bottom 60 points.
    TextStyle body = inkText(kLabelMinJp);
    textFit(cr, "5人に 勝って トロフィーを ゲット！", 124, h - 72, body, 228);
}

// Draws a trophy standing on the point (cx, bottom), k times its base size. Stages 4, 5 and 6 have
// their own shape; any other number gets the cup, in bronze for 1, silver for 2 and otherwise
// gold. drawTrophy and drawCutin share it, so both show the same prize for a stage.
void paintTrophy(cairo_t* cr, double cx, double bottom, double k, int stage) {
    const Col metal = stage == 1 ? hex(0xD08A4A) : stage == 2 ? hex(0xC9D1DC) : hex(0xF5C33B);
    const Col deep = darker(metal, 0.3);
    cairo_save(cr);
    // The origin moves to the middle of the foot, so heights are negative y. The tallest shapes
    // reach about 56 units up, which is some 53 points at the k of 0.95 used by drawTrophy and 106
    // at the 1.9 of drawCutin. Line widths grow with k as well.
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, k, k);
    // Base and stem.
    roundRect(cr, -16, -10, 32, 10, 2);
    fillVGradOutline(cr, -10, 0, hex(0x5A3A2A), hex(0x3A241A), kInk, 1.5);
    roundRect(cr, -11, -15, 22, 6, 2);
    fillOutline(cr, metal, kInk, 1.4);
    limb(cr, 0, -15, 0, -22, 5, metal, kInk, 1.4);
    if (stage == 4) {
        // A globe on a stand.
        disc(cr, 0, -36, 14, hex(0x4FA3E8), kInk, 1.6);
        cairo_move_to(cr, -8, -42);
        cairo_curve_to(cr, -2, -46, 4, -40, 8, -44);
        cairo_curve_to(cr, 6, -36, -2, -34, -6, -30);
        setColor(cr, hex(0x3CB371));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The arch runs from the lower left over the top to the lower right and leaves the bottom
        // quarter open, where the stem comes in. Its radius of 17 keeps it just outside the
        // globe's 14.
        cairo_arc(cr, 0, -36, 17, M_PI * 0.75, M_PI * 2.25);
        setColor(cr, metal);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
    } else if (stage == 5) {
        // A ringed planet.
        disc(cr, 0, -36, 12, hex(0x9B6DF0), kInk, 1.6);
        cairo_save(cr);
        cairo_translate(cr, 0, -36);
        cairo_rotate(cr, -0.3);
        // Flattening the circle to 0.3 of its height turns it into a tilted ring. The arc covers
        // its lower half and a little more, so it passes in front of the planet, and the back half
        // is simply not drawn.
        cairo_scale(cr, 1, 0.3);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 20, -0.1, M_PI + 0.1);
        // The path survives the restore, but the scaling does not. Stroking after it gives the
        // ring an even thickness; under the flattened scale the pen would be squashed as well.
        cairo_restore(cr);
        setColor(cr, kInk);
        cairo_set_line_width(cr, 4.2);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xD9DEF5));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        starPath(cr, 13, -50, 4, 1.6, 4);
        setColor(cr, hex(0xFFF6B0));
        cairo_fill(cr);
    } else if (stage == 6) {
        // A crown under a halo.
        cairo_move_to(cr, -14, -24);
        cairo_line_to(cr, -16, -44);
        cairo_line_to(cr, -7, -34);
        cairo_line_to(cr, 0, -48);
        cairo_line_to(cr, 7, -34);
        cairo_line_to(cr, 16, -44);
        cairo_line_to(cr, 14, -24);
        cairo_close_path(cr);
        fillVGradOutline(cr, -48, -24, hex(0xFFF1B8), metal, kInk, 1.5);
        disc(cr, 0, -30, 2.6, hex(0xE0393E), kInk, 1);
        ellipsePath(cr, 0, -53, 11, 3);
        setColor(cr, hex(0xFFD84A));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    } else {
        // A cup with handles; the big gold one carries a pennant.
        if (stage == 3) {
            limb(cr, 12, -22, 12, -56, 1.6, hex(0x6E4A2A), kInk, 1);
            cairo_move_to(cr, 12, -56);
            cairo_line_to(cr, 30, -50);
            cairo_line_to(cr, 12, -44);
            cairo_close_path(cr);
            fillOutline(cr, hex(0xC41E30), kInk, 1.2);
        }
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            // The angles are chosen per side so that the left handle bulges left and the right one
            // right. The handles come before the cup, whose body then covers their inner ends.
            cairo_arc(cr, side * 13, -38, 6, side < 0 ? M_PI * 0.5 : -M_PI * 0.5,
                      side < 0 ? M_PI * 1.5 : M_PI * 0.5);
            setColor(cr, kInk);
            cairo_set_line_width(cr, 4.4);
            cairo_stroke_preserve(cr);
            setColor(cr, metal);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, -14, -48);
        cairo_line_to(cr, 14, -48);
        cairo_curve_to(cr, 14, -30, 8, -22, 0, -22);
        cairo_curve_to(cr, -8, -22, -14, -30, -14, -48);
        cairo_close_path(cr);
        fillVGradOutline(cr, -48, -22, lighter(metal, 0.35), deep, kInk, 1.6);
        // The rim is a flat ellipse across the cup's top edge, painted after the body so that its
        // front half covers the straight edge and gives the opening some depth.
        ellipsePath(cr, 0, -48, 14, 3);
        fillOutline(cr, lighter(metal, 0.2), kInk, 1.2);
        starPath(cr, 0, -36, 5, 2.2, 5);
        setColor(cr, withAlpha(kWhite, 0.8));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawTrophy(cairo_t* cr, double w, double h, int stage, int) {
    // Same card as a portrait, so the trophy slot lines up with the opponents.
    roundRect(cr, 1, 1, w - 2, h - 2, 6);
    fillVGradOutline(cr, 0, h, hex(0xFFF6D0), hex(0xF5C33B), kInk, 1.6);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, w / 2, h * 0.45);
        cairo_arc(cr, w / 2, h * 0.45, w, a, a + 0.25);
        cairo_close_path(cr);
    }
    cairo_save(cr);
    roundRect(cr, 3, 3, w - 6, h - 6, 4.5);
    cairo_clip(cr);
    setColor(cr, withAlpha(kWhite, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    // The foot stands 6 points above the bottom of the card. At this scale the tallest trophies
    // need about 53 points above that.
    paintTrophy(cr, w / 2, h - 6, 0.95, stage);
}

void drawNamePlate(cairo_t* cr, double w, double h, int, int) {
    // Draws just an empty plate with a thin highlight along its top; no name is written on it
    // here.
    roundRect(cr, 1, 1, w - 2, h - 2, 4);
    fillVGradOutline(cr, 0, h, hex(0x4A5378), hex(0x2A3052), kInk, 1.3);
    roundRect(cr, 4, 3.5, w - 8, 3.5, 1.7);
    setColor(cr, withAlpha(kWhite, 0.2));
    cairo_fill(cr);
}

void drawPlayerMarker(cairo_t* cr, double w, double h, int, int) {
    // "YOU" tag with an arrow up at the opponent being faced.
    cairo_move_to(cr, w / 2, 1.5);
    cairo_line_to(cr, w / 2 + 8, 9);
    cairo_line_to(cr, w / 2 - 8, 9);
    cairo_close_path(cr);
    fillOutline(cr, hex(0xFF6A2A), kInk, 1.4);
    // The tag starts at y = 8 while the arrow's base lies at 9, so the tag covers the base and the
    // two look joined.
    roundRect(cr, 4, 8, w - 8, h - 9.5, (h - 9.5) / 2);
    fillVGradOutline(cr, 8, h - 1.5, hex(0xFFA35C), hex(0xF0501C), kInk, 1.5);
    // Shown at 0.7 of its size, like the ring.
    TextStyle s = labelStyle(hex(0xF0501C), kLabelMinLatin / 0.7);
    s.font = Font::Latin;
    s.outlineWidth = 2.4;
    textFit(cr, "YOU", w / 2, 8 + (h - 9.5) / 2, s, w - 10);
}

void drawSaveFlag(cairo_t* cr, double w, double h, int, int) {
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, w - 1.5, 1.5);
    // This point cuts the notch into the flying end. The word below is centred one point left of
    // the middle to allow for it.
    cairo_line_to(cr, w - 6, h / 2);
    cairo_line_to(cr, w - 1.5, h - 1.5);
    cairo_line_to(cr, 1.5, h - 1.5);
    cairo_close_path(cr);
    fillVGradOutline(cr, 0, h, hex(0x6FE08A), hex(0x2FA65A), kInk, 1.3);
    TextStyle s = labelStyle(hex(0x2FA65A), kLabelMinLatin);
    s.font = Font::Latin;
    s.outlineWidth = 2.3;
    textFit(cr, "SAVE", w / 2 - 1, h / 2, s, w - 6);
}

void drawChoiceRing(cairo_t* cr, double w, double h, int, int) {
    // A glowing frame around the next opponent with a VS tab.
    for (int i = 0; i < 3; ++i) {
        // Three outlines step inwards by a point and grow stronger, from 0.25 to 0.65 alpha. They
        // start at y = 8 and not at the top, as the VS tab needs the space above them.
        roundRect(cr, 4 + i, 8 + i, w - 8 - 2 * i, h - 12 - 2 * i, 9 - i);
        setColor(cr, withAlpha(hex(0xFFE24A), 0.25 + i * 0.2));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // The frame is stroked but never filled, so the portrait under it stays visible. Red 2.6 over
    // ink 4.5 leaves a dark rim of about 1 point on both sides.
    roundRect(cr, 7, 11, w - 14, h - 18, 7);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xFF4A3A));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    // The screen shows the ring at 0.7 of its size: the tab is drawn to match.
    roundRect(cr, w / 2 - 24, 0.5, 48, 25, 10);
    fillVGradOutline(cr, 0.5, 25.5, hex(0xFF7A5A), hex(0xD62828), kInk, 1.4);
    TextStyle s = labelStyle(hex(0xD62828), kLabelMinLatin / 0.7);
    s.font = Font::LatinItalic;
    s.outlineWidth = 2.4;
    text(cr, "VS", w / 2, 13, s);
}

void drawItemPanel(cairo_t* cr, double w, double h, int, int) {
    // Two wells with dimmed items; an item in use shows its bright icon on top.
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 10);
    fillVGradOutline(cr, 0, h, hex(0x4A5AA8), hex(0x2A3270), kInk, 1.8);
    roundRect(cr, 4, 4, w - 8, h - 8, 7);
    setColor(cr, withAlpha(kWhite, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Centred on the two switches, which the screen stacks 56 points apart.
    const double wells[2] = {h / 2 - 28, h / 2 + 28};
    for (int i = 0; i < 2; ++i) {
        roundRect(cr, w / 2 - 20, wells[i] - 20, 40, 40, 8);
        fillOutline(cr, hex(0x1B2150), kInk, 1.2);
        // The symbol is painted into a temporary group and then laid down as a whole at 35%.
        // Fading its parts one at a time would let overlapping shapes show through each other.
        // Each push needs its matching pop before the next round of the loop.
        cairo_push_group(cr);
        if (i == 0)
            paintPowerSymbol(cr, w / 2, wells[i], 26);
        else
            paintSlowSymbol(cr, w / 2, wells[i], 26);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.35);
    }
    TextStyle s = labelStyle(hex(0x2A3270), kLabelMinJp);
    s.outlineWidth = 1.8;
    s.embolden = 0.3;
    text(cr, "パワー", w / 2, wells[0] + 27, s);
    text(cr, "スロー", w / 2, wells[1] + 27, s);
}

void drawRecordBoard(cairo_t* cr, double w, double h, int, int) {
    // The player's records: this stage's longest hit on top, the three totals
    // below. The screen writes the numbers into the dark wells (RecordBoard
    // places them: keep the two in step).
    const Col gold = hex(0xE0A21B);
    panel(cr, 2, 2, w - 4, h - 4, 12, kCream, gold, 26);
    TextStyle head = labelStyle(gold, kLabelMinJp);
    text(cr, "きろく", w / 2, 15, head);
    auto well = [&](double x, double y, double ww, double wh) {
        roundRect(cr, x, y, ww, wh, 6);
        fillVGradOutline(cr, y, y + wh, hex(0x2A3270), hex(0x1B2150), kInk, 1.4);
        roundRect(cr, x + 2, y + 1.5, ww - 4, wh * 0.4, 4);
        setColor(cr, withAlpha(kWhite, 0.12));
        cairo_fill(cr);
    };
    // This stage's best, a trophy's colour beside it.
    TextStyle caption = inkText(10);
    textFit(cr, "このステージの ベスト", 74, 47, caption, 116);
    // The well for the best hit runs from 140 to w - 14. The caption beside it is centred at 74
    // with a limit of 116, so it ends at 132 at the latest.
    well(140, 34, w - 154, 26);
    // Totals: hits, perfect hits, matches won.
    const char* const names[] = {"ヒット", "パーフェクト", "しょうり"};
    // Three equal wells with gaps of 8 between margins of 14. For w = 284 a well is 80 wide, they
    // start at 14, 102 and 190, and the last ends at 270, which is w - 14 again.
    const double ww = (w - 28 - 16) / 3;
    for (int i = 0; i < 3; ++i) {
        const double x = 14 + i * (ww + 8);
        // These wells fill the board from y = 68 down to h - 8. The caption takes the top of the
        // well at y = 80, and the space under it is left for the number.
        well(x, 68, ww, h - 76);
        TextStyle small = labelStyle(hex(0x2A3270), kLabelMinJp);
        small.outlineWidth = 1.4;
        small.embolden = 0.3;
        textFit(cr, names[i], x + ww / 2, 80, small, ww - 8);
    }
}

void drawItemSwitch(cairo_t* cr, double w, double h, int item, int) {
    // Item 1 is power, in orange. Any other value gives the blue slow switch, here and in the
    // choice of symbol below, so the two tests must stay alike.
    const Col base = item == 1 ? hex(0xFF8A2A) : hex(0x2F8CE6);
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
    fillVGradOutline(cr, 0, h, lighter(base, 0.35), base, kInk, 1.8);
    roundRect(cr, 4, 3.5, w - 8, (h - 7) * 0.4, 5);
    setColor(cr, withAlpha(kWhite, 0.3));
    cairo_fill(cr);
    if (item == 1)
        paintPowerSymbol(cr, w / 2, h / 2, w * 0.72);
    else
        paintSlowSymbol(cr, w / 2, h / 2, w * 0.72);
}

void drawItemUse(cairo_t* cr, double w, double h, int, int) {
    // An "ON" arrow pointing right at the item in use.
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, w - 8, 1.5);
    // The tip reaches 6.5 points past the shoulders. The word is moved 3 points left so that it
    // sits in the straight part and not in the tip.
    cairo_line_to(cr, w - 1.5, h / 2);
    cairo_line_to(cr, w - 8, h - 1.5);
    cairo_line_to(cr, 1.5, h - 1.5);
    cairo_close_path(cr);
    fillVGradOutline(cr, 0, h, hex(0xFF7A5A), hex(0xD62828), kInk, 1.3);
    TextStyle s = labelStyle(hex(0xD62828), kLabelMinLatin);
    s.font = Font::Latin;
    s.outlineWidth = 1.8;
    textFit(cr, "ON", w / 2 - 3, h / 2, s, w - 12);
}

void drawSavePopup(cairo_t* cr, double w, double h, int, int) {
    panel(cr, 3, 3, w - 6, h - 6, 16, kCream, hex(0x2FA65A), 34);
    TextStyle head = labelStyle(hex(0x2FA65A), 16);
    text(cr, "セーブ", w / 2, 20, head);
    // Flag marks either side of the title.
    for (int side = -1; side <= 1; side += 2) {
        // side just moves the flag to the left or right of the title. The shape itself is not
        // mirrored, so both flags fly to the right.
        const double x = w / 2 + side * 46;
        limb(cr, x - 5, 28, x - 5, 10, 1.4, kWhite, kInk, 0.8);
        cairo_move_to(cr, x - 4, 10);
        cairo_line_to(cr, x + 8, 14);
        cairo_line_to(cr, x - 4, 19);
        cairo_close_path(cr);
        fillOutline(cr, kWhite, kInk, 1);
    }
}

void drawSavePopupText(cairo_t* cr, double w, double h, int, int) {
    TextStyle s = inkText(12.5);
    s.lineGap = 1.3;
    textFit(cr, "動画を見て この試合を\nセーブしますか？", w / 2, h / 2, s, w - 6);
}

void drawLoadingButton(cairo_t* cr, double w, double h, int ready, int) {
    const Col base = ready ? kGreen : hex(0x8E98AC);
    raised(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) * 0.45, base);
    const double lip = std::max(2.0, (h - 3) * 0.08);
    const double cy = 1.5 + (h - 3 - lip) / 2;
    // The spinner sits at 23.5% of the width while loading; a play mark replaces it.
    const double sx = w * 0.235;
    disc(cr, sx, cy, 17, darker(base, 0.25), kInk, 1.4);
    if (ready) playTriangle(cr, sx + 1.5, cy, 18, kWhite);
    TextStyle s = labelStyle(base, ready ? 22 : 17);
    // The label is centred in the space from sx + 20, just past the disc, to w - 10, with 3 points
    // to spare on either side. For w = 200, sx is 47, the centre is 128.5 and the limit 117, so
    // the text stays between 70 and 187. The loading text is longer and therefore starts from a
    // smaller size.
    textFit(cr, ready ? "プレイ！" : "よみこみ中…", (sx + 20 + w - 10) / 2, cy, s, w - sx - 36);
}

void drawCongratulations(cairo_t* cr, double w, double h, int, int) {
    const double ry = h * 0.76;
    for (int side = -1; side <= 1; side += 2) {
        // The ribbon has fixed measures: the tails begin at 96, under the band that ends at 100,
        // and reach out to 128. The surface must be at least 256 wide to show them whole.
        cairo_move_to(cr, w / 2 + side * 96, ry - 10);
        cairo_line_to(cr, w / 2 + side * 128, ry - 10);
        cairo_line_to(cr, w / 2 + side * 120, ry + 1);
        cairo_line_to(cr, w / 2 + side * 128, ry + 12);
        cairo_line_to(cr, w / 2 + side * 96, ry + 12);
        cairo_close_path(cr);
        fillOutline(cr, hex(0xA8202B), kInk, 1.6);
    }
    roundRect(cr, w / 2 - 100, ry - 13, 200, 24, 4);
    fillVGradOutline(cr, ry - 13, ry + 11, hex(0xFF5A4F), hex(0xD62839), kInk, 1.8);
    TextStyle sub = labelStyle(hex(0xD62839), 14);
    text(cr, "ステージ クリア！", w / 2, ry - 1, sub);
    TextStyle outer;
    outer.font = Font::LatinItalic;
    outer.size = 30;
    outer.fill = kWhite;
    outer.outline = kWhite;
    outer.outlineWidth = 5;
    outer.embolden = 0.8;
    outer.shadow = true;
    // The same two passes as in drawLogo: white rim and shadow first, coloured letters over them.
    // Text, position and limit must stay equal in both.
    TextStyle inner = outer;
    inner.fill = hex(0xFFF27A);
    inner.fillBottom = hex(0xFF8A1F);
    inner.outline = kInk;
    inner.outlineWidth = 3.4;
    inner.shadow = false;
    textFit(cr, "CONGRATULATIONS!", w / 2, h * 0.32, outer, w - 14);
    textFit(cr, "CONGRATULATIONS!", w / 2, h * 0.32, inner, w - 14);
}

void drawCutin(cairo_t* cr, double w, double h, int stage, int) {
    // A snapshot of the clear: the league's sky and park, the batter cheering
    // beside the league's trophy, and a banner with the league's name.
    const int themeIndex = stage <= 2 ? 1 : stage <= 4 ? 2 : stage == 5 ? 3 : 4;
    roundRect(cr, 2, 2, w - 4, h - 4, 6);
    fillOutline(cr, kWhite, kInk, 2);
    // The picture inside its white border. It ends at h - 31, and the banner starts at h - 34, so
    // the banner overlaps its lower edge by 3 points.
    const double ix = 9, iy = 9, iw = w - 18, ih = h - 40;
    cairo_save(cr);
    cairo_rectangle(cr, ix, iy, iw, ih);
    // The clip cuts off what is meant to run out of the picture: the rays, whose radius is the
    // full picture width, and the batter's feet, which are placed 4 points below the lower edge.
    cairo_clip(cr);
    paintSky(cr, ix, iy, iw, ih, themeIndex);
    if (themeIndex == 3) {
        // Seeding with the stage number gives the same stars each time that picture is made.
        Rng rng(stage);
        for (int i = 0; i < 40; ++i)
            disc(cr, rng.uniform(ix, ix + iw), rng.uniform(iy, iy + ih * 0.6), rng.uniform(0.4, 1.2), kWhite,
                 kWhite, 0);
    } else if (themeIndex == 4) {
        paintCloud(cr, ix + 40, iy + 30, 22, kWhite, hex(0xE6DDF7));
        paintCloud(cr, ix + iw - 40, iy + 46, 18, kWhite, hex(0xE6DDF7));
    } else if (themeIndex == 1) {
        paintCloud(cr, ix + 50, iy + 26, 18, kWhite, hex(0xDDEBF7));
    }
    // Rays from the trophy.
    for (int i = 0; i < 14; ++i) {
        const double a = i * M_PI / 7;
        // The rays share the trophy's x, 0.68 of the width, so that they seem to come from behind
        // it. Moving the trophy below means moving both uses here. Fourteen wedges of 0.18 radians
        // are collected and filled in one go.
        cairo_move_to(cr, ix + iw * 0.68, iy + ih * 0.45);
        cairo_arc(cr, ix + iw * 0.68, iy + ih * 0.45, iw, a, a + 0.18);
        cairo_close_path(cr);
    }
    setColor(cr, withAlpha(hex(0xFFF6C4), 0.3));
    cairo_fill(cr);
    // Stand silhouette and grass.
    cairo_move_to(cr, ix, iy + ih * 0.72);
    cairo_curve_to(cr, ix + iw * 0.3, iy + ih * 0.62, ix + iw * 0.7, iy + ih * 0.62, ix + iw, iy + ih * 0.72);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_line_to(cr, ix, iy + ih);
    cairo_close_path(cr);
    // The stand takes its tint from the league's colour, darkened. It is slightly transparent, so
    // some of the sky and the rays shows through it.
    setColor(cr, withAlpha(darker(stageColor(stage), 0.4), 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, ix, iy + ih * 0.84);
    cairo_curve_to(cr, ix + iw * 0.3, iy + ih * 0.78, ix + iw * 0.7, iy + ih * 0.78, ix + iw, iy + ih * 0.84);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_line_to(cr, ix, iy + ih);
    cairo_close_path(cr);
    fillVGradPreserve(cr, iy + ih * 0.78, iy + ih, hex(0x6BC45A), hex(0x3F8F3A));
    // Clears the grass outline, so that no leftover path is picked up by the trophy drawn next.
    cairo_new_path(cr);
    paintTrophy(cr, ix + iw * 0.68, iy + ih * 0.92, 1.9, stage);
    paintBatter(cr, ix + iw * 0.26, iy + ih + 4, 0.68, 6);
    cairo_restore(cr);
    // The border waits until the clip is gone. Inside it, the outer half of the stroke would be
    // cut away.
    cairo_rectangle(cr, ix, iy, iw, ih);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Banner with the league name.
    const Col c = stageColor(stage);
    roundRect(cr, 16, h - 34, w - 32, 26, 6);
    fillVGradOutline(cr, h - 34, h - 8, lighter(c, 0.25), darker(c, 0.1), kInk, 1.8);
    TextStyle s = labelStyle(c, 16);
    // The name is turned into a std::string first, because two C strings cannot be joined with +.
    textFit(cr, std::string(stageName(stage)) + " クリア！", w / 2, h - 21, s, w - 50);
    // A strip of tape on the corner, as if pinned up.
    cairo_save(cr);
    // The origin moves to the corner before the rotation, so the tape turns about its own middle.
    // It comes last, over both the border and the picture.
    cairo_translate(cr, 22, 8);
    cairo_rotate(cr, -0.6);
    cairo_rectangle(cr, -16, -6, 32, 12);
    setColor(cr, withAlpha(hex(0xFFF3B0), 0.85));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
