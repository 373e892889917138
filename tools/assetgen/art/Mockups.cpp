/*
 * Composes named frames into PNG pictures of whole game screens, plus strips that show batter and
 * pitcher poses side by side. writeMockups runs a series of separate scenes: a scene makes a
 * Screen, paints frames from back to front and then writes a file. Placing a frame gives back its
 * box in points, and later frames are laid out from that box, so moving one frame also moves those
 * hung on it. The match scenes share matchScene for the field and hud for the bars on top.
 * Painting is never undone, so the order of placing, dimming and writing decides what a picture
 * shows.
 */
#include "Mockups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Draw.h"

namespace art {

namespace {

// Screen size in points. Screen doubles it for the surface, which gives 640 x 1136 pixels, and the
// fractions in the scenes are taken of these values: 0.5 * W is 160.
constexpr double W = 320, H = 568;

// Places frames in y-up points with anchors, like the scene graph does.
class Screen {
public:
    // Keeps only a reference to the frame map, so the map must outlive the Screen. The surface and
    // context made here belong to the Screen and go away with it.
    Screen(const std::map<std::string, cairo_surface_t*>& frames, double w = W, double h = H)
        : frames_(frames), h_(h) {
        surface_ =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w * 2), static_cast<int>(h * 2));
        cr_ = cairo_create(surface_);
        // From here on one user unit is one point, or two pixels, so the other methods can work in
        // points.
        cairo_scale(cr_, 2, 2);
        // Starts from opaque black, so a part of the screen that no frame covers comes out black
        // and not transparent.
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
    }
    ~Screen() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // Returns the placed box (x, y bottom-left, w, h) in points.
    struct Box {
        // y is the bottom edge because the layout runs upwards, so top() is y + h, the reverse of
        // cairo's own direction.
        double x, y, w, h;
        double right() const { return x + w; }
        double top() const { return y + h; }
        double midX() const { return x + w / 2; }
        double midY() const { return y + h / 2; }
    };
    // Places a frame so that its anchor, given as fractions from the left and bottom edges, lands
    // on (x, y). A 100 x 60 pixel frame is 50 x 30 points; at (160, 284) with the default anchor
    // its box is x 135, y 269, w 50, h 30.
    Box put(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5, double sx = 1,
            double sy = -1, double alpha = 1, double rotationDeg = 0) {
        // A negative sy stands for "the same as sx", so a call that gives one scale keeps the
        // picture's proportions. Pass both to stretch it.
        if (sy < 0) sy = sx;
        auto it = frames_.find(name);
        if (it == frames_.end()) {
            std::fprintf(stderr, "mockup: no frame %s\n", name.c_str());
            // A frame that is not in the map gives an empty box at the asked position, so the
            // scene carries on and frames laid out from this box still get usable coordinates.
            return {x, y, 0, 0};
        }
        cairo_surface_t* s = it->second;
        const double fw = cairo_image_surface_get_width(s) / 2.0,
                     fh = cairo_image_surface_get_height(s) / 2.0;
        cairo_save(cr_);
        // Turns the upward y into cairo's downward one: y = 100 on a 568 point screen becomes 468
        // from the top. The origin now sits on the anchor, so the rotation and scale that follow
        // pivot around it. Positive angles turn clockwise on the screen.
        cairo_translate(cr_, x + camX_, h_ - (y + camY_));
        cairo_rotate(cr_, rotationDeg * M_PI / 180);
        cairo_scale(cr_, sx, sy);
        // ay counts from the bottom while the picture's own y runs from its top, hence 1 - ay.
        // With ay = 0 the picture is raised by its full height and stands on the anchor.
        cairo_translate(cr_, -ax * fw, -(1 - ay) * fh);
        // Frames hold two pixels for a point. Together with the doubling in the constructor this
        // draws them pixel for pixel when sx and sy are 1.
        cairo_scale(cr_, 0.5, 0.5);
        cairo_set_source_surface(cr_, s, 0, 0);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
        // The box takes in anchor and scale but neither camera nor rotation. It is in scene
        // coordinates, so it can be fed straight into another put under the same camera.
        return {x - ax * fw * sx, y - ay * fh * sy, fw * sx, fh * sy};
    }
    // Gives the unscaled size in points without drawing, for layouts that need a width before the
    // frame is placed. The position is 0, and an unknown name gives an empty box without a
    // message.
    Box size(const std::string& name) const {
        auto it = frames_.find(name);
        if (it == frames_.end()) return {0, 0, 0, 0};
        return {0, 0, cairo_image_surface_get_width(it->second) / 2.0,
                cairo_image_surface_get_height(it->second) / 2.0};
    }
    // Darkens what has been painted so far, over the whole surface and whatever the camera. Frames
    // placed afterwards keep full brightness, so call it between the backdrop and the popup.
    void dim(double alpha) {
        cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
        cairo_paint(cr_);
    }
    // Writes a line of text centred on (x, y), with y upwards and the camera applied as in put.
    void label(const std::string& s, double x, double y, double size, Col c = kWhite) {
        TextStyle st;
        st.font = Font::Latin;
        st.size = size;
        st.fill = c;
        st.outlineWidth = 1.5;
        text(cr_, s, x + camX_, h_ - (y + camY_), st);
    }
    // Moves the view so that scene point (dx, dy) lands in the bottom left corner. It affects
    // later calls only, and camera(0, 0) brings back the plain screen.
    void camera(double dx, double dy) {
        camX_ = -dx;
        camY_ = -dy;
    }
    // Saves the picture as it stands. Painting can go on afterwards, and some scenes use that to
    // write a second picture with more on top.
    void write(const std::string& path) { cairo_surface_write_to_png(surface_, path.c_str()); }
    cairo_t* cr() { return cr_; }

private:
    const std::map<std::string, cairo_surface_t*>& frames_;
    double h_;
    double camX_ = 0, camY_ = 0;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Builds a frame name from a pattern that must hold exactly one integer placeholder:
// "main_back_%d_2.png" with 3 gives "main_back_3_2.png". Results are cut at 127 characters. f2
// does the same for two integers.
std::string f(const char* pattern, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
std::string f2(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Paints a match from back to front: field, fielders, batter, pitcher, ball, catcher. set picks
// the background pictures, crowdFrame the variant of the upper pieces for sets 1 to 3, and a ballY
// of 0 leaves the ball out. Much of it lies above or beside the screen and shows only when the
// camera has moved.
void matchScene(Screen& s, int set, int pitcher, int crowdFrame, double ballY) {
    const double b = H / 480.0, cx = W / 2, cy = H / 2;
    // Field pieces.
    Screen::Box field = s.put(f("main_back_%d_2.png", set), cx, 0, 0.5, 0);
    // The side pieces hang on the centre piece's box and reach one point into it, so no gap can
    // show at the seam. The upper row starts at H - 1 for the same reason.
    s.put(f("main_back_%d_1.png", set), field.x + 1, cy, 1, 0.5);
    s.put(f("main_back_%d_3.png", set), field.right() - 1, 0, 0, 0);
    // Set 4 has a single picture for each upper piece, so crowdFrame has no effect there. The
    // other sets put it into the name.
    if (set == 4) {
        s.put("main_back_4_4.png", field.x + 1, H - 1, 1, 0);
        s.put("main_back_4_5.png", cx, H - 1, 0.5, 0);
        s.put("main_back_4_6.png", field.right() - 1, H - 1, 0, 0);
    } else {
        s.put(f2("main_back_%d_4_%d.png", set, crowdFrame), field.x + 1, H - 1, 1, 0);
        s.put(f2("main_back_%d_5_%d.png", set, crowdFrame), cx, H - 1, 0.5, 0);
        s.put(f2("main_back_%d_6_%d.png", set, crowdFrame), field.right() - 1, H - 1, 0, 0);
    }
    // What the field piece leaves of the screen's width: 0 for a piece 320 points wide, negative
    // for a wider one, which pushes the outer fielders further out.
    const double o = W - field.w;
    // Fielders and catcher of set 4 come from id 22 whatever pitcher is passed. In the other sets
    // they share the pitcher's id.
    const int team = set == 4 ? 22 : pitcher;
    const double fw = s.size(f2("main_enemy_%d_outfield_%d.png", team, 1)).w;
    // Feet positions, since the fielders are anchored at their bottom centre. The first two mirror
    // each other around the middle: their x values add up to W. From the third entry on, y is
    // above H, so those fielders are off the top of an unmoved screen.
    const double pts[7][2] = {{o - cx + 0.035 * fw, 0.71 * H},
                              {1.5 * W - o - 0.035 * fw, 0.71 * H},
                              {o - cx + 0.035 * fw, 1.2 * H},
                              {1.5 * W - o, 1.2 * H},
                              {0.15 * W, 1.05 * H},
                              {0.85 * W, 1.05 * H},
                              {0.55 * W, 1.425 * H}};
    for (int i = 0; i < 7; ++i)
        s.put(f2("main_enemy_%d_outfield_%d.png", team, 1 + (i % 2)), pts[i][0], pts[i][1], 0.5, 0);
    // b stretches a distance from a 480 point high layout to this screen, so the batter stands 25
    // * 568 / 480, about 29.6 points, left of the middle. Scenes that place another batter pose
    // repeat this position, so change them together.
    Screen::Box batter = s.put("main_player_stay_1.png", cx - 25 * b, 100, 0.5, 0);
    s.put(f("main_enemy_%d_stay.png", pitcher), cx, 455, 0.5, 0);
    if (ballY > 0) {
        s.put("main_ball_shadow.png", cx, ballY - 25, 0.5, 0.5);
        s.put("main_ball.png", cx, ballY, 0.5, 0.5);
    }
    // The catcher comes last to stand in front of the ball and the batter. With anchor 0.75 a
    // quarter of its height rises above the batter's feet line.
    s.put(f("main_enemy_%d_catcher.png", team), cx, batter.y, 0.5, 0.75);
    if (set == 4) {
        s.put("main_back_4_cloud.png", 1.1 * W, H + 20, 0.5, 0.5);
        s.put("main_back_4_cloud.png", 0.2 * W, H + 170, 0.5, 0.5);
    }
}

// Draws the gauge, league name, pause button and two sample texts at fixed places on the screen.
// Since put follows the camera, set it back to (0, 0) before calling this.
void hud(Screen& s, int stage, double percent) {
    Screen::Box g = s.put("main_frame_gauge_empty.png", 10, H - 5, 0, 1);
    // The width is needed first because the bar's left end stays put while percent scales its x.
    // At percent 1 the bar ends 7.5 points inside the gauge's right edge. The height scale is
    // passed as 1, or it would shrink as well. A percent of 0 must skip the drawing, because cairo
    // treats a zero scale as an invalid matrix and stops drawing with that context.
    const Screen::Box bar = s.size("main_frame_gauge_percent.png");
    // The bar shrinks towards its left end: crop by drawing it scaled in x is close enough here.
    if (percent > 0)
        s.put("main_frame_gauge_percent.png", g.x + g.w - 7.5 - bar.w, g.y + g.h / 2, 0, 0.5, percent, 1);
    s.put(f("main_league_name_%d.png", stage), g.x + 5.5, g.y + g.h / 2, 0, 0.5);
    s.put("main_frame_pause.png", W - 10, H - 5, 1, 1);
    s.label("-204", g.right() + 24, g.y + 8, 14, hex(0xFFE25A));
    s.label("0m", W - 25, 70, 18);
}

// Frames side by side at full size on a grey ground, rows of `columns`.
void strip(const std::map<std::string, cairo_surface_t*>& frames, const std::vector<std::string>& names,
           int columns, const std::string& path) {
    // The cell takes the largest width and the largest height found, so every frame fits in any
    // place.
    int cellW = 0, cellH = 0;
    for (const auto& n : names) {
        auto it = frames.find(n);
        if (it == frames.end()) continue;
        cellW = std::max(cellW, cairo_image_surface_get_width(it->second));
        cellH = std::max(cellH, cairo_image_surface_get_height(it->second));
    }
    // Rounds up so that a part-filled last row still gets its space: 8 names in 4 columns give 2
    // rows, 9 would give 3.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW * columns, cellH * rows);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.55, 0.62, 0.55);
    cairo_paint(cr);
    for (size_t i = 0; i < names.size(); ++i) {
        auto it = frames.find(names[i]);
        // A missing frame leaves its cell empty, and the ones after it keep their places.
        if (it == frames.end()) continue;
        cairo_set_source_surface(cr, it->second, static_cast<double>((i % columns) * cellW),
                                 static_cast<double>((i / columns) * cellH));
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, path.c_str());
    cairo_surface_destroy(out);
}

}  // namespace

// Writes the pictures into dir, which is made if needed; create_directories throws when it cannot.
// The surfaces are only read and stay with the caller. File names are fixed, so a new run replaces
// the earlier pictures.
void writeMockups(const std::map<std::string, cairo_surface_t*>& frames, const std::string& dir) {
    std::filesystem::create_directories(dir);
    strip(frames,
          {"main_player_stay_1.png", "main_player_stay_2.png", "main_player_swing_1.png",
           "main_player_swing_2.png", "main_player_swing_3.png", "main_player_swing_4.png",
           "main_player_win.png", "main_player_lose.png"},
          4, dir + "/strip_batter.png");
    for (int group = 0; group < 4; ++group) {
        std::vector<std::string> names;
        // Groups hold ids 1-6, 7-12, 13-18 and 19-22, the last cut short by the limit of 22. An id
        // adds nine names, which matches the nine columns below, so a row shows one pitcher.
        // Adding a pose here means changing the column count too.
        for (int id = group * 6 + 1; id <= std::min(22, group * 6 + 6); ++id) {
            names.push_back(f("main_enemy_%d_stay.png", id));
            for (int k = 1; k <= 4; ++k) names.push_back(f2("main_enemy_%d_throw_%d.png", id, k));
            names.push_back(f2("main_enemy_%d_outfield_%d.png", id, 1));
            names.push_back(f2("main_enemy_%d_outfield_%d.png", id, 2));
            names.push_back(f("main_enemy_%d_catcher.png", id));
            names.push_back(f("main_select2_enemy%d.png", id));
        }
        strip(frames, names, 9, dir + "/strip_pitchers_" + std::to_string(group + 1) + ".png");
    }
    const double cx = W / 2, cy = H / 2, b = H / 480.0;
    // A match of each picture set, at rest with the ball in the perfect zone.
    const int pitchers[4] = {1, 9, 17, 22};
    for (int set = 1; set <= 4; ++set) {
        Screen s(frames);
        matchScene(s, set, pitchers[set - 1], 1, 0.39 * H);
        // Sets 1, 2 and 3 show league names 1, 3 and 5, and set 4 shows 6.
        hud(s, set == 4 ? 6 : set * 2 - 1, 0.7);
        s.write(dir + "/match_" + std::to_string(set) + ".png");
        Screen up(frames);
        // Looks at the area above the field: scene x 60 and y 558 become the bottom left corner.
        // The ball below, at y = 1.45 * 568 + 160 = 983.6, therefore shows about 426 points up the
        // screen.
        up.camera(60, H - 10);
        matchScene(up, set, pitchers[set - 1], 2, 0);
        up.put("main_ball.png", cx + 40, 1.45 * H + 160, 0.5, 0.5, 1.2);
        up.put("main_effect_perfect_1.png", cx + 40, 1.45 * H + 160 - 4, 0.5, 0.5);
        // Without this reset the gauge and buttons would be placed in the scene and fall outside
        // the picture.
        up.camera(0, 0);
        hud(up, set == 4 ? 6 : set * 2 - 1, 0.4);
        up.write(dir + "/match_" + std::to_string(set) + "_up.png");
    }
    // Swing, rating, effects.
    {
        Screen s(frames);
        matchScene(s, 1, 5, 1, 0);
        s.put("main_player_swing_2.png", cx - 25 * b, 100, 0.5, 0);
        s.put("main_ef_perfect.png", W / 2, 0.85 * H / 2, 0.5, 0.5, 3.0);
        s.put("main_effect_hit.png", W / 2, 190, 0.5, 0.5);
        s.put("main_ef_up_4.png", cx - 25 * b - 70 + 0.45 * 140, 100 - 10, 0.5, 0);
        s.put("main_ef_icon_up_1.png", cx - 25 * b - 70 + 20, 100 + 170 - 20, 0.5, 1);
        s.put("main_ef_down_4.png", cx, 455, 0.5, 0);
        s.put("main_ef_icon_down_1.png", cx - 32 + 64 - 20, 455 + 78 - 20, 0.5, 1);
        hud(s, 1, 0.3);
        s.write(dir + "/match_hit.png");
    }
    // Tutorial 3 with the finger, and a miss.
    {
        Screen s(frames);
        matchScene(s, 1, 1, 1, 0.39 * H);
        hud(s, 1, 1.0);
        Screen::Box p = s.put("main_tutorial_back.png", W / 2, H * 0.65, 0.5, 0.5);
        s.put("main_tutorial_text_3.png", p.midX(), p.midY());
        // Anchored at its top left, the finger starts 20 points below the panel's lower edge and
        // follows the panel when that moves.
        s.put("main_tutorial_finger.png", p.midX(), p.y - 20, 0, 1);
        s.write(dir + "/match_tutorial.png");
        Screen m(frames);
        matchScene(m, 2, 12, 1, 0);
        m.put("main_player_lose.png", cx - 25 * b, 100, 0.5, 0);
        m.put("main_ef_fast.png", W / 2, 0.85 * H / 2, 0.5, 0.5, 2.25);
        hud(m, 3, 0.5);
        m.write(dir + "/match_miss.png");
    }
    // The win popup with its badge and gem count, the video offer and the item chance.
    {
        Screen s(frames);
        matchScene(s, 1, 3, 1, 0);
        s.put("main_player_win.png", cx - 25 * b, 100, 0.5, 0);
        hud(s, 1, 0.0);
        // Anchored at its bottom, so the popup fills upwards from mid-screen. Logo, badge, gem
        // count and buttons are measured from its box, and the badge's top touches the logo's
        // lower edge.
        Screen::Box pop = s.put("main_popup_frame.png", 0.5 * W, 0.5 * H, 0.5, 0);
        Screen::Box logo = s.put("main_popup_logo_win.png", pop.midX(), pop.top() - 20, 0.5, 1);
        s.put("main_popup_5get.png", pop.midX(), logo.y, 0.5, 1);
        Screen::Box icon =
            s.put("main_popup_icon_diamond.png", pop.midX() - 20, pop.y + 0.4 * pop.h, 0.5, 0.65);
        s.label("25", icon.right() + 18, pop.y + 0.4 * pop.h, 16, kInk);
        Screen::Box close = s.put("main_popup_btn_close.png", pop.midX(), pop.y + 10, 0.5, 0);
        s.put("main_popup_btn_movie_1.png", close.right() + 5, pop.y + 10, 0, 0);
        s.write(dir + "/popup_win.png");
        Screen v(frames);
        matchScene(v, 1, 3, 1, 0);
        hud(v, 1, 0.0);
        Screen::Box pop2 = v.put("main_popup_frame.png", 0.5 * W, 0.5 * H, 0.5, 0);
        Screen::Box logo2 = v.put("main_popup_logo_lose.png", pop2.midX(), pop2.top() - 20, 0.5, 1);
        v.put("main_popup_1get.png", pop2.midX(), logo2.y, 0.5, 1);
        v.put("main_popup_sc_chance.png", pop2.midX(), pop2.midY());
        Screen::Box dlg = v.put("movie_popup_back.png", 0.5 * W, 0.5 * H - 200, 0.5, 0);
        // The two buttons sit 62 points either side of a line half a screen from the dialog's left
        // edge. That line is the dialog's middle when it is 320 points wide.
        v.put("movie_popup_btn_yes.png", dlg.x + 0.5 * W - 62, dlg.y + 25);
        v.put("movie_popup_btn_no.png", dlg.x + 0.5 * W + 62, dlg.y + 25);
        v.write(dir + "/popup_lose_video.png");
        Screen c(frames);
        matchScene(c, 1, 3, 1, 0);
        // Comes after the match and before the item panel, so only the match goes dark.
        c.dim(0.7);
        c.put("main_sc_frame.png", cx, cy);
        // Centres of the three places, x = 56, 160 and 264. The second picture below uses the same
        // array so that both line up.
        const double bx[3] = {cx - 104, cx, cx + 104};
        for (int i = 0; i < 3; ++i) c.put(f("main_sc_%d_1.png", i + 1), bx[i], 0.55 * H);
        c.put("main_tutorial_finger.png", bx[1], 0.55 * H - 42 + 20, 0.5, 1, 0.85);
        c.put("main_sc_text_1.png", cx, 0.4 * H);
        c.write(dir + "/item_chance.png");
        Screen c2(frames);
        matchScene(c2, 1, 3, 1, 0);
        c2.dim(0.7);
        c2.put("main_sc_frame.png", cx, cy);
        for (int i = 0; i < 3; ++i) c2.put(f("main_sc_%d_1.png", i + 1), bx[i], 0.55 * H);
        // The three frames share the centre of the third place and are stacked in this order, the
        // last one on top.
        c2.put("main_sc_back.png", bx[2], 0.55 * H);
        c2.put("main_select2_frame_item_icon_2.png", bx[2], 0.55 * H);
        c2.put("main_sc_3_6.png", bx[2], 0.55 * H);
        c2.put("main_sc_text_3.png", cx, 0.4 * H);
        c2.write(dir + "/item_chance_open.png");
    }
    // Pause menu.
    {
        Screen s(frames);
        matchScene(s, 3, 18, 1, 300);
        hud(s, 5, 0.6);
        // After hud, so the gauge and pause button darken with the match while the menu buttons
        // stay bright.
        s.dim(0.5);
        const Screen::Box r = s.size("main_btn_backgame.png");
        // Half a button plus 7.5 points to either side of the middle leaves a gap of 15. Both
        // buttons are placed by this one's width.
        s.put("main_btn_backgame.png", cx - r.w / 2 - 7.5, 0.3 * H);
        s.put("main_btn_backtitle.png", cx + r.w / 2 + 7.5, 0.3 * H);
        const Screen::Box m = s.size("main_btn_abc.png");
        s.put("main_btn_abc.png", cx, 0.3 * H - m.h - 10);
        s.write(dir + "/pause.png");
    }
    // Title.
    {
        Screen s(frames);
        s.put("title_back.png", cx, 0, 0.5, 0);
        s.put("title_title.png", W * 0.5, H - 65, 0.5, 1);
        // As TitleLayer places them, on the picture's diamond left of the buttons.
        s.put("main_player_stay_1.png", cx - 122, 60, 0.5, 0, 0.8);
        s.put("main_enemy_1_stay.png", cx - 87, 310, 0.5, 0);
        s.put("title_btn_start.png", W * 0.5, H * 0.385);
        s.put("title_btn_abc.png", W * 0.5, H * 0.17);
        const Screen::Box t = s.size("title_btn_twitter.png");
        // Puts the top edge of the button row 12 points below the top of the screen. The sound and
        // help buttons reuse the first one's size for their positions.
        const double y = H - t.h * 0.5 - 12;
        s.put("title_btn_twitter.png", cx - t.w / 2 - 15, y);
        s.put("title_btn_sound_on.png", cx + t.w / 2 + 15, y);
        s.put("title_btn_help.png", t.w / 2 + 12, y);
        s.write(dir + "/title.png");
    }
    // Stage list with a loading overlay, then the match detail.
    {
        Screen s(frames);
        s.put("select_back.png", W * 0.5, 0, 0.5, 0);
        Screen::Box frame = s.put("main_select_frame.png", W * 0.5, H * 0.5);
        for (int i = 0; i < 6; ++i) {
            // Sample progress: stages 1 to 3 are cleared, 4 is open but not cleared, 5 and 6 are
            // locked.
            const bool locked = i > 3;
            Screen::Box btn =
                s.put(locked ? "main_select_btn_stage_lock.png" : f("main_select_btn_stage_%d.png", i + 1),
                      (103 * i + 62) * 0.5, H * 0.535);
            s.put(i < 3 ? f("main_select_stage_clear_%d.png", i + 1) : "main_select_stage_unclear.png",
                  btn.midX(), btn.y - 5, 0.5, 1);
        }
        const Screen::Box back = s.size("main_select_btn_back.png");
        s.put("main_select_btn_back.png", W * 0.5, frame.y + 0.65 * back.h, 0.5, 0);
        s.write(dir + "/select_list.png");
        // The list has already been written, so the same Screen can be darkened and given the
        // loading button for the second file.
        s.dim(180.0 / 255);
        Screen::Box lb = s.put("loading_btn_1.png", cx, H * 0.3);
        s.put("loading_gage.png", lb.x + lb.w * 0.235, lb.midY());
        s.write(dir + "/loading.png");
    }
    for (int stage = 1; stage <= 6; ++stage) {
        Screen s(frames);
        const double r = 1.0;
        s.put("select_back.png", W * 0.5, 0, 0.5, 0);
        Screen::Box fb = s.put(f("main_select2_frame_%d.png", stage), W * 0.5, H - 35 * r, 0.5, 1);
        const Screen::Box bb = s.size("main_select2_btn_back.png");
        // The button centres lie one button height above the frame's lower edge, which leaves half
        // a height free beneath them.
        const double by = fb.y + bb.h;
        s.put("main_select2_btn_back.png", cx - bb.w - 10, by);
        s.put("main_select2_btn_play.png", cx, by);
        s.put("main_select2_btn_save.png", cx + bb.w + 10, by);
        // Line-ups by stage, read with stage - 1. Stages 1 to 4 take five ids in a row, while 5
        // and 6 pick from those groups and add 21. The sixth place in the row is the stage's
        // trophy.
        const int ids[6][5] = {{1, 2, 3, 4, 5},      {6, 7, 8, 9, 10},   {11, 12, 13, 14, 15},
                               {16, 17, 18, 19, 20}, {4, 9, 14, 19, 21}, {5, 10, 15, 20, 21}};
        // Indexes into the row, counted from 0: M is the entry that gets the player and choice
        // marks, S the one that gets the save mark.
        const int M = 2, S = 1;
        Screen::Box current{0, 0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            const std::string pic = i < 5 ? f("main_select2_enemy%d.png", ids[stage - 1][i])
                                          : f("main_select2_trophy_%d.png", stage);
            Screen::Box p = s.put(pic, (77 * i + 50) * 0.5, fb.top() - 0.325 * fb.h, 0.5, 1, 0.7);
            if (i == S) s.put("main_select2_save.png", p.right(), p.top() + 4.5, 1, 0);
            s.put("main_select2_blank.png", p.midX(), p.y - 7.5, 0.5, 1, 0.7);
            // Kept for after the loop, so the two marks are painted over the whole row and no
            // later entry can cover them.
            if (i == M) current = p;
        }
        s.put("main_select2_player.png", current.midX(), current.y - 7.5, 0.5, 1, 0.7);
        s.put("main_select2_enemy_choice.png", current.midX(), current.midY(), 0.5, 0.5, 0.7);
        Screen::Box panel = s.put("main_select2_frame_item.png", fb.right() - 5, fb.top() - 10, 1, 1);
        const Screen::Box ic = s.size("main_select2_frame_item_icon_1.png");
        s.put("main_select2_frame_item_icon_1.png", panel.midX(), panel.midY() + (ic.h + 18) / 2);
        s.put("main_select2_frame_item_use.png", panel.midX() - ic.w / 2 - 2.5,
              panel.midY() + (ic.h + 18) / 2, 1, 0.5);
        s.label("3", fb.right() - 27, fb.midY() + 52, 12);
        s.label("0", fb.right() - 27, fb.midY() - 3, 12);
        s.write(dir + "/select_detail_" + std::to_string(stage) + ".png");
        // One popup picture is enough, so it is added to stage 1 only, after that stage's plain
        // detail has been written.
        if (stage == 1) {
            Screen::Box pop = s.put("main_select2_popup_frame.png", W * 0.5, fb.y + 5, 0.5, 0);
            const Screen::Box t = s.size("main_select2_popup_text.png");
            s.put("main_select2_popup_text.png", W * 0.5, pop.top() - 2 * t.h);
            const Screen::Box yb = s.size("main_select2_popup_btn_yes.png");
            s.put("main_select2_popup_btn_yes.png", cx - yb.w / 2 - 12.5, pop.y + 1.25 * yb.h);
            s.put("main_select2_popup_btn_no.png", cx + yb.w / 2 + 12.5, pop.y + 1.25 * yb.h);
            s.write(dir + "/select_save_popup.png");
        }
    }
    {
        Screen s(frames);
        s.put("select_back.png", W * 0.5, 0, 0.5, 0);
        Screen::Box p = s.put("main_tutorial_back.png", W * 0.5, H * 0.5 + 25, 0.5, 0);
        s.put("main_tutorial_text_7.png", p.midX(), p.midY());
        // The turn is about the top right anchor: at 90 degrees the picture ends up above and to
        // the left of that point, and at 180, as further down, above and to the right.
        s.put("main_tutorial_finger.png", p.right() - 1.5 * 40, p.top() + 20, 1, 1, 1, -1, 1, 90);
        Screen::Box p1 = s.put("main_tutorial_back.png", W * 0.5, H - 35, 0.5, 1);
        s.put("main_tutorial_text_4.png", p1.midX(), p1.midY());
        s.put("main_tutorial_finger.png", p1.right() - 40, p1.y - 35, 1, 1, 1, -1, 1, 180);
        s.write(dir + "/select_tutorials.png");
    }
    // Stage clear.
    {
        Screen s(frames);
        s.put("ending_back.png", cx, cy);
        const Screen::Box bt = s.size("ending_btn_twitter.png");
        const double y = 320;
        Screen::Box tw = s.put("ending_btn_twitter.png", cx - bt.w - 10, y, 0.5, 0);
        s.put("ending_btn_nextstage.png", cx, y, 0.5, 0);
        s.put("ending_btn_stageselect.png", cx + bt.w + 10, y, 0.5, 0);
        s.put("ending_btn_title.png", cx, y - 1.15 * bt.h, 0.5, 0);
        s.put("ending_rogo_congratu.png", cx, 455, 0.5, 0);
        s.put("ending_rogo_ef_3.png", cx, 455, 0.5, 0);
        // Hangs from the middle of the left button's top edge at a fifth of its size, turned by 10
        // degrees about its top left corner.
        s.put("ending_cutin_3.png", tw.midX(), tw.top(), 0, 1, 0.2, -1, 1, 10);
        s.write(dir + "/ending.png");
        Screen s2(frames);
        s2.put("ending_back.png", cx, cy);
        const Screen::Box c = s2.size("ending_cutin_1.png");
        // The top left anchor with half the width taken off centres the picture across the screen.
        s2.put("ending_cutin_1.png", cx - c.w / 2, H * 0.725 + 0.75 * c.h, 0, 1);
        s2.write(dir + "/ending_cutin.png");
    }
    {
        Screen s(frames);
        s.put("title_back.png", cx, 0, 0.5, 0);
        // Only the height is stretched, by 568 / 480: a back picture 480 points high then fills
        // the screen from top to bottom.
        s.put("help_back.png", cx, cy, 0.5, 0.5, 1, b);
        s.put("help_help.png", cx, cy, 0.5, 0.5, 1);
        s.write(dir + "/help.png");
    }
}

}  // namespace art
