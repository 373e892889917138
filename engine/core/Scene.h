#pragma once
// The root of what the director shows. Takes the window size as its content
// and places its origin at its position.
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;

protected:
    Scene() = default;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);
};

}  // namespace engine
