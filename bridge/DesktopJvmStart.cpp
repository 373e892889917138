#include "bridge/DesktopJvmStart.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

#include "bridge/DesktopJvm.h"
#include "bridge/HostCallGate.h"
#include "bridge/JniHelper.h"

namespace bridge {

namespace {
constexpr int kStartNice = 5;
}  // namespace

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
    // Below the window, the sheets' decoders and the first frame, which the
    // player waits for; the JVM's own threads are made from this one and
    // inherit it. Host calls made meanwhile queue.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kStartNice);
    started_ = startDesktopJvm(classPath, checkJni);
    // Without a JVM the queued calls answer nothing, as every call then does.
    HostCallGate::instance().finishStart();
    // This thread ends here; the game's threads attach themselves when they call.
    if (JavaVM* vm = JniHelper::getJavaVM()) vm->DetachCurrentThread();
    finished_ = true;
}

}  // namespace bridge
