#include "bridge/HostCallGate.h"

namespace bridge {

HostCallGate& HostCallGate::instance() {
    static HostCallGate gate;
    return gate;
}

void HostCallGate::beginStart() {
    std::lock_guard<std::mutex> lock(mutex_);
    starting_ = true;
    HostCallHold::install(this);
}

void HostCallGate::finishStart() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Calls run without the lock: a host call may itself call into the game.
    while (!queued_.empty()) {
        std::deque<std::function<void()>> batch;
        batch.swap(queued_);
        lock.unlock();
        for (auto& call : batch) call();
        lock.lock();
    }
    starting_ = false;
    // A call that read the hold just before this still finds the gate open.
    HostCallHold::install(nullptr);
    lock.unlock();
    opened_.notify_all();
}

void HostCallGate::runOrQueue(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (starting_) {
            queued_.push_back(std::move(call));
            return;
        }
    }
    call();
}

void HostCallGate::waitUntilOpen() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return !starting_; });
}

bool HostCallGate::isOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !starting_;
}

}  // namespace bridge
