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

    MessageBox() = delete;
};

}  // namespace engine
