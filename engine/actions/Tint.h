/*
 * Declares an interval action that holds a target colour and captures the node's own colour when
 * it starts.
 */
#pragma once
// Colour change of a node towards a colour.
#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B end_;
    // Set by startWithTarget; update has no meaningful starting point before that.
    Color3B start_;
};

}  // namespace engine
