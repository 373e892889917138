/* The entry points a host's native glue calls on the library, with C types
   so any host can call them (the plain host calls are in NativeInterface.h). */
#ifndef STROVELLE_BRIDGE_HOST_ENTRY_H
#define STROVELLE_BRIDGE_HOST_ENTRY_H

#include <stdbool.h>

#include "bridge/NativeInterface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Logs under "main" and creates the application object once; later calls
   keep the first object. Answers whether an application object exists. */
STROVELLE_EXPORT bool strovelleAppInit(void);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif /* STROVELLE_BRIDGE_HOST_ENTRY_H */
