#pragma once
// What the pause menu tells the screen that opened it. Every button has an
// empty default so a screen overrides only the ones it offers.
class PauseDelegate {
public:
    virtual ~PauseDelegate() = default;

    virtual void restartTouched() {}
    virtual void titleTouched() {}
    virtual void moreAppsTouched() {}
    virtual void playTouched() {}
};
