#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

// How a particle's picture is mixed with what lies behind it.
enum class ParticleBlend { Normal, Additive, PremultipliedAlpha };

// Everything a particle system needs to start emitting: how many particles,
// for how long, and how each one is born, moves, grows and changes colour.
// A variance v widens a value x to a random one in [x - v, x + v].
// Colours are kept exactly as given, on whatever scale the writer used.
struct ParticleDefinition {
    int totalParticles = 0;
    float duration = kForever;  // seconds of emission
    float emissionRate = 0;     // particles per second
    float life = 0;             // seconds
    float lifeVariance = 0;
    float speed = 0;  // points per second
    float speedVariance = 0;
    float angle = 0;  // degrees, counter-clockwise from the x axis: 90 is straight up
    float angleVariance = 0;
    Vec2 gravity;  // points per second squared
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;
    float startSize = 0;  // points
    float startSizeVariance = 0;
    float endSize = 0;
    float endSizeVariance = 0;
    Color4F startColor;
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F endColor;
    Color4F endColorVariance{0, 0, 0, 0};
    Vec2 sourcePositionVariance;  // points, around the system's position
    std::string textureFileName;  // a name for the search path; empty: none
    ParticleBlend blend = ParticleBlend::Normal;

    // A duration that never ends.
    static constexpr float kForever = -1;

    // Reads a property-list definition; a missing key keeps its default above.
    // Empty, malformed or truncated bytes, or a known key with a value of the
    // wrong kind, give no definition.
    static std::optional<ParticleDefinition> parse(std::string_view bytes);

    // The built-in flower emitter: a soft radial burst, emitting for ever,
    // holding at most totalParticles (a negative count holds none).
    static ParticleDefinition flower(int totalParticles);

    bool operator==(const ParticleDefinition&) const = default;
};

}  // namespace engine
