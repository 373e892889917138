#pragma once
// Opacity changes of a node: to a level, fully in, fully out.
#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// To full opacity from wherever the node is.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

// To full transparency from wherever the node is.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

}  // namespace engine
