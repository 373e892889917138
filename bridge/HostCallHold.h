#pragma once
// Where host calls wait while a host is not up yet. Only the desktop starts
// its JVM beside the game (HostCallGate, installed for the length of the
// start); a phone's host is up before the library, so nothing is installed
// there and a host call costs one atomic load on its way to JNI.
#include <functional>

namespace bridge {

class HostCallHold {
public:
    virtual ~HostCallHold() = default;
    // Runs `call` now, or keeps it to run in order once the host is up.
    virtual void runOrQueue(std::function<void()> call) = 0;
    // Returns once the host is up.
    virtual void waitUntilOpen() = 0;

    // The hold in force, or null when calls go straight through.
    static HostCallHold* installed();
    static void install(HostCallHold* hold);
};

}  // namespace bridge
