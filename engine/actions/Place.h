#pragma once
// Puts a node at a position at once.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);
    bool init(const Vec2& position);
    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace engine
