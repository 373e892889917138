#include "Particle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PlistWriter.h"
#include "RgbaImage.h"

namespace assetgen {

// Particle file keys written here (gravity emitter only; the engine's reader
// follows this set, lengths in points, times in seconds, angles in degrees,
// colours 0..1):
//   maxParticles, duration (-1 = runs until removed), emitterType (0 gravity),
//   angle, angleVariance, speed, speedVariance, gravityx, gravityy,
//   radialAcceleration, radialAccelVariance, tangentialAcceleration,
//   tangentialAccelVariance, particleLifespan, particleLifespanVariance,
//   sourcePositionx, sourcePositiony (offset from the node),
//   sourcePositionVariancex, sourcePositionVariancey,
//   startParticleSize, startParticleSizeVariance, finishParticleSize,
//   finishParticleSizeVariance, rotationStart, rotationStartVariance,
//   rotationEnd, rotationEndVariance,
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/Green/Blue/Alpha,
//   finishColorRed/Green/Blue/Alpha, finishColorVarianceRed/Green/Blue/Alpha,
//   blendFuncSource, blendFuncDestination (GL enums, for a straight-alpha
//   texture), textureFileName (next to the plist), configName.
// Emission rate is maxParticles / particleLifespan.

namespace {

// A soft five-pointed star, white so the particle colours tint it.
RgbaImage drawStar(int size) {
    RgbaImage img(size, size);
    const double c = size / 2.0, outer = size * 0.46, inner = outer * 0.45;
    const double pi = std::acos(-1.0);
    auto inStar = [&](double x, double y) {
        const double dx = x - c, dy = y - c;
        const double r = std::hypot(dx, dy);
        double a = std::atan2(dy, dx) + pi / 2;  // a point straight up
        const double sector = 2 * pi / 5;
        a = std::fmod(a + 10 * pi, sector);
        const double t = std::fabs(a - sector / 2) / (sector / 2);  // 1 at a tip, 0 between
        return r <= inner + (outer - inner) * t * t;
    };
    constexpr int kSub = 4;  // supersampling for smooth edges
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                    hits += inStar(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub);
            const double coverage = double(hits) / (kSub * kSub);
            // A faint glow keeps small particles visible when scaled down.
            const double glow =
                0.35 * std::exp(-std::pow(std::hypot(x + 0.5 - c, y + 0.5 - c) / (size * 0.3), 2));
            const double a = std::min(1.0, coverage + glow * (1 - coverage));
            img.blend(x, y, 1, 1, 1, float(a));
        }
    }
    return img;
}

}  // namespace

bool writeEndingParticle(const std::string& particleDir) {
    if (!drawStar(64).savePng(particleDir + "/ending_particle.png")) return false;

    // Released 150 points above the top edge across the whole width, the
    // stars fall through the screen, spinning and fluttering, and fade out
    // on the way down so the buttons stay readable.
    PlistValue p;
    p.set("configName", "ending_particle");
    p.set("emitterType", 0);
    p.set("maxParticles", 160);
    p.set("duration", -1.0);
    p.set("angle", 270.0);
    p.set("angleVariance", 25.0);
    p.set("speed", 90.0);
    p.set("speedVariance", 40.0);
    p.set("gravityx", 0.0);
    p.set("gravityy", -70.0);
    p.set("radialAcceleration", 0.0);
    p.set("radialAccelVariance", 0.0);
    p.set("tangentialAcceleration", 0.0);
    p.set("tangentialAccelVariance", 30.0);
    p.set("particleLifespan", 4.2);
    p.set("particleLifespanVariance", 0.8);
    p.set("sourcePositionx", 0.0);
    p.set("sourcePositiony", 0.0);
    p.set("sourcePositionVariancex", 190.0);
    p.set("sourcePositionVariancey", 20.0);
    p.set("startParticleSize", 22.0);
    p.set("startParticleSizeVariance", 10.0);
    p.set("finishParticleSize", 14.0);
    p.set("finishParticleSizeVariance", 6.0);
    p.set("rotationStart", 0.0);
    p.set("rotationStartVariance", 180.0);
    p.set("rotationEnd", 360.0);
    p.set("rotationEndVariance", 360.0);
    // Warm gold on average with wide variance: golds, pinks, sky blues.
    p.set("startColorRed", 1.0);
    p.set("startColorGreen", 0.8);
    p.set("startColorBlue", 0.35);
    p.set("startColorAlpha", 1.0);
    p.set("startColorVarianceRed", 0.3);
    p.set("startColorVarianceGreen", 0.35);
    p.set("startColorVarianceBlue", 0.6);
    p.set("startColorVarianceAlpha", 0.0);
    p.set("finishColorRed", 1.0);
    p.set("finishColorGreen", 0.9);
    p.set("finishColorBlue", 0.6);
    p.set("finishColorAlpha", 0.0);
    p.set("finishColorVarianceRed", 0.0);
    p.set("finishColorVarianceGreen", 0.1);
    p.set("finishColorVarianceBlue", 0.3);
    p.set("finishColorVarianceAlpha", 0.0);
    p.set("blendFuncSource", 770);       // GL_SRC_ALPHA
    p.set("blendFuncDestination", 771);  // GL_ONE_MINUS_SRC_ALPHA
    p.set("textureFileName", "ending_particle.png");
    return p.writeFile(particleDir + "/ending_particle.plist");
}

}  // namespace assetgen
