/*
 * Logs and records each raised box, then calls the installed presenter. The presenter reports back
 * through setShowing, which releases the callbacks that whenNoneShown held while a box was up. One
 * mutex guards all the state, and outside code runs only after it is released.
 */
#include "engine/platform/MessageBox.h"

#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::mutex mutex;
MessageBox::Presenter presenter;
std::vector<MessageBox::Shown> shown;
bool showing = false;
std::vector<std::function<void()>> waiting;
}  // namespace

void messageBox(const std::string& title, const std::string& message) {
    log("MessageBox: %s: %s", title.c_str(), message.c_str());
    MessageBox::Presenter present;
    {
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back({title, message});
        present = presenter;
    }
    // Outside the lock: a presenter may well raise another box.
    if (present) present(title, message);
}

void MessageBox::setPresenter(Presenter p) {
    std::lock_guard<std::mutex> lock(mutex);
    presenter = std::move(p);
}

std::vector<MessageBox::Shown> MessageBox::recorded() {
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
}

// Callbacks still waiting are dropped without being run.
void MessageBox::clearRecorded() {
    std::lock_guard<std::mutex> lock(mutex);
    shown.clear();
    showing = false;
    waiting.clear();
}

void MessageBox::whenNoneShown(std::function<void()> then) {
    if (!then) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Test and push share one lock, so setShowing(false) cannot fall between them and leave
        // the callback stranded until another box closes.
        if (showing) {
            waiting.push_back(std::move(then));
            return;
        }
    }
    then();
}

void MessageBox::setShowing(bool now) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(mutex);
        showing = now;
        if (!now) due.swap(waiting);
    }
    // Outside the lock: what waited may raise a box of its own.
    for (auto& then : due) then();
}

bool MessageBox::isShowing() {
    std::lock_guard<std::mutex> lock(mutex);
    return showing;
}

}  // namespace engine
