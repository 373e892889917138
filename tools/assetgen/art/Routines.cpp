/*
 * Turns a routine name into the function that paints it, so that art can be chosen by text at run
 * time. The lookup goes through one table, built on the first call and kept for the life of the
 * process, whose values are plain function pointers to the draw functions declared in Draw.h. A
 * new drawing can be reached by name once it has an entry here. Its function must have exactly the
 * Routine signature, or the table does not compile.
 */
#include "Routines.h"

#include <map>

#include "Draw.h"

namespace art {

Routine findRoutine(const std::string& name) {
    // Keys are matched exactly and with case, so "parkcloud" does not find "parkCloud". As a local
    // static the map is initialised once, even when several threads make the first call together,
    // and it is read-only afterwards.
    static const std::map<std::string, Routine> table = {
        {"pitcher", drawPitcher},
        {"fielder", drawFielder},
        {"catcher", drawCatcher},
        {"portrait", drawPortrait},
        {"batter", drawBatter},
        {"park", drawPark},
        {"parkCloud", drawParkCloud},
        {"titleBack", drawTitleBack},
        {"selectBack", drawSelectBack},
        {"endingBack", drawEndingBack},
        {"helpBack", drawHelpBack},
        {"ball", drawBall},
        {"ballShadow", drawBallShadow},
        {"ballCue", drawBallCue},
        {"ballTrail", drawBallTrail},
        {"perfectAura", drawPerfectAura},
        {"hitSpark", drawHitSpark},
        {"rating", drawRating},
        {"powerRise", drawPowerRise},
        {"slowFall", drawSlowFall},
        {"itemIcon", drawItemIcon},
        {"spinner", drawSpinner},
        {"chanceBox", drawChanceBox},
        {"chanceGlow", drawChanceGlow},
        {"logoShine", drawLogoShine},
        {"button", drawButton},
        {"roundIcon", drawRoundIcon},
        {"arrowButton", drawArrowButton},
        {"newBadge", drawNewBadge},
        {"logo", drawLogo},
        {"helpPage", drawHelpPage},
        {"helpPoint", drawHelpPoint},
        {"gaugeFrame", drawGaugeFrame},
        {"gaugeBar", drawGaugeBar},
        {"gaugeGlow", drawGaugeGlow},
        {"leagueName", drawLeagueName},
        {"pauseButton", drawPauseButton},
        {"popupFrame", drawPopupFrame},
        {"popupLogo", drawPopupLogo},
        {"gemBadge", drawGemBadge},
        {"diamond", drawDiamond},
        {"movieButton", drawMovieButton},
        {"chanceBanner", drawChanceBanner},
        {"movieDialog", drawMovieDialog},
        {"tutorialPanel", drawTutorialPanel},
        {"tutorialText", drawTutorialText},
        {"finger", drawFinger},
        {"chanceFrame", drawChanceFrame},
        {"chanceText", drawChanceText},
        {"stageListFrame", drawStageListFrame},
        {"stageButton", drawStageButton},
        {"clearMark", drawClearMark},
        {"detailFrame", drawDetailFrame},
        {"trophy", drawTrophy},
        {"namePlate", drawNamePlate},
        {"playerMarker", drawPlayerMarker},
        {"saveFlag", drawSaveFlag},
        {"choiceRing", drawChoiceRing},
        {"itemPanel", drawItemPanel},
        {"recordBoard", drawRecordBoard},
        {"itemSwitch", drawItemSwitch},
        {"itemUse", drawItemUse},
        {"savePopup", drawSavePopup},
        {"savePopupText", drawSavePopupText},
        {"loadingButton", drawLoadingButton},
        {"congratulations", drawCongratulations},
        {"cutin", drawCutin},
    };
    // find is used because a const map has no operator[]. An unknown or empty name ends in a null
    // pointer, which the caller must test before calling through it.
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace art
