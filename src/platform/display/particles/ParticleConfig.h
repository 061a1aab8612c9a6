#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::display::particles {

// An emitter's settings, read from the particle XML format, where each value sits in its element's
// first attribute (value="..."), pairs in x and y, colours in red, green, blue and alpha (0..1):
//   maxParticles, particleLifeSpan, particleLifespanVariance, speed, speedVariance, angle,
//   angleVariance (degrees, clockwise from the x axis, y pointing down), sourcePositionVariance
//   (how far from the emitter particles start), gravity, radialAcceleration, radialAccelVariance,
//   tangentialAcceleration, tangentialAccelVariance, startParticleSize, startParticleSizeVariance,
//   finishParticleSize, finishParticleSizeVariance, startColor, startColorVariance, finishColor,
//   finishColorVariance, blendFuncSource, blendFuncDestination (GL blend factors), duration (seconds, -1 for
//   ever), texture (name="...").
// Element names are matched without regard to case. Missing elements keep the defaults below.
struct ParticleConfig {
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    int maxParticles = 0;
    float lifespan = 1, lifespanVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float gravityX = 0, gravityY = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    float startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    Color startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    int blendSource = 770, blendDestination = 771;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    float duration = -1;
    std::string textureName;

    // Particles per second: the maximum count renewed once per lifespan.
    float emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }
    // A destination factor of GL_ONE makes the particles add light.
    bool additive() const { return blendDestination == 1; }

    // Empty (with a log line) when the text is not XML with a root element.
    static std::optional<ParticleConfig> parse(std::string_view xml);
    static std::optional<ParticleConfig> load(const std::string& path);
};

}  // namespace platform::display::particles
