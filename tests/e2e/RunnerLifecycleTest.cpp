/*
 * Feeds sequences of window signals to a WindowLifecycle and checks what comes out. The
 * parameterised test collects the changes that apply() returns and compares them with the expected
 * list; the plain test plays the signals to the end and then reads the background and visible
 * states. Each case starts with a new object, so cases share nothing, but the order of signals
 * within a case matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/WindowLifecycle.h"

using desktop::WindowLifecycle;
using Signal = WindowLifecycle::Signal;
using Change = WindowLifecycle::Change;

namespace {

struct LifecycleCase {
    const char* name;
    std::vector<Signal> signals;
    // The application hears exactly these, in order.
    std::vector<Change> told;
};

// GoogleTest finds this through the parameter's namespace and prints the name in place of raw
// bytes, so it has to stay beside the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class RunnerLifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(RunnerLifecycleTest, EachRealChangeIsToldOnce) {
    const LifecycleCase& c = GetParam();
    WindowLifecycle lifecycle;
    std::vector<Change> told;
    for (Signal s : c.signals) {
        const Change change = lifecycle.apply(s);
        // Signals that change nothing are left out: lost, lost, gained, gained gives four results
        // but only two entries.
        if (change != Change::None) told.push_back(change);
    }
    EXPECT_EQ(told, c.told);
    // Never two of the same in a row: the game's steps must alternate.
    for (size_t i = 1; i < told.size(); ++i) EXPECT_NE(told[i], told[i - 1]) << i;
}

const Change B = Change::ToBackground;
const Change F = Change::ToForeground;

// Being shown is enough to return only if the focus was never lost. In SeveralTrips, Hidden then
// Shown gives B, F; after FocusLost, Shown gives nothing until FocusGained.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RunnerLifecycleTest,
    ::testing::Values(
        LifecycleCase{"ShowingTheFirstWindowChangesNothing", {Signal::Shown, Signal::FocusGained}, {}},
        LifecycleCase{"FocusLostAndRegained", {Signal::FocusLost, Signal::FocusGained}, {B, F}},
        LifecycleCase{"MinimiseTakesTheFocusToo",
                      {Signal::Hidden, Signal::FocusLost, Signal::Shown, Signal::FocusGained},
                      {B, F}},
        LifecycleCase{
            "FocusGoesBeforeTheMinimise", {Signal::FocusLost, Signal::Hidden, Signal::FocusGained}, {B, F}},
        LifecycleCase{
            "RestoredButNotYetFocusedStaysAway", {Signal::FocusLost, Signal::Hidden, Signal::Shown}, {B}},
        LifecycleCase{"RepeatedNewsIsOneChange",
                      {Signal::FocusLost, Signal::FocusLost, Signal::FocusGained, Signal::FocusGained},
                      {B, F}},
        LifecycleCase{"ClickingAHiddenWindowBringsItBack", {Signal::Hidden, Signal::FocusGained}, {B, F}},
        LifecycleCase{"SeveralTrips",
                      {Signal::FocusLost, Signal::FocusGained, Signal::Hidden, Signal::Shown,
                       Signal::FocusLost, Signal::FocusGained},
                      {B, F, B, F, B, F}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that only lost the focus is still on screen, so the runner keeps
// drawing it although the game is paused; a hidden or minimised one is not.
TEST(RunnerLifecycle, AnUnfocusedWindowIsStillShownAndAHiddenOneIsNot) {
    // The empty list checks the starting state: foreground and visible. In the last case gaining
    // the focus alone makes a hidden window count as visible again.
    const struct {
        std::vector<Signal> signals;
        bool background, visible;
    } cases[] = {
        {{}, false, true},
        {{Signal::FocusLost}, true, true},
        {{Signal::FocusLost, Signal::Hidden}, true, false},
        {{Signal::Hidden, Signal::FocusLost, Signal::Shown}, true, true},
        {{Signal::Hidden, Signal::FocusGained}, false, true},
    };
    for (const auto& c : cases) {
        WindowLifecycle lifecycle;
        for (Signal s : c.signals) lifecycle.apply(s);
        EXPECT_EQ(lifecycle.isInBackground(), c.background) << c.signals.size();
        EXPECT_EQ(lifecycle.isVisible(), c.visible) << c.signals.size();
    }
}

}  // namespace
