#pragma once
// Holds host calls while the JVM is still starting on its own thread, so the
// game may launch before the host is up: a call that answers nothing waits in
// a queue and is delivered, in order, once the host is ready; a call that
// answers waits for it. With no start under way every call goes straight through.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "bridge/HostCallHold.h"

namespace bridge {

// Desktop only: installs itself as the host call hold for the length of a start.
class HostCallGate : public HostCallHold {
public:
    static HostCallGate& instance();

    // From now on calls queue or wait, until finishStart.
    void beginStart();
    // Delivers the queued calls in order on this thread, then lets calls
    // through. Calls made meanwhile join the end of the queue.
    void finishStart();

    // Runs `call` now, or queues it while a start is under way.
    void runOrQueue(std::function<void()> call) override;
    // Returns once no start is under way (the queue delivered first).
    void waitUntilOpen() override;
    bool isOpen();

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    std::deque<std::function<void()>> queued_;
    bool starting_ = false;
};

}  // namespace bridge
