/*
 * Reads emitter settings from a property list, then simulates the particles and draws them.
 * initWithDictionary fills the settings and schedules update, which emits through addParticle,
 * moves the live particles and drops the dead ones. draw takes coloured quads in node space from
 * buildLocalQuads, transforms them and hands them to the renderer in one call. addParticle stores
 * startPos in a space chosen by positionType_, and buildLocalQuads reads it back by the same
 * setting, so the two must change together.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/RandomSource.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kGlSrcAlpha = 0x0302;
constexpr uint32_t kGlOne = 1;
// An end size of -1 in the file means "the same as the start size".
constexpr float kStartSizeEqualToEndSize = -1.0f;
// Far beyond any effect the game draws; a larger count in a file is a
// broken file, and honouring it would reserve gigabytes.
constexpr int kMaxParticles = 10000;

// Uniform in [-1, 1].
float randomMinus1To1() { return float(double(random32()) / 4294967295.0 * 2.0 - 1.0); }

// A missing key is not an error: it reads as the fallback, 0 unless the caller gives another.
float number(const ValueMap& map, const char* key, float fallback = 0) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// A whole number from the file, clamped to [lo, hi]; a file can hold any
// real, and converting one out of range to an integer is undefined.
double clampedNumber(const ValueMap& map, const char* key, double fallback, double lo, double hi) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    const double v = it->second.asDouble();
    // std::clamp would let a NaN through, since every comparison with it is false, and the
    // caller's integer conversion would then be undefined.
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}

// GL blend factors are small enums; anything else keeps the default.
uint32_t blendFactor(const ValueMap& map, const char* key, uint32_t fallback) {
    // The clamp reaches one step past the accepted range on both sides, so a bad value stays
    // recognisable: 70000 becomes 65536, which is above 0xffff and yields the fallback.
    const double v = clampedNumber(map, key, fallback, -1, 0x10000);
    return v < 0 || v > 0xffff ? fallback : uint32_t(v);
}

// Builds four keys from the prefix, "startColor" giving "startColorRed" and so on; a channel the
// file leaves out is 0, alpha included.
Color4F colorOf(const ValueMap& map, const std::string& prefix) {
    return Color4F(number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
                   number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str()));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ParticleSystem::~ParticleSystem() = default;
ParticleSystemQuad::~ParticleSystemQuad() = default;

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    RefPtr<ParticleSystem> system = retained(new ParticleSystem());
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

RefPtr<ParticleSystemQuad> ParticleSystemQuad::create(const std::string& plistFile) {
    RefPtr<ParticleSystemQuad> system = retained(new ParticleSystemQuad());
    if (!system->initWithFile(plistFile)) return nullptr;
    return system;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        logError("ParticleSystem: file not found: %s", plistFile.c_str());
        return false;
    }
    ValueMap dictionary = files->getValueMapFromFile(fullPath);
    if (dictionary.empty()) return false;  // FileUtils has logged why
    // The list's own folder is passed along so that its texture is looked for beside it.
    return initWithDictionary(dictionary, FileUtils::directoryOf(fullPath));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& textureDir) {
    if (!Node::init()) return false;
    // The upper bound is one above the limit so that an oversized count can still be told apart:
    // 50000 arrives as 10001, which triggers the warning below and is then cut to 10000. A
    // fraction such as 0.5 truncates to 0 and is refused.
    int maxParticles = int(clampedNumber(d, "maxParticles", 0, 0, kMaxParticles + 1));
    if (maxParticles <= 0) {
        logWarning("ParticleSystem: maxParticles must be positive");
        return false;
    }
    if (maxParticles > kMaxParticles) {
        logWarning("ParticleSystem: maxParticles above %d; using %d", kMaxParticles, kMaxParticles);
        maxParticles = kMaxParticles;
    }
    if (number(d, "emitterType") != 0)
        logWarning("ParticleSystem: only gravity emitters are drawn; using gravity");
    totalParticles_ = size_t(maxParticles);
    particles_.clear();
    // addParticle stops at totalParticles_, so the vector does not reallocate while the effect
    // runs.
    particles_.reserve(totalParticles_);

    duration_ = number(d, "duration", DURATION_INFINITY);
    life_ = number(d, "particleLifespan");
    lifeVar_ = number(d, "particleLifespanVariance");
    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    radialAccel_ = number(d, "radialAcceleration");
    radialAccelVar_ = number(d, "radialAccelVariance");
    tangentialAccel_ = number(d, "tangentialAcceleration");
    tangentialAccelVar_ = number(d, "tangentialAccelVariance");
    sourcePosition_ = Vec2(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    startSize_ = number(d, "startParticleSize");
    startSizeVar_ = number(d, "startParticleSizeVariance");
    endSize_ = number(d, "finishParticleSize", kStartSizeEqualToEndSize);
    endSizeVar_ = number(d, "finishParticleSizeVariance");
    startSpin_ = number(d, "rotationStart");
    startSpinVar_ = number(d, "rotationStartVariance");
    endSpin_ = number(d, "rotationEnd");
    endSpinVar_ = number(d, "rotationEndVariance");
    startColor_ = colorOf(d, "startColor");
    startColorVar_ = colorOf(d, "startColorVariance");
    endColor_ = colorOf(d, "finishColor");
    endColorVar_ = colorOf(d, "finishColorVariance");
    blend_.src = blendFactor(d, "blendFuncSource", kGlSrcAlpha);
    blend_.dst = blendFactor(d, "blendFuncDestination", 0x0303);

    // Enough particles are born each second to keep the pool full.
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : 0;
    emitCounter_ = 0;
    elapsed_ = 0;
    active_ = true;

    auto it = d.find("textureFileName");
    const std::string textureName = it == d.end() ? std::string() : it->second.asString();
    if (textureName.empty()) {
        logWarning("ParticleSystem: no textureFileName; drawing plain quads");
    } else if (!FileUtils::isContentName(textureName)) {
        logWarning("ParticleSystem: drawing plain quads");
    } else {
        FileUtils* files = FileUtils::getInstance();
        std::string path = textureDir + textureName;
        // Without a folder, or when no such file lies in it, the bare name is left for the texture
        // cache to resolve.
        if (textureDir.empty() || !files->isFileExist(path)) path = textureName;
        setTexture(retained(TextureCache::getInstance()->addImage(path)));
    }
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(RefPtr<Texture2D> texture) { texture_ = texture; }

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Only emission ends here. The particles stay in the pool, and update keeps moving them until each
// one's time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::addParticle() {
    if (isFull()) return;
    // Each random value is taken from the shared random source, so adding, removing or reordering
    // draws in this method changes how a replayed effect looks.
    Particle p;
    // Variance can push the life below zero, hence the floor. A particle born with 0 is removed by
    // the ageing loop of the same update and is not drawn.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    p.pos = Vec2(sourcePosition_.x + posVar_.x * randomMinus1To1(),
                 sourcePosition_.y + posVar_.y * randomMinus1To1());

    Color4F start(clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                  clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                  clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                  clamp01(startColor_.a + startColorVar_.a * randomMinus1To1()));
    Color4F end(clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                clamp01(endColor_.a + endColorVar_.a * randomMinus1To1()));
    p.color = start;
    // The deltas below are rates per second: alpha going from 1 to 0 over 2 seconds gives -0.5. A
    // zero life divides by 1 instead, which keeps them finite.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = Color4F((end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                           (end.a - start.a) / ttl);

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // The marker is an exact value that is never computed, so comparing floats for equality works.
    // The end variance is ignored in this case and the size stays constant.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / ttl;
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / ttl;

    // FREE records the emitter's origin in world space, the other types its position in the
    // parent. Changing the type while particles are alive would make buildLocalQuads read these
    // values in the wrong space.
    p.startPos = positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2()) : getPosition();

    // Degrees, counter-clockwise from the x axis: 90 gives a direction of (0, 1) times the speed.
    const float angle = (angle_ + angleVar_ * randomMinus1To1()) * kPi / 180.0f;
    const float speed = speed_ + speedVar_ * randomMinus1To1();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // Seconds between births. With 128 particles and a life of 2 the rate is 64 per second, so
        // this is 0.015625; a step of 0.05 from an empty counter emits three and carries 0.003125
        // over to the next update.
        const float rate = 1.0f / emissionRate_;
        // A full pool does not bank time, or a burst would follow every death.
        if (!isFull()) emitCounter_ += dt;
        while (!isFull() && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) stopSystem();
    }

    // The index advances only past a survivor. A dead particle is overwritten by the last one,
    // which must then be processed in the same slot. This makes removal cheap but does not keep
    // the particles, and so their drawing order, in order of birth.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        // A particle exactly on the emission point has no outward direction. Leaving the vector at
        // zero avoids dividing by a zero length, and only gravity acts on it.
        if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
        // Velocity changes before position, so this step's acceleration already affects this
        // step's movement; swapping the two lines would alter the paths.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Stops at zero because a negative size would turn the quad inside out. Colour may drift
        // outside 0..1 here and is clamped when the quads are built.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_) {
        unscheduleUpdate();
        if (Node* parent = getParent()) {
            // The parent may hold the last reference, and removal would then destroy this object
            // while its own method is running. No member may be used once keep goes out of scope.
            RefPtr<ParticleSystem> keep = retained(this);
            parent->removeChild(this, true);
        }
    }
}

std::vector<Quad> ParticleSystem::buildLocalQuads() const {
    std::vector<Quad> quads;
    quads.reserve(particles_.size());
    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    const AffineTransform worldToNode = getWorldToNodeTransform();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const Particle& p : particles_) {
        Vec2 centre = p.pos;
        if (positionType_ == PositionType::FREE) {
            // The birth point is brought from world space into the node's present space. If an
            // unrotated, unscaled emitter moves from x 100 to 110, this gives -10, which cancels
            // the move.
            centre += worldToNode.apply(p.startPos);
        } else if (positionType_ == PositionType::RELATIVE) {
            // Subtracts the emitter's own movement since birth, so the particle keeps its place
            // within the parent and follows the parent's movement. GROUPED adds no offset and
            // follows the emitter as well.
            centre += p.startPos - getPosition();
        }
        const float half = p.size / 2;
        const float r = p.rotation * kPi / 180.0f;  // clockwise
        const float cs = std::cos(r), sn = std::sin(r);
        // Turns a corner clockwise with y up: at 90 degrees the point (1, 0) goes to (0, -1).
        auto corner = [&](float x, float y) { return centre + Vec2(x * cs + y * sn, -x * sn + y * cs); };

        const float a = clamp01(p.color.a) * opacity;
        // Premultiplied colours carry their alpha already: white at alpha 0.5 becomes (0.5, 0.5,
        // 0.5, 0.5). Plain quads without a texture are treated the same way.
        const float k = premultiplied ? a : 1;
        const Color4B color =
            Color4F(clamp01(p.color.r) * k, clamp01(p.color.g) * k, clamp01(p.color.b) * k, a).toColor4B();

        Quad q{};
        q[0].position = corner(-half, -half);
        // Corners run bottom left, bottom right, top left, top right. v is 1 at the bottom because
        // texture rows count downwards.
        q[0].u = 0, q[0].v = 1;
        q[1].position = corner(half, -half);
        q[1].u = 1, q[1].v = 1;
        q[2].position = corner(-half, half);
        q[2].u = 0, q[2].v = 0;
        q[3].position = corner(half, half);
        q[3].u = 1, q[3].v = 0;
        for (Vertex& v : q) v.color = color;
        quads.push_back(q);
    }
    return quads;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) return;
    std::vector<Quad> quads = buildLocalQuads();
    for (Quad& q : quads) {
        for (Vertex& v : q) v.position = transform.apply(v.position);
    }
    // The file's blend is written for straight alpha; our pictures and vertex
    // colours are premultiplied, so source alpha becomes one.
    BlendFunc blend = blend_;
    // Must be the same test as in buildLocalQuads; if they disagreed, alpha would be applied to
    // the colours twice or not at all.
    const bool premultiplied = !texture_ || texture_->hasPremultipliedAlpha();
    if (premultiplied && blend.src == kGlSrcAlpha) blend.src = kGlOne;
    renderer.addQuads(texture_.get(), getShaderProgram(), blend, quads.data(), quads.size());
}

}  // namespace engine
