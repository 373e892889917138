#include "bridge/AppEntry.h"

#include <mutex>

#include "engine/base/Log.h"

namespace bridge {

namespace {
// Built on first use: the game registers its factory from a static
// initialiser of another file, which may run before this file's own.
struct EntryState {
    std::mutex mutex;
    ApplicationFactory factory;
    std::shared_ptr<void> application;
};

EntryState& entry() {
    static EntryState state;
    return state;
}
}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    EntryState& e = entry();
    std::lock_guard<std::mutex> lock(e.mutex);
    e.factory = std::move(factory);
}

std::shared_ptr<void> getApplication() {
    EntryState& e = entry();
    std::lock_guard<std::mutex> lock(e.mutex);
    return e.application;
}

void resetApplication() {
    EntryState& e = entry();
    std::shared_ptr<void> old;
    {
        std::lock_guard<std::mutex> lock(e.mutex);
        old.swap(e.application);
    }
}

}  // namespace bridge

bool strovelleAppInit() {
    engine::logWithTag("main", "application init");
    bridge::EntryState& e = bridge::entry();
    bridge::ApplicationFactory factory;
    {
        std::lock_guard<std::mutex> lock(e.mutex);
        if (e.application) return true;
        factory = e.factory;
    }
    if (!factory) {
        engine::logAt(engine::LogPriority::Error, "main", "no application factory registered");
        return false;
    }
    // Built outside the lock: the application's constructor may use the bridge.
    std::shared_ptr<void> created = factory();
    std::lock_guard<std::mutex> lock(e.mutex);
    if (!e.application) e.application = std::move(created);
    return e.application != nullptr;
}
