#include "bridge/DesktopJvmStart.h"

#include <utility>

#include "bridge/DesktopJvm.h"
#include "bridge/HostCallGate.h"
#include "bridge/JniHelper.h"

namespace bridge {

DesktopJvmStart::DesktopJvmStart(std::string classPath, bool checkJni) {
    HostCallGate::instance().beginStart();
    thread_ = std::thread([this, classPath = std::move(classPath), checkJni] { run(classPath, checkJni); });
}

DesktopJvmStart::~DesktopJvmStart() { join(); }

bool DesktopJvmStart::join() {
    if (thread_.joinable()) thread_.join();
    return started_;
}

void DesktopJvmStart::run(const std::string& classPath, bool checkJni) {
    started_ = startDesktopJvm(classPath, checkJni);
    // Without a JVM the queued calls answer nothing, as every call then does.
    HostCallGate::instance().finishStart();
    // This thread ends here; the game's threads attach themselves when they call.
    if (JavaVM* vm = JniHelper::getJavaVM()) vm->DetachCurrentThread();
    finished_ = true;
}

}  // namespace bridge
