#pragma once
// The drawing kit every art routine shares: colours, outlined shapes, limbs,
// gradients and outlined lettering, all in points (the surface is scaled 2x).

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Col {
    double r = 0, g = 0, b = 0, a = 1;
};

Col hex(uint32_t rgb, double alpha = 1.0);
Col mix(Col a, Col b, double t);
Col lighter(Col c, double t);
Col darker(Col c, double t);
Col withAlpha(Col c, double a);

// The one outline colour of the game: a deep ink blue, never pure black.
extern const Col kInk;
extern const Col kWhite;

enum class Font { Jp, Latin, LatinItalic };

void setColor(cairo_t* cr, Col c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotation = 0);

// Fill the current path, then stroke it with the outline colour.
void fillOutline(cairo_t* cr, Col fill, Col line = kInk, double lineWidth = 1.5);
// Fill the current path with a vertical gradient between y0 and y1, keeping the path.
void fillVGradPreserve(cairo_t* cr, double y0, double y1, Col top, Col bottom);
void fillVGradOutline(cairo_t* cr, double y0, double y1, Col top, Col bottom, Col line = kInk,
                      double lineWidth = 1.5);

// A round-capped thick stroke through two or three points with an outline.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col fill, Col line = kInk,
          double lineWidth = 1.5);
void limb3(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double width,
           Col fill, Col line = kInk, double lineWidth = 1.5);
void disc(cairo_t* cr, double cx, double cy, double r, Col fill, Col line = kInk, double lineWidth = 1.5);

// Soft drop shadow under a rounded rectangle.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 0.35);

struct TextStyle {
    Font font = Font::Jp;
    double size = 14;
    Col fill = kWhite;
    Col fillBottom = {-1, 0, 0, 0};  // r < 0: flat fill
    Col outline = kInk;
    double outlineWidth = 3;  // total stroke width of the outer outline
    double embolden = 0.6;    // faux-bold stroke in the fill colour
    double lineGap = 1.15;    // line advance as a multiple of size
    double slant = 0;         // horizontal shear
    double condense = 1;      // horizontal scale: narrower lettering at the same height
    bool shadow = false;
};

// The smallest lettering a label may have: 2 mm of cap height on a 6.1-inch
// phone 1080 pixels (320 points) across is 9.9 points; capitals are 0.73 of
// the size in both faces.
constexpr double kLabelMinJp = 14;
constexpr double kLabelMinLatin = 14;

struct TextBox {
    double width = 0, height = 0;
};

// Every lettering drawn into a frame, as the text check reads it: its cap
// height, colours and what lies behind it in the frame (before it was drawn).
struct TextRecord {
    std::string frame, text;
    double capPoints = 0, sizePoints = 0, outlinePoints = 0;
    Col fill, fillBottom, outline, behind;  // behind.a: how opaque the frame is there
    double left = 0, top = 0, right = 0,
           bottom = 0;  // the lettering's box in the frame, points from top left
};
// Records the lettering of this thread's frame from now on; an empty name stops.
void recordTextsOf(const std::string& frame);
// Everything recorded, sorted so the file it goes to is the same every run.
std::vector<TextRecord> recordedTexts();

// Lettering centred on (cx, cy); lines split at '\n'. Returns the measured box.
TextBox text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st);
// Lettering made to fit maxWidth when it would not: condensed down to 0.8 of
// its width first, which keeps it as tall, and only then made smaller.
TextBox textFit(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st, double maxWidth);
TextBox measure(cairo_t* cr, const std::string& s, const TextStyle& st);

// A small deterministic generator so every run draws the same crowd and stars.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint32_t next();
    double uniform(double lo, double hi);
    int range(int lo, int hi);  // inclusive
private:
    uint64_t state_;
};

uint32_t hashPoint(int x, int y, int salt);

}  // namespace art
