#pragma once
// The library's application-init entry point, which the host's native glue
// calls once the library is loaded. The game plugs in the factory of its
// application object; the entry point creates it and keeps it for the life
// of the process.
#include <functional>
#include <memory>

#include "bridge/HostEntry.h"

namespace bridge {

// Makes the application object. shared_ptr<void> so the entry point can own
// any application type and still destroy it correctly.
using ApplicationFactory = std::function<std::shared_ptr<void>()>;

// Registers the factory (the game does this before the host initialises it).
void setApplicationFactory(ApplicationFactory factory);

// The object the entry point created, or null before it ran.
std::shared_ptr<void> getApplication();

// Drops the created object (tests start each case fresh).
void resetApplication();

}  // namespace bridge
