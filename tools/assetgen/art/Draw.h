/*
 * Declares the routines that paint sprites and screens as vector art on a cairo context, together
 * with the smaller painters they can share. The draw routines have one common signature, a
 * context, a canvas width and height and two ints, so a single function pointer type can hold each
 * of them; an int left unnamed here is one taken only to fit that shape. What the ints select
 * differs by routine, for instance a kind, a stage or a frame. The paint routines take a position
 * and a size or scale instead, so that one motif can be placed inside a larger picture.
 */
#pragma once
// Declarations of every drawing routine the manifest can name, grouped by the
// file that defines them. Each paints a w x h point canvas.

#include <cairo.h>

#include "Paint.h"

namespace art {

// Figures.cpp
void drawPitcher(cairo_t* cr, double w, double h, int id, int pose);
void drawFielder(cairo_t* cr, double w, double h, int id, int frame);
void drawCatcher(cairo_t* cr, double w, double h, int id, int);
void drawPortrait(cairo_t* cr, double w, double h, int id, int);
void drawBatter(cairo_t* cr, double w, double h, int pose, int);
// The batter's pose at any place and size (used by the cut-ins too).
void paintBatter(cairo_t* cr, double cx, double feetY, double scale, int pose);

// Park.cpp
void drawPark(cairo_t* cr, double w, double h, int set, int piece);
void drawParkCloud(cairo_t* cr, double w, double h, int, int);
void drawTitleBack(cairo_t* cr, double w, double h, int, int);
void drawSelectBack(cairo_t* cr, double w, double h, int, int);
void drawEndingBack(cairo_t* cr, double w, double h, int, int);
void drawHelpBack(cairo_t* cr, double w, double h, int, int);
void paintSky(cairo_t* cr, double x, double y, double w, double h, int theme);
void paintCloud(cairo_t* cr, double cx, double cy, double size, Col fill, Col shade);

// Effects.cpp
void drawBall(cairo_t* cr, double w, double h, int, int);
// Kind 0 gives the ring with ticks; any other value gives the dashes.
void drawBallCue(cairo_t* cr, double w, double h, int kind, int);
void drawBallShadow(cairo_t* cr, double w, double h, int, int);
// Frame 1 has the longest streaks; any other frame draws their tips 3 points lower.
void drawBallTrail(cairo_t* cr, double w, double h, int frame, int);
void drawPerfectAura(cairo_t* cr, double w, double h, int frame, int);
void drawHitSpark(cairo_t* cr, double w, double h, int, int);
// Kinds 0, 1 and 2 have their own labels, and any other value falls to the late one.
void drawRating(cairo_t* cr, double w, double h, int kind, int);
// Frames count from 1 to 8: time is (frame - 1) / 7, so frame 1 is 0 and frame 8 is 1.
// drawSlowFall uses the same scale.
void drawPowerRise(cairo_t* cr, double w, double h, int frame, int);
void drawSlowFall(cairo_t* cr, double w, double h, int frame, int);
// Item 1 is power and any other value is drawn as slow. The motion repeats after five frames.
void drawItemIcon(cairo_t* cr, double w, double h, int item, int frame);
void drawSpinner(cairo_t* cr, double w, double h, int, int);
// The box must be 1, 2 or 3, as box - 1 indexes tables of three colours. Frames run from 1 to 9.
void drawChanceBox(cairo_t* cr, double w, double h, int box, int frame);
void drawChanceGlow(cairo_t* cr, double w, double h, int, int);
void drawLogoShine(cairo_t* cr, double w, double h, int frame, int);
// The angle is in radians and turns the seams only; the light stays at the upper left.
void paintBaseball(cairo_t* cr, double cx, double cy, double r, double angle);
void paintPowerSymbol(cairo_t* cr, double cx, double cy, double size);
void paintSlowSymbol(cairo_t* cr, double cx, double cy, double size);
// The size is the width of the stone without its outline; the height is 0.86 of it, so size 50
// gives 50 by 43.
void paintDiamond(cairo_t* cr, double cx, double cy, double size);

// Ui.cpp
void drawButton(cairo_t* cr, double w, double h, int kind, int);
void drawRoundIcon(cairo_t* cr, double w, double h, int kind, int);
void drawArrowButton(cairo_t* cr, double w, double h, int right, int);
void drawNewBadge(cairo_t* cr, double w, double h, int, int);
void drawLogo(cairo_t* cr, double w, double h, int, int);
void drawHelpPage(cairo_t* cr, double w, double h, int, int);
void drawHelpPoint(cairo_t* cr, double w, double h, int, int);
void drawGaugeFrame(cairo_t* cr, double w, double h, int, int);
void drawGaugeBar(cairo_t* cr, double w, double h, int, int);
void drawGaugeGlow(cairo_t* cr, double w, double h, int, int);
void drawLeagueName(cairo_t* cr, double w, double h, int stage, int);
void drawPauseButton(cairo_t* cr, double w, double h, int, int);
void drawPopupFrame(cairo_t* cr, double w, double h, int, int);
void drawPopupLogo(cairo_t* cr, double w, double h, int win, int);
void drawGemBadge(cairo_t* cr, double w, double h, int gems, int);
void drawDiamond(cairo_t* cr, double w, double h, int, int);
void drawMovieButton(cairo_t* cr, double w, double h, int frame, int);
void drawChanceBanner(cairo_t* cr, double w, double h, int, int);
void drawMovieDialog(cairo_t* cr, double w, double h, int, int);
void drawTutorialPanel(cairo_t* cr, double w, double h, int, int);
void drawTutorialText(cairo_t* cr, double w, double h, int which, int);
void drawFinger(cairo_t* cr, double w, double h, int, int);
void drawChanceFrame(cairo_t* cr, double w, double h, int, int);
void drawChanceText(cairo_t* cr, double w, double h, int which, int);
void drawStageListFrame(cairo_t* cr, double w, double h, int, int);
void drawStageButton(cairo_t* cr, double w, double h, int stage, int);
void drawClearMark(cairo_t* cr, double w, double h, int stage, int);
void drawDetailFrame(cairo_t* cr, double w, double h, int stage, int);
void drawTrophy(cairo_t* cr, double w, double h, int stage, int);
void drawNamePlate(cairo_t* cr, double w, double h, int, int);
void drawPlayerMarker(cairo_t* cr, double w, double h, int, int);
void drawSaveFlag(cairo_t* cr, double w, double h, int, int);
void drawChoiceRing(cairo_t* cr, double w, double h, int, int);
void drawItemPanel(cairo_t* cr, double w, double h, int, int);
void drawRecordBoard(cairo_t* cr, double w, double h, int, int);
void drawItemSwitch(cairo_t* cr, double w, double h, int item, int);
void drawItemUse(cairo_t* cr, double w, double h, int, int);
void drawSavePopup(cairo_t* cr, double w, double h, int, int);
void drawSavePopupText(cairo_t* cr, double w, double h, int, int);
void drawLoadingButton(cairo_t* cr, double w, double h, int ready, int);
void drawCongratulations(cairo_t* cr, double w, double h, int, int);
void drawCutin(cairo_t* cr, double w, double h, int stage, int);
void paintTrophy(cairo_t* cr, double cx, double bottom, double scale, int stage);

// Stage themes shared by the screens: colour and name of each league.
Col stageColor(int stage);
const char* stageName(int stage);

}  // namespace art
