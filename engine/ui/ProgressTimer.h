#pragma once
// Shows part of a sprite as a bar: the percentage says how much, the midpoint
// where the shown part grows from, and the change rate which axes it grows
// along. With midpoint (0,0) and rate (1,0) the bar empties towards its left end.
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null for a null sprite.
    static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);
    bool initWithSprite(RefPtr<Sprite> sprite);

    // Only the bar is drawn; a radial timer draws the whole sprite.
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void setSprite(RefPtr<Sprite> sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part in this node's space, with colour; false when nothing shows.
    bool getLocalQuad(Quad& quad) const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
