#pragma once
// A gravity-mode particle emitter read from a particle-designer property list
// (the keys the content generator writes). Particles are emitted at
// maxParticles / life per second, move under gravity with radial and
// tangential acceleration, and fade between their start and end size and
// colour. All of them are drawn as one batch. Random draws go through
// engine::random32(), so tests can replay an effect exactly.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;

    // FREE: particles stay where they were emitted when the emitter moves;
    // RELATIVE and GROUPED: they move with it.
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // Null (with one log line) when the file is missing or not a particle list.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    // textureDir: where textureFileName is looked for first.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& textureDir);

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // Starts emitting again from nothing.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }

    size_t getParticleCount() const { return particles_.size(); }
    size_t getTotalParticles() const { return totalParticles_; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getLife() const { return life_; }

    // Removes itself from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    // The blend as written in the file (for straight-alpha pictures).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setTexture(RefPtr<Texture2D> texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // Quads of the live particles in this node's space (what draw hands on).
    std::vector<Quad> buildLocalQuads() const;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    struct Particle {
        Vec2 pos;       // from the emission point
        Vec2 startPos;  // emitter position (parent space) at birth
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
    };

    void addParticle();

private:
    std::vector<Particle> particles_;
    size_t totalParticles_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::FREE;

    float duration_ = DURATION_INFINITY;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    Vec2 sourcePosition_, posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;

    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
    RefPtr<Texture2D> texture_;
};

// The usual name for a particle system drawn as textured quads.
class ParticleSystemQuad : public ParticleSystem {
public:
    static RefPtr<ParticleSystemQuad> create(const std::string& plistFile);

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override;
};

}  // namespace engine
