/* The host-facing headers compiled as C in every build, and the shipped
   library's own translation unit (the layers come in as static archives). */
#include "bridge/HostEntry.h"
#include "bridge/NativeInterface.h"
