#pragma once
// One look for every dialog the game raises: the same dim behind each, and
// the engine's message box drawn like the game's own panels (its cream body,
// ink outline, lettering and OK button).
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
}

class DialogStyle {
public:
    DialogStyle() = delete;

    // Behind every modal dialog.
    static constexpr engine::Color4B kDim{0, 0, 0, 180};

    // Gives the engine's message box the game's look.
    static void install();
    // A dim over the whole window, to add under a dialog's picture as its
    // child (z below the picture), wherever the dialog sits: it moves with it.
    static void addDimBehind(engine::Node* dialog);
};
