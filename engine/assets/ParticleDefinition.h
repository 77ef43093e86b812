#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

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

    // What one system may hold and give birth to, from what a phone draws
    // at 60 frames a second: some ten thousand small pictures a frame, half
    // of which may be born in one frame. The app's own bursts hold 3000.
    static constexpr int kMostParticles = 10000;
    static constexpr int kMostBornPerFrame = 5000;
    // The rate that gives the most births a frame at 60 frames a second.
    static constexpr float kFastestEmissionRate = kMostBornPerFrame * 60.0f;

    // Reads a property-list definition; a missing key keeps its default above.
    // Empty, malformed or truncated bytes, or a known key with a value of the
    // wrong kind, give no definition. A count or a rate beyond the limits
    // above is brought within them (see clampToLimits); `name` is the file's,
    // for the warning.
    static std::optional<ParticleDefinition> parse(std::string_view bytes,
                                                   std::string_view name = "");

    // Brings totalParticles into [0, kMostParticles] and emissionRate to at
    // most kFastestEmissionRate. What it changes beyond the limits is said
    // on standard error, once per process for each value and name.
    void clampToLimits(std::string_view name);

    // The built-in flower emitter: a soft radial burst, emitting for ever,
    // holding at most totalParticles (a negative count holds none).
    static ParticleDefinition flower(int totalParticles);

    bool operator==(const ParticleDefinition&) const = default;
};

}  // namespace engine
