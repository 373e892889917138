#pragma once
// Starts the desktop JVM on a thread of its own, so the window, GL and the
// title's content get ready meanwhile. Host calls made before it is up are
// held by the host call gate and delivered once it is (see HostCallGate).
#include <atomic>
#include <string>
#include <thread>

namespace bridge {

class DesktopJvmStart {
public:
    // Starts at once; calls queue or wait from here on.
    DesktopJvmStart(std::string classPath, bool checkJni);
    ~DesktopJvmStart();
    DesktopJvmStart(const DesktopJvmStart&) = delete;
    DesktopJvmStart& operator=(const DesktopJvmStart&) = delete;

    // Waits for the start and answers whether the JVM runs with the host loaded.
    bool join();
    bool finished() const { return finished_.load(); }

private:
    void run(const std::string& classPath, bool checkJni);

    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool started_ = false;
};

}  // namespace bridge
