#include "Manifest.h"

#include <cstdio>

namespace art {

const std::vector<SheetInfo>& sheets() {
    static const std::vector<SheetInfo> list = {
        // Loaded once at launch and kept for the whole run.
        {"main_gameimage_12", "startup"},
        {"main_gameimage_enemy", "startup"},
        {"main_gameimage_select_1", "startup"},
        {"main_gameimage_select_2", "startup"},
        {"title_gameimage", "startup"},
        {"ending_gameimage", "startup"},
        {"ending_gameimage_cutin", "startup"},
        // Loaded by the loading overlay; only one group is resident at a time.
        {"main_gameimage_1", "A"},
        {"main_gameimage_2", "A"},
        {"main_gameimage_3", "A"},
        {"main_gameimage_4", "B"},
        {"main_gameimage_5", "B"},
        {"main_gameimage_6", "B"},
        {"main_gameimage_7", "C"},
        {"main_gameimage_8", "C"},
        {"main_gameimage_9", "C"},
        {"main_gameimage_10", "D"},
        {"main_gameimage_11", "D"},
        // Added while a loading or pause overlay exists, removed with it.
        {"loading/main_gameimage_loading", "loading"},
    };
    return list;
}

namespace {

std::string fmt(const char* pattern, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

std::string fmt2(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

}  // namespace

// Backgrounds are drawn for the tallest phone, 9:21 (746.7 x 320 points),
// and the widest, 3:4, where a 568-point picture scaled to the window's
// height is 426.7 points wide. Pixels, at two per point.
constexpr int kTallestScreen = 1500;
constexpr int kWidestScreen = 864;
// The stands reach from the field's top (568 points) to 1500 points: the
// highest a followed ball takes the camera on a 9:21 screen, plus its half view.
constexpr int kStandHeight = 1864;

std::vector<Frame> buildManifest() {
    std::vector<Frame> m;
    auto add = [&](std::string name, const char* sheet, int w, int h, const char* routine, int a = 0,
                   int b = 0) {
        m.push_back({std::move(name), sheet, w, h, routine, a, b});
    };

    // ---- main_gameimage_12: everything a match shows whatever the stage.
    // The ball, the batter and the hit spark are also used by the title's
    // batting intro, so they must live in a start-up sheet anyway; the HUD,
    // ratings, popup and item effects follow them so that the stage sheets hold
    // nothing but the ball park of their own picture set.
    const char* S12 = "main_gameimage_12";
    add("main_ball.png", S12, 32, 32, "ball");
    add("main_ball_shadow.png", S12, 32, 12, "ballShadow");
    add("main_ball_ring.png", S12, 56, 56, "ballCue", 0);
    add("main_ball_mark.png", S12, 52, 52, "ballCue", 1);
    for (int k = 1; k <= 2; ++k) add(fmt("main_effect_enemy_%d.png", k), S12, 48, 88, "ballTrail", k);
    for (int k = 1; k <= 2; ++k) add(fmt("main_effect_perfect_%d.png", k), S12, 88, 88, "perfectAura", k);
    add("main_effect_hit.png", S12, 144, 144, "hitSpark");
    // Ratings are shown at 3x / 2.25x, so they are drawn small and bold.
    add("main_ef_perfect.png", S12, 212, 68, "rating", 0);
    add("main_ef_nice.png", S12, 160, 68, "rating", 1);
    add("main_ef_fast.png", S12, 180, 72, "rating", 2);
    add("main_ef_slow.png", S12, 180, 72, "rating", 3);
    add("main_frame_gauge_empty.png", S12, 392, 60, "gaugeFrame");
    add("main_frame_gauge_percent.png", S12, 232, 32, "gaugeBar");
    add("main_frame_gauge_tutorial.png", S12, 424, 92, "gaugeGlow");
    for (int s = 1; s <= 6; ++s) add(fmt("main_league_name_%d.png", s), S12, 136, 40, "leagueName", s);
    add("main_frame_pause.png", S12, 68, 68, "pauseButton");
    // The batter: one canvas for every pose, so the feet stay on the anchor.
    for (int k = 1; k <= 2; ++k) add(fmt("main_player_stay_%d.png", k), S12, 280, 340, "batter", k - 1);
    for (int k = 1; k <= 4; ++k) add(fmt("main_player_swing_%d.png", k), S12, 280, 340, "batter", 1 + k);
    add("main_player_win.png", S12, 280, 340, "batter", 6);
    add("main_player_lose.png", S12, 280, 340, "batter", 7);
    for (int k = 1; k <= 8; ++k) add(fmt("main_ef_up_%d.png", k), S12, 220, 340, "powerRise", k);
    for (int k = 1; k <= 8; ++k) add(fmt("main_ef_down_%d.png", k), S12, 168, 220, "slowFall", k);
    for (int k = 1; k <= 5; ++k) add(fmt("main_ef_icon_up_%d.png", k), S12, 60, 60, "itemIcon", 1, k);
    for (int k = 1; k <= 5; ++k) add(fmt("main_ef_icon_down_%d.png", k), S12, 52, 52, "itemIcon", 2, k);
    // The match-end popup and its video offer.
    add("main_popup_frame.png", S12, 560, 440, "popupFrame");
    add("main_popup_logo_win.png", S12, 380, 104, "popupLogo", 1);
    add("main_popup_logo_lose.png", S12, 380, 104, "popupLogo", 0);
    add("main_popup_5get.png", S12, 420, 56, "gemBadge", 5);
    add("main_popup_3get.png", S12, 420, 56, "gemBadge", 3);
    add("main_popup_1get.png", S12, 420, 56, "gemBadge", 1);
    add("main_popup_icon_diamond.png", S12, 60, 52, "diamond");
    add("main_popup_btn_close.png", S12, 224, 80, "button", 10);
    for (int k = 1; k <= 2; ++k) add(fmt("main_popup_btn_movie_%d.png", k), S12, 144, 80, "movieButton", k);
    add("main_popup_sc_chance.png", S12, 480, 128, "chanceBanner");
    add("movie_popup_back.png", S12, 640, 320, "movieDialog");
    add("movie_popup_btn_yes.png", S12, 208, 80, "button", 11);
    add("movie_popup_btn_no.png", S12, 208, 80, "button", 12);

    // ---- main_gameimage_enemy: every pitcher's match figures. All 22 teams
    // sit in a start-up sheet because the line-ups are data and the last two
    // leagues reuse pitchers of the earlier ones: whichever id a stage names,
    // its pitcher, catcher and fielders resolve in every group. Pitcher 1 is
    // also the title screen's pitcher.
    const char* SE = "main_gameimage_enemy";
    for (int id = 1; id <= kPitcherCount; ++id) {
        add(fmt("main_enemy_%d_stay.png", id), SE, 128, 156, "pitcher", id, 0);
        for (int k = 1; k <= 4; ++k)
            add(fmt2("main_enemy_%d_throw_%d.png", id, k), SE, 128, 156, "pitcher", id, k);
        for (int k = 1; k <= 2; ++k)
            add(fmt2("main_enemy_%d_outfield_%d.png", id, k), SE, 60, 76, "fielder", id, k);
        add(fmt("main_enemy_%d_catcher.png", id), SE, 168, 144, "catcher", id);
    }

    // ---- main_gameimage_select_1: the stage list, its background and the
    // item chance overlay (opened from any match's popup, so start-up too).
    const char* SS1 = "main_gameimage_select_1";
    add("select_back.png", SS1, 640, kTallestScreen, "selectBack");
    add("main_select_frame.png", SS1, 632, 560, "stageListFrame");
    // 44 points wide: six of them 51.5 points apart fit inside the frame's track.
    for (int s = 1; s <= 6; ++s) add(fmt("main_select_btn_stage_%d.png", s), SS1, 88, 128, "stageButton", s);
    add("main_select_btn_stage_lock.png", SS1, 88, 128, "stageButton", 0);
    for (int s = 1; s <= 6; ++s) add(fmt("main_select_stage_clear_%d.png", s), SS1, 100, 44, "clearMark", s);
    add("main_select_stage_unclear.png", SS1, 100, 44, "clearMark", 0);
    add("main_select_btn_back.png", SS1, 220, 76, "button", 1);
    add("main_sc_frame.png", SS1, 600, 500, "chanceFrame");
    for (int box = 1; box <= 3; ++box)
        for (int k = 1; k <= 9; ++k)
            add(fmt2("main_sc_%d_%d.png", box, k), SS1, 168, 168, "chanceBox", box, k);
    add("main_sc_back.png", SS1, 168, 168, "chanceGlow");
    for (int k = 1; k <= 3; ++k) add(fmt("main_sc_text_%d.png", k), SS1, 520, 72, "chanceText", k);

    // ---- main_gameimage_select_2: a stage's match detail, the portraits of
    // every pitcher id, the trophies and the tutorial panels (shown in the
    // first match, after the first win and on the select screen).
    const char* SS2 = "main_gameimage_select_2";
    for (int s = 1; s <= 6; ++s) add(fmt("main_select2_frame_%d.png", s), SS2, 632, 460, "detailFrame", s);
    for (int id = 1; id <= kPitcherCount; ++id)
        add(fmt("main_select2_enemy%d.png", id), SS2, 104, 120, "portrait", id);
    for (int s = 1; s <= 6; ++s) add(fmt("main_select2_trophy_%d.png", s), SS2, 104, 120, "trophy", s);
    add("main_select2_blank.png", SS2, 104, 32, "namePlate");
    add("main_select2_player.png", SS2, 140, 56, "playerMarker");
    add("main_select2_save.png", SS2, 88, 40, "saveFlag");
    add("main_select2_enemy_choice.png", SS2, 120, 136, "choiceRing");
    add("main_select2_frame_item.png", SS2, 132, 280, "itemPanel");
    add("main_select2_frame_item_icon_1.png", SS2, 76, 76, "itemSwitch", 1);
    add("main_select2_frame_item_icon_2.png", SS2, 76, 76, "itemSwitch", 2);
    add("main_select2_frame_item_use.png", SS2, 80, 44, "itemUse");
    add("main_select2_record.png", SS2, 600, 248, "recordBoard");
    add("main_select2_btn_back.png", SS2, 192, 80, "button", 2);
    add("main_select2_btn_play.png", SS2, 192, 80, "button", 3);
    add("main_select2_btn_save.png", SS2, 192, 80, "button", 4);
    add("main_select2_popup_frame.png", SS2, 568, 300, "savePopup");
    add("main_select2_popup_text.png", SS2, 500, 64, "savePopupText");
    add("main_select2_popup_btn_yes.png", SS2, 192, 80, "button", 5);
    add("main_select2_popup_btn_no.png", SS2, 192, 80, "button", 6);
    add("main_tutorial_back.png", SS2, 600, 220, "tutorialPanel");
    for (int k = 1; k <= 7; ++k) add(fmt("main_tutorial_text_%d.png", k), SS2, 540, 164, "tutorialText", k);
    add("main_tutorial_finger.png", SS2, 80, 104, "finger");

    // ---- title_gameimage: the title screen and the help pages it opens.
    const char* ST = "title_gameimage";
    add("title_back.png", ST, kWidestScreen, kTallestScreen, "titleBack");
    add("title_title.png", ST, 580, 230, "logo");
    add("title_btn_start.png", ST, 360, 120, "button", 20);
    add("title_btn_abc.png", ST, 300, 88, "button", 21);
    add("title_btn_twitter.png", ST, 88, 88, "roundIcon", 1);
    add("title_btn_sound_on.png", ST, 88, 88, "roundIcon", 2);
    add("title_btn_sound_off.png", ST, 88, 88, "roundIcon", 3);
    add("title_btn_help.png", ST, 88, 88, "roundIcon", 4);
    add("title_btn_ranking.png", ST, 88, 88, "roundIcon", 5);
    add("title_btn_timing.png", ST, 88, 88, "roundIcon", 6);
    // The message box's button: the box can open on any screen, and this sheet is always in.
    add("common_btn_ok.png", ST, 240, 80, "button", 50);
    add("title_new.png", ST, 96, 44, "newBadge");
    add("help_back.png", ST, 640, 960, "helpBack");
    add("help_help.png", ST, 580, 840, "helpPage");
    add("help_btn_left.png", ST, 72, 88, "arrowButton", 0);
    add("help_btn_right.png", ST, 72, 88, "arrowButton", 1);
    add("help_point.png", ST, 28, 28, "helpPoint");

    // ---- ending_gameimage / ending_gameimage_cutin: the stage-clear screen.
    const char* SN = "ending_gameimage";
    add("ending_back.png", SN, kWidestScreen, kTallestScreen, "endingBack");
    add("ending_btn_title.png", SN, 192, 88, "button", 30);
    add("ending_btn_nextstage.png", SN, 192, 88, "button", 31);
    add("ending_btn_twitter.png", SN, 192, 88, "button", 32);
    add("ending_btn_stageselect.png", SN, 192, 88, "button", 33);
    add("ending_rogo_congratu.png", SN, 600, 160, "congratulations");
    add("ending_record.png", SN, 600, 248, "recordBoard");
    for (int k = 1; k <= 7; ++k) add(fmt("ending_rogo_ef_%d.png", k), SN, 600, 180, "logoShine", k);
    // Cut-ins for every stage number the clear screen can be shown with.
    for (int s = 1; s <= 6; ++s)
        add(fmt("ending_cutin_%d.png", s), "ending_gameimage_cutin", 500, 360, "cutin", s);

    // ---- Stage groups: each ball-park picture set is nine pieces (three
    // 320 x 568 point field pieces, three 320 x 932 stands in two crowd frames), three
    // per 2048 sheet, which is why groups A to C have three sheets each. The
    // last picture set has still stands, so it needs only two.
    const char* groupSheets[3][3] = {{"main_gameimage_1", "main_gameimage_2", "main_gameimage_3"},
                                     {"main_gameimage_4", "main_gameimage_5", "main_gameimage_6"},
                                     {"main_gameimage_7", "main_gameimage_8", "main_gameimage_9"}};
    for (int set = 1; set <= 3; ++set) {
        for (int piece = 1; piece <= 3; ++piece)
            add(fmt2("main_back_%d_%d.png", set, piece), groupSheets[set - 1][0], 640, 1136, "park", set,
                piece * 10);
        for (int frame = 1; frame <= 2; ++frame)
            for (int piece = 4; piece <= 6; ++piece)
                add(fmt2("main_back_%d_%d", set, piece) + fmt("_%d.png", frame), groupSheets[set - 1][frame],
                    640, kStandHeight, "park", set, piece * 10 + frame);
    }
    for (int piece = 1; piece <= 6; ++piece)
        add(fmt("main_back_4_%d.png", piece), piece <= 3 ? "main_gameimage_10" : "main_gameimage_11", 640,
            piece <= 3 ? 1136 : kStandHeight, "park", 4, piece * 10);
    // The cloud is the one translucent frame of the stage groups: it lives on a
    // sheet that stays RGBA, so every stage sheet is opaque and goes to the GPU as ETC1.
    add("main_back_4_cloud.png", S12, 440, 200, "parkCloud");

    // ---- loading/main_gameimage_loading: only what the loading overlay and
    // the pause menu show, because the sheet leaves the cache with them.
    const char* SL = "loading/main_gameimage_loading";
    add("loading_btn_1.png", SL, 400, 112, "loadingButton", 0);
    add("loading_btn_2.png", SL, 400, 112, "loadingButton", 1);
    add("loading_gage.png", SL, 64, 64, "spinner");
    add("main_btn_backgame.png", SL, 240, 88, "button", 40);
    add("main_btn_backtitle.png", SL, 240, 88, "button", 41);
    add("main_btn_abc.png", SL, 300, 80, "button", 42);
    return m;
}

}  // namespace art
