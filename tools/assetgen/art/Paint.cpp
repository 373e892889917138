/*
 * Provides the drawing tools for the art: colours, shapes, outlined text and repeatable random
 * numbers, all on cairo. Path helpers only add to the current path, while fill and outline helpers
 * paint it and mostly use it up. Text goes through one layout step, which sets the font and
 * measures the lines, both for measuring and for drawing. While a frame name is set on a thread,
 * drawn lettering is also recorded with its size, place and colours, in a list that threads share
 * under a mutex.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tuple>
#include <vector>

namespace art {

// Set by calls to hex during start-up. Initialisers of globals in other source files should not
// read these, since the order between files is not fixed.
const Col kInk = hex(0x2A2340);
const Col kWhite = hex(0xFFFFFF);

// Takes 0xRRGGBB and ignores the top eight bits: 0xFFE25A gives 1.0, 0.886 and 0.353.
Col hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
// Blends alpha along with the colour. t = 0 gives a and t = 1 gives b; t is not clamped, so values
// outside that range overshoot.
Col mix(Col a, Col b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Passing the colour's own alpha in the target keeps its transparency unchanged. darker does the
// same with a dark violet in place of black.
Col lighter(Col c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Col darker(Col c, double t) { return mix(c, {0.08, 0.06, 0.16, c.a}, t); }
Col withAlpha(Col c, double a) { return {c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, Col c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, or the corner arcs would overlap: a 40 x 10 box
    // with r = 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero radius would make the scale below an invalid matrix and stop the context from
    // drawing, so the path is left as it was.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before any stroke keeps the pen round; the path already added keeps its stretched
    // shape.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotation) {
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps half a point at a time, taking the outer and inner radius
        // in turn. A five-pointed star has 10 corners, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? rOut : rIn;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Paints the current path and uses it up. The line is centred on the edge and drawn second, so its
// inner half covers the fill.
void fillOutline(cairo_t* cr, Col fill, Col line, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // With no line to stroke, the path must be dropped here, or it would join the next shape.
        cairo_new_path(cr);
    }
}

// Keeps the path for a later stroke or clip. Above y0 and below y1 the end colours carry on.
void fillVGradPreserve(cairo_t* cr, double y0, double y1, Col top, Col bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Gives up only this function's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(p);
}

void fillVGradOutline(cairo_t* cr, double y0, double y1, Col top, Col bottom, Col line, double lineWidth) {
    fillVGradPreserve(cr, y0, y1, top, bottom);
    setColor(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Draws a bordered line as two strokes over one path: width 10 with lineWidth 2 is a 14 wide
// stroke under a 10 wide one, leaving 2 on each side. It uses up the path and sets the cap back to
// butt, but the round join stays.
static void strokeTwice(cairo_t* cr, double width, Col fill, Col line, double lineWidth) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, line);
    cairo_set_line_width(cr, width + 2 * lineWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col fill, Col line,
          double lineWidth) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeTwice(cr, width, fill, line, lineWidth);
}

// Both segments go into one path, so the border runs around the joint and not across it, as it
// would with two limb calls.
void limb3(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double width,
           Col fill, Col line, double lineWidth) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    strokeTwice(cr, width, fill, line, lineWidth);
}

void disc(cairo_t* cr, double cx, double cy, double r, Col fill, Col line, double lineWidth) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillOutline(cr, fill, line, lineWidth);
}

// Stacks four faint boxes that grow outwards, so the cover fades towards the edge. The largest
// reaches 2.4 out at the sides and 5.1 below, but starts 0.3 under the top. With alpha 0.4 the
// middle reaches 1 - 0.9^4, about 0.34.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    for (int i = 4; i >= 1; --i) {
        roundRect(cr, x - i * 0.6, y + 1.5 - i * 0.3, w + i * 1.2, h + i * 1.2, r + i);
        setColor(cr, {0.05, 0.03, 0.12, alpha / 4});
        cairo_fill(cr);
    }
}

namespace {

struct Faces {
    FT_Library lib = nullptr;
    // Indexed by the numeric value of TextStyle's font, so the loading order in faces() must match
    // that enum.
    cairo_font_face_t* faces[3] = {nullptr, nullptr, nullptr};
};

// A font that cannot be opened ends the program, so no art is ever drawn in a substitute font. The
// FreeType face is kept open because the cairo face goes on using it.
cairo_font_face_t* loadFace(FT_Library lib, const char* path) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, 0, &face) != 0) {
        std::fprintf(stderr, "assetgen_art: cannot open font %s\n", path);
        std::exit(1);
    }
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

Faces& faces() {
    // Loaded on first use; the language makes this initialisation run once even when several
    // threads arrive together.
    static Faces f = [] {
        Faces r;
        FT_Init_FreeType(&r.lib);
        r.faces[0] = loadFace(r.lib, "/usr/share/fonts/truetype/sawarabi-gothic/sawarabi-gothic-medium.ttf");
        r.faces[1] = loadFace(r.lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        r.faces[2] = loadFace(r.lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf");
        return r;
    }();
    return f;
}

// Returns at least one entry, an empty one for empty text, and a trailing newline adds an empty
// last line. Callers rely on there being a first line.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

void selectFont(cairo_t* cr, const TextStyle& st) {
    cairo_set_font_face(cr, faces().faces[static_cast<int>(st.font)]);
    cairo_set_font_size(cr, st.size);
}

// inkTop and inkHeight are filled in for a single line only; several lines are spaced by advance
// instead.
struct Layout {
    std::vector<std::string> lines;
    std::vector<double> widths, xBear;
    double inkTop = 0, inkHeight = 0, advance = 0, width = 0;
};

// Leaves the chosen font and size set on cr. text relies on that when it builds its path, and both
// callers save and restore around it.
Layout layout(cairo_t* cr, const std::string& s, const TextStyle& st) {
    Layout l;
    selectFont(cr, st);
    l.lines = splitLines(s);
    l.advance = st.size * st.lineGap;
    for (const auto& line : l.lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        l.widths.push_back(e.width);
        l.xBear.push_back(e.x_bearing);
        l.width = std::max(l.width, e.width);
    }
    if (l.lines.size() == 1) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.lines[0].c_str(), &e);
        l.inkTop = e.y_bearing;
        l.inkHeight = e.height;
    }
    return l;
}

}  // namespace

TextBox measure(cairo_t* cr, const std::string& s, const TextStyle& st) {
    cairo_save(cr);
    Layout l = layout(cr, s, st);
    cairo_restore(cr);
    // A single line counts its real ink height, several count full line steps: two lines of size
    // 20 with lineGap 1.2 give 48 before the outline is added.
    const double h = l.lines.size() == 1 ? l.inkHeight : l.advance * l.lines.size();
    return {l.width * st.condense + st.outlineWidth * 2, h + st.outlineWidth * 2};
}

namespace {

// One name per thread, so threads can draw different frames at once. The records they add are
// shared and guarded by recordsMutex.
thread_local std::string recordingFrame;
std::mutex recordsMutex;
std::vector<TextRecord> records;

struct DeviceBox {
    double left, top, right, bottom;
};

DeviceBox deviceBox(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // Takes all four corners, because under a rotation any of them may be the outermost.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
    return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
            *std::max_element(ys, ys + 4)};
}

// What the frame holds under the box, in device pixels: un-premultiplied mean colour and mean cover.
Col meanUnder(cairo_t* cr, const DeviceBox& box) {
    // Needs an image surface with 32-bit pixels. The flush makes pending drawing visible in the
    // raw data before it is read.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int left = std::max(0, int(std::floor(box.left)));
    const int right = std::min(w, int(std::ceil(box.right)));
    const int top = std::max(0, int(std::floor(box.top)));
    const int bottom = std::min(h, int(std::ceil(box.bottom)));
    double r = 0, g = 0, b = 0, a = 0;
    long n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            r += ((px >> 16) & 0xFF) / 255.0;
            g += ((px >> 8) & 0xFF) / 255.0;
            b += (px & 0xFF) / 255.0;
            a += (px >> 24) / 255.0;
            ++n;
        }
    // Stored colours are already multiplied by alpha, so dividing by the alpha sum weighs them by
    // cover. One opaque red and one clear pixel give full red with alpha 0.5. An empty or fully
    // clear area gives clear black.
    if (n == 0 || a <= 0) return {0, 0, 0, 0};
    return {r / a, g / a, b / a, a / double(n)};
}

}  // namespace

// Applies to later text calls on the calling thread; an empty name turns recording off.
void recordTextsOf(const std::string& frame) { recordingFrame = frame; }

std::vector<TextRecord> recordedTexts() {
    std::lock_guard<std::mutex> lock(recordsMutex);
    // Sorts a copy, so the result does not depend on which thread drew first. Entries equal in all
    // three keys stay in the order they were added.
    std::vector<TextRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TextRecord& x, const TextRecord& y) {
        return std::tie(x.frame, x.text, x.capPoints) < std::tie(y.frame, y.text, y.capPoints);
    });
    return sorted;
}

// Centres the text on (cx, cy). Recording comes before painting, so the colour behind is read
// without the letters on it. The size returned leaves out condense and outline, which measure
// includes.
TextBox text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st) {
    cairo_save(cr);
    Layout l = layout(cr, s, st);
    if (st.condense != 1) {
        // Squeezes around cx, so the text stays centred there.
        cairo_translate(cr, cx, 0);
        cairo_scale(cr, st.condense, 1);
        cairo_translate(cr, -cx, 0);
    }
    // A silhouette in one colour is a glow laid under lettering, not lettering.
    const bool silhouette = st.fillBottom.r < 0 && st.fill.r == st.outline.r && st.fill.g == st.outline.g &&
                            st.fill.b == st.outline.b;
    if (!recordingFrame.empty() && !silhouette) {
        // Unhinted: hinting rounds the height to whole pixels, up to half a point here.
        cairo_text_extents_t cap;
        cairo_save(cr);
        cairo_font_options_t* exact = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(exact, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(exact, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr, exact);
        cairo_text_extents(cr, "H", &cap);
        cairo_font_options_destroy(exact);
        cairo_restore(cr);
        // Cap height is measured along y, outline and size along x, so condense lowers the last
        // two but not the first.
        double dx = 0, dy = cap.height, ox = st.outlineWidth, oy = 0, sx = st.size, sy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        cairo_user_to_device_distance(cr, &ox, &oy);
        cairo_user_to_device_distance(cr, &sx, &sy);
        const double half = (l.lines.size() == 1 ? l.inkHeight : l.advance * l.lines.size()) / 2;
        TextRecord r;
        r.frame = recordingFrame;
        r.text = s;
        // Frames render at twice their size in points.
        r.capPoints = std::hypot(dx, dy) / 2;
        r.sizePoints = std::hypot(sx, sy) / 2;
        r.outlinePoints = std::hypot(ox, oy) / 2;
        const DeviceBox box = deviceBox(cr, cx - l.width / 2, cy - half, cx + l.width / 2, cy + half);
        r.behind = meanUnder(cr, box);
        // A see-through fill or outline is seen mixed with what is under it.
        auto seen = [&](Col c) { return c.a >= 1 ? c : mix(r.behind, withAlpha(c, 1), c.a); };
        r.fill = seen(st.fill);
        r.fillBottom = seen(st.fillBottom.r >= 0 ? st.fillBottom : st.fill);
        r.outline = seen(st.outline);
        r.left = box.left / 2;
        r.top = box.top / 2;
        r.right = box.right / 2;
        r.bottom = box.bottom / 2;
        std::lock_guard<std::mutex> lock(recordsMutex);
        records.push_back(r);
    }
    if (st.slant != 0) {
        cairo_matrix_t m;
        // Shifts x by slant * (cy - y): with slant 0.2, a point 10 above the centre moves 2 to the
        // right and the centre line stays put.
        cairo_matrix_init(&m, 1, 0, -st.slant, 1, st.slant * cy, 0);
        cairo_transform(cr, &m);
    }
    // Saving the context does not set the path aside, so anything a caller left there would be
    // painted with the letters.
    cairo_new_path(cr);
    const size_t n = l.lines.size();
    double top = 0, bottom = 0;
    for (size_t i = 0; i < n; ++i) {
        double baseline;
        if (n == 1) {
            // Centres the ink itself: with its top at -14 and a height of 18, the baseline is cy +
            // 5 and the ink runs from cy - 9 to cy + 9.
            baseline = cy - (l.inkTop + l.inkHeight / 2);
        } else {
            // Cap-height-ish centring: 0.36 of the size sits above the line's middle.
            baseline = cy + (i - (n - 1) / 2.0) * l.advance + st.size * 0.36;
        }
        // Takes off the left bearing so that the ink, not the pen position, is centred.
        cairo_move_to(cr, cx - l.widths[i] / 2 - l.xBear[i], baseline);
        cairo_text_path(cr, l.lines[i].c_str());
        // top and bottom span all lines, so a gradient runs once through the whole block.
        if (i == 0) top = baseline - st.size;
        bottom = baseline;
    }
    if (st.shadow) {
        cairo_save(cr);
        cairo_translate(cr, 0, st.size * 0.08 + 1);
        setColor(cr, withAlpha(kInk, 0.5));
        cairo_set_line_width(cr, st.outlineWidth * 2 + st.embolden);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill_preserve(cr);
        cairo_restore(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.outlineWidth > 0) {
        setColor(cr, st.outline);
        // Half the stroke falls inside the letter and embolden widens the fill over it. Outline 2
        // with embolden 1 strokes 5 wide, reaching 2.5 out; the fill covers 0.5 of that and 2
        // remain visible.
        cairo_set_line_width(cr, st.outlineWidth * 2 + st.embolden);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* pat = nullptr;
    if (st.fillBottom.r >= 0) {
        pat = cairo_pattern_create_linear(0, top, 0, bottom);
        cairo_pattern_add_color_stop_rgba(pat, 0, st.fill.r, st.fill.g, st.fill.b, st.fill.a);
        cairo_pattern_add_color_stop_rgba(pat, 1, st.fillBottom.r, st.fillBottom.g, st.fillBottom.b,
                                          st.fillBottom.a);
        cairo_set_source(cr, pat);
    } else {
        setColor(cr, st.fill);
    }
    if (st.embolden > 0) {
        cairo_set_line_width(cr, st.embolden);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    if (pat) cairo_pattern_destroy(pat);
    cairo_restore(cr);
    return {l.width, n == 1 ? l.inkHeight : l.advance * n};
}

// Squeezes text that is too wide, to 0.8 at most, and shrinks it only for the rest. Width 200 for
// a limit of 150 gives condense 0.8, then 150 / 160, so size 20 becomes 18.75. The outline is
// scaled by no less than 0.7, to stay visible on small text.
TextBox textFit(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st, double maxWidth) {
    TextBox b = measure(cr, s, st);
    if (b.width > maxWidth) {
        const double condense = std::max(0.8, maxWidth / b.width);
        st.condense *= condense;
        const double k = std::min(1.0, maxWidth / (b.width * condense));
        st.size *= k;
        st.outlineWidth *= std::max(k, 0.7);
        st.embolden *= k;
    }
    return text(cr, s, cx, cy, st);
}

// A xorshift step with a multiply, returning the upper 32 bits. The state must not be 0, as it
// would then stay 0.
uint32_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}
// Divides by 2^32, so the fraction is below 1 and lo itself can occur.
double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }
// Both ends are included: range(1, 3) adds 0, 1 or 2 to 1. hi must not be below lo, since hi = lo
// - 1 would divide by zero.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

// Keeps no state, so the same point and salt give the same value in any drawing order. The
// unsigned casts let negative coordinates and overflow wrap in a defined way.
uint32_t hashPoint(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace art
