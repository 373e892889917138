#pragma once
// A plain full-window node that groups a screen's content; touches come
// through listeners registered on it.
#include "engine/core/Node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;

protected:
    Layer() = default;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);
};

}  // namespace engine
