/*
 * Folds focus and visibility signals into two flags, and reports a change only when the background
 * state they give differs from the last one reported.
 */
#include "WindowLifecycle.h"

namespace desktop {

WindowLifecycle::Change WindowLifecycle::apply(Signal signal) {
    switch (signal) {
        case Signal::FocusLost:
            focused_ = false;
            break;
        case Signal::FocusGained:
            focused_ = true;
            // A window the user clicked is on screen, whatever came before.
            hidden_ = false;
            break;
        case Signal::Hidden:
            hidden_ = true;
            break;
        case Signal::Shown:
            hidden_ = false;
            break;
    }
    const bool background = hidden_ || !focused_;
    // FocusLost followed by Hidden gives ToBackground and then None, because the second signal
    // finds the state already recorded.
    if (background == inBackground_) return Change::None;
    inBackground_ = background;
    return background ? Change::ToBackground : Change::ToForeground;
}

}  // namespace desktop
