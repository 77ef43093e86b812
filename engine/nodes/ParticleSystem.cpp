/*
 * Simulates particles that are born at a set rate, move under gravity and under forces pointing
 * away from and around the node's origin, and fade and resize until their time is up. Each update
 * first moves the living particles and then emits new ones, so a particle stays where it was born
 * until the next frame. The chance in a particle is drawn at its birth and stored as rates, which
 * leaves the later steps free of random numbers. A system is finished once its emission time is
 * over and its last particle is gone, and may then take itself out of the tree.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Action.h"

namespace engine {
namespace {

// A uniform number in [-1, 1] from one draw.
float randomSpread() {
    // A draw of 0 gives -1 and the largest 32-bit draw gives 1. The division is done in double
    // because a float cannot hold every 32-bit number.
    constexpr double kLargest = 4294967295.0;
    return static_cast<float>(random32() / kLargest * 2 - 1);
}

float clampUnit(float component) {
    return std::clamp(component, 0.0f, 1.0f);
}

Color4F clampUnit(Color4F color) {
    return {clampUnit(color.r), clampUnit(color.g), clampUnit(color.b), clampUnit(color.a)};
}

// What a missing or unreadable definition file gives: a system that holds no
// particle and has nothing left to emit.
ParticleDefinition emptyDefinition() {
    ParticleDefinition definition;
    definition.duration = 0;
    return definition;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleDefinition definition) : definition_(std::move(definition)) {
    setAnchorPoint({0.5f, 0.5f});
    // Other methods rely on these limits, so they are applied to every definition, whether it was
    // read from a file or built in code.
    definition_.clampToLimits("");
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& definitionFile) {
    std::optional<ParticleDefinition> definition = ParticleDefinition::parse(
        FileUtils::instance().getDataFromFile(definitionFile), definitionFile);
    auto system = createNode<ParticleSystem>(definition.value_or(emptyDefinition()));
    if (!system->definition_.textureFileName.empty())
        system->texture_ = TextureCache::instance().addImage(system->definition_.textureFileName);
    return system;
}

RefPtr<ParticleSystem> ParticleSystem::createFlower(int totalParticles) {
    return createNode<ParticleSystem>(ParticleDefinition::flower(totalParticles));
}

void ParticleSystem::setTotalParticles(int count) {
    definition_.totalParticles = count;
    definition_.clampToLimits("");
    // Reads the count after clamping, not the argument. The particles dropped are those at the end
    // of the vector, which need not be the youngest, since removal reorders it.
    if (particles_.size() > static_cast<size_t>(definition_.totalParticles))
        particles_.resize(static_cast<size_t>(definition_.totalParticles));
}

bool ParticleSystem::isEmitting() const {
    // A negative duration means endless emission, while a duration of 0 emits nothing.
    return definition_.duration < 0 || elapsed_ < definition_.duration;
}

bool ParticleSystem::isFinished() const {
    return !isEmitting() && particles_.empty();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A clean-up on an earlier removal dropped the update; a system added
    // again carries on.
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    moveParticles(dt);

    // Only the part of this frame that lies inside the emission time emits.
    double emittingTime = dt;
    // With a duration of 1 and 0.99 already elapsed, a frame of 1/60 second emits for only 0.01.
    // elapsed_ must still hold the time before this frame, so it is advanced afterwards.
    if (definition_.duration >= 0)
        emittingTime = std::clamp(definition_.duration - elapsed_, 0.0, double(dt));
    elapsed_ += dt;
    const size_t total = static_cast<size_t>(definition_.totalParticles);
    if (definition_.emissionRate > 0 && emittingTime > 0 && particles_.size() < total) {
        constexpr double kRounding = 1e-9;
        // The fraction left over carries into the next frame: 90 particles a second at 60 frames a
        // second add 1.5 each time, so births alternate between 1 and 2.
        emissionDebt_ += definition_.emissionRate * emittingTime;
        int born = 0;
        // kRounding lets a sum that falls just short of 1 through rounding count as a whole
        // particle.
        while (emissionDebt_ + kRounding >= 1 && particles_.size() < total &&
               born < ParticleDefinition::kMostBornPerFrame) {
            emitParticle();
            emissionDebt_ -= 1;
            ++born;
        }
        // A full system owes nothing, nor one that gave birth to all a frame
        // allows: particles that could not be born are not made up for later
        // in a burst.
        if (particles_.size() >= total)
            emissionDebt_ = 0;
        else if (born == ParticleDefinition::kMostBornPerFrame)
            emissionDebt_ -= std::floor(emissionDebt_);
    }

    // The scheduler keeps this system alive until its update returns.
    if (autoRemoveOnFinish_ && isFinished())
        removeFromParent(true);
}

void ParticleSystem::moveParticles(float dt) {
    const Vec2 gravity = definition_.gravity;
    // The index moves on only past a particle that lives. A dead one is overwritten by the last,
    // which then has to be looked at in the same place; this keeps removal cheap but does not
    // preserve the order.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeEpsilon) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // The source is the node's origin, where particles are born.
        Vec2 outward;
        float distance = p.position.length();
        // A particle exactly on the origin has no outward direction, and dividing by its distance
        // would divide by zero.
        if (distance > 0)
            outward = p.position / distance;
        Vec2 radial = outward * p.radialAcceleration;
        // The outward direction turned a quarter circle anticlockwise: (1, 0) becomes (0, 1).
        Vec2 tangential = Vec2(-outward.y, outward.x) * p.tangentialAcceleration;
        p.velocity += (radial + tangential + gravity) * dt;
        // Uses the velocity just updated, so swapping these two lines would change every path.
        p.position += p.velocity * dt;
        p.color.r += p.colorPerSecond.r * dt;
        p.color.g += p.colorPerSecond.g * dt;
        p.color.b += p.colorPerSecond.b * dt;
        p.color.a += p.colorPerSecond.a * dt;
        p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
        ++i;
    }
}

// Takes 17 draws for each particle, even where a variance is 0, so changing one variance does not
// shift the random numbers the others get.
void ParticleSystem::emitParticle() {
    const ParticleDefinition& d = definition_;
    Particle p;

    // One draw per statement, always in this order, so that a seeded run
    // repeats exactly.
    const float life = randomSpread();
    // A life of 2 with a variance of 0.5 gives 1.5 to 2.5 seconds; a variance larger than the life
    // could go below 0 and is cut off there.
    p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * life);

    const float offsetX = randomSpread();
    const float offsetY = randomSpread();
    // Spread over a box around the node's origin, reaching the variance to either side.
    p.position = {d.sourcePositionVariance.x * offsetX, d.sourcePositionVariance.y * offsetY};

    Color4F start;
    const float startRed = randomSpread();
    start.r = d.startColor.r + d.startColorVariance.r * startRed;
    const float startGreen = randomSpread();
    start.g = d.startColor.g + d.startColorVariance.g * startGreen;
    const float startBlue = randomSpread();
    start.b = d.startColor.b + d.startColorVariance.b * startBlue;
    const float startAlpha = randomSpread();
    start.a = d.startColor.a + d.startColorVariance.a * startAlpha;
    Color4F end;
    const float endRed = randomSpread();
    end.r = d.endColor.r + d.endColorVariance.r * endRed;
    const float endGreen = randomSpread();
    end.g = d.endColor.g + d.endColorVariance.g * endGreen;
    const float endBlue = randomSpread();
    end.b = d.endColor.b + d.endColorVariance.b * endBlue;
    const float endAlpha = randomSpread();
    end.a = d.endColor.a + d.endColorVariance.a * endAlpha;

    const float startSize = randomSpread();
    p.size = std::max(0.0f, d.startSize + d.startSizeVariance * startSize);
    const float endSize = randomSpread();
    const float finalSize = std::max(0.0f, d.endSize + d.endSizeVariance * endSize);

    const float angle = randomSpread();
    const double radians = (d.angle + d.angleVariance * angle) * std::numbers::pi / 180;
    const float speed = randomSpread();
    const float pointsPerSecond = d.speed + d.speedVariance * speed;
    p.velocity = {static_cast<float>(std::cos(radians)) * pointsPerSecond,
                  static_cast<float>(std::sin(radians)) * pointsPerSecond};

    const float radial = randomSpread();
    p.radialAcceleration = d.radialAcceleration + d.radialAccelerationVariance * radial;
    const float tangential = randomSpread();
    p.tangentialAcceleration =
        d.tangentialAcceleration + d.tangentialAccelerationVariance * tangential;

    // Clamped before the rates are worked out, so that the colour reaches its end value just as
    // the life runs out. A start red of 1.2 becomes 1, and fading to 0 over 2 seconds then takes
    // -0.5 a second.
    start = clampUnit(start);
    end = clampUnit(end);
    p.color = start;
    // A particle with no lifetime gets no rates, which would divide by zero; it is still added,
    // and the next move removes it.
    if (p.timeToLive > 0) {
        const float lifetime = p.timeToLive;
        p.colorPerSecond = {(end.r - start.r) / lifetime, (end.g - start.g) / lifetime,
                            (end.b - start.b) / lifetime, (end.a - start.a) / lifetime};
        p.sizePerSecond = (finalSize - p.size) / lifetime;
    }
    particles_.push_back(p);
}

}  // namespace engine
