#pragma once
// Alerts the game raises. Every box is logged and remembered; a presenter,
// when one is installed (the desktop runner's modal box), shows it.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Logs "MessageBox: <title>: <message>", records the box and presents it.
void messageBox(const std::string& title, const std::string& message);

class MessageBox {
public:
    struct Shown {
        std::string title;
        std::string message;
    };
    using Presenter = std::function<void(const std::string& title, const std::string& message)>;

    // Null removes the presenter; boxes are then only logged and recorded.
    static void setPresenter(Presenter presenter);
    // Every box since the last clear, oldest first.
    static std::vector<Shown> recorded();
    static void clearRecorded();

    // Runs `then` once no box is up: at once when none is, else when the
    // presenter's last box closes. A screen that has its own overlay to show
    // after a box waits for it this way, so two are never up together.
    static void whenNoneShown(std::function<void()> then);
    // The presenter tells when its first box opens and its last one closes.
    static void setShowing(bool now);
    static bool isShowing();

    MessageBox() = delete;
};

}  // namespace engine
