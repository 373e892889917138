/* A library whose constructor runs, as every constructor does, under the
 * loader's lock, and holds it there until the test says go: then it walks
 * the loaded objects (the loader's list lock) as a library being loaded
 * beside the runner's window does (the JVM's, say). Pipes named in the
 * environment carry "entered" out and "go" in. */
#define _GNU_SOURCE /* dl_iterate_phdr */
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

static int ignoreObject(struct dl_phdr_info* info, size_t size, void* data) {
    (void)info;
    (void)size;
    (void)data;
    return 0;
}

__attribute__((constructor)) static void holdLoaderLock(void) {
    const char* entered = getenv("LOADER_LOCK_ENTERED_FD");
    const char* go = getenv("LOADER_LOCK_GO_FD");
    if (!entered || !go) return;
    char byte = 1;
    if (write(atoi(entered), &byte, 1) != 1) return;
    if (read(atoi(go), &byte, 1) != 1) return;
    dl_iterate_phdr(ignoreObject, NULL);
}
