#pragma once
// Turns the window's focus and visibility news into the application's two
// lifecycle moments: one call per real change, however many events say so
// (minimising also takes the focus; restoring may come before the focus).

namespace desktop {

class WindowLifecycle {
public:
    enum class Change { None, ToBackground, ToForeground };
    enum class Signal { FocusLost, FocusGained, Hidden, Shown };

    // What the application must be told after this event.
    Change apply(Signal signal);
    bool isInBackground() const { return inBackground_; }
    // On screen, focused or not: such a window is still drawn.
    bool isVisible() const { return !hidden_; }

private:
    bool focused_ = true;
    bool hidden_ = false;
    bool inBackground_ = false;
};

}  // namespace desktop
