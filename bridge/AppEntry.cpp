#include "bridge/AppEntry.h"

#include <mutex>

#include "engine/base/Log.h"

namespace bridge {

namespace {
std::mutex entryMutex;
ApplicationFactory applicationFactory;
std::shared_ptr<void> application;
}  // namespace

void setApplicationFactory(ApplicationFactory factory) {
    std::lock_guard<std::mutex> lock(entryMutex);
    applicationFactory = std::move(factory);
}

std::shared_ptr<void> getApplication() {
    std::lock_guard<std::mutex> lock(entryMutex);
    return application;
}

void resetApplication() {
    std::shared_ptr<void> old;
    {
        std::lock_guard<std::mutex> lock(entryMutex);
        old.swap(application);
    }
}

}  // namespace bridge

bool strovelleAppInit() {
    engine::logWithTag("main", "application init");
    using namespace bridge;
    ApplicationFactory factory;
    {
        std::lock_guard<std::mutex> lock(entryMutex);
        if (application) return true;
        factory = applicationFactory;
    }
    if (!factory) {
        engine::logWithTag("main", "no application factory registered");
        return false;
    }
    // Built outside the lock: the application's constructor may use the bridge.
    std::shared_ptr<void> created = factory();
    std::lock_guard<std::mutex> lock(entryMutex);
    if (!application) application = std::move(created);
    return application != nullptr;
}
