#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application* Application::getInstance() { return current; }

Application::Application() {
    // Two live application objects would mean two games driving one director.
    if (current) logWarning("Application: a second application object replaces the first as the current one");
    current = this;
}

Application::~Application() {
    // An older object dying must not unregister the newer one.
    if (current == this) current = nullptr;
}

}  // namespace engine
