// The runner pins the GL driver's libraries while the JVM may be loading its
// own on another thread. Here a library's constructor holds the loader's lock
// the way that thread does, and walks the loaded objects once the pin is
// parked on that lock: a pin that opens libraries from inside its own walk
// then holds the walk's lock while waiting, and the two never finish.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/desktop/GraphicsDriverPin.h"

namespace {

// 'S': asleep, here on the loader's lock (the pin's only wait).
char threadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST(GraphicsDriverPinTest, PinsWhileAnotherThreadIsLoadingALibrary) {
    // A driver library for the pin to find, as a GL context leaves loaded.
    void* driver = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!driver) GTEST_SKIP() << "no Mesa EGL library here: " << dlerror();

    int entered[2], go[2];
    ASSERT_EQ(pipe(entered), 0);
    ASSERT_EQ(pipe(go), 0);
    setenv("LOADER_LOCK_ENTERED_FD", std::to_string(entered[1]).c_str(), 1);
    setenv("LOADER_LOCK_GO_FD", std::to_string(go[0]).c_str(), 1);

    std::promise<void*> loaded;
    std::thread loader(
        [&] { loaded.set_value(dlopen(STROVELLE_LOADER_LOCK_HOLDER, RTLD_NOW | RTLD_LOCAL)); });
    char byte = 0;
    ASSERT_EQ(read(entered[0], &byte, 1), 1) << "the holder's constructor did not run";

    std::promise<pid_t> pinTid;
    std::promise<void> pinned;
    std::thread pin([&] {
        pinTid.set_value(gettid());
        desktop::pinGraphicsDriver();
        pinned.set_value();
    });
    const pid_t tid = pinTid.get_future().get();
    // Parked on the loader's lock, which the constructor holds.
    while (threadState(tid) != 'S') std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    std::future<void*> library = loaded.get_future();
    std::future<void> done = pinned.get_future();
    // Generous: both finish in microseconds unless they wait on each other for good.
    const bool loadedInTime = library.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    const bool pinnedInTime = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!loadedInTime || !pinnedInTime) {
        ADD_FAILURE() << "the pin and the loading library wait on each other's loader lock";
        // Neither thread can be joined; end the test binary rather than hang it.
        std::fflush(stdout);
        _exit(1);
    }
    loader.join();
    pin.join();
    EXPECT_NE(library.get(), nullptr) << dlerror();
    // Pinned: a library opened with NOLOAD is still loaded after its opener lets go.
    dlclose(driver);
    void* still = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr) << "the driver library was not pinned";
    if (still) dlclose(still);
    for (int fd : {entered[0], entered[1], go[0], go[1]}) close(fd);
    unsetenv("LOADER_LOCK_ENTERED_FD");
    unsetenv("LOADER_LOCK_GO_FD");
}

}  // namespace
