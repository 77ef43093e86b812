#pragma once

#include <string>
#include <vector>

#include "engine/assets/ParticleDefinition.h"
#include "engine/assets/Texture.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

// How the particles' picture is mixed with what lies behind it.
using BlendMode = ParticleBlend;

// A particle system, placed by its centre: particles are born around the
// node's position and live in its coordinates, so moving or scaling the node
// moves or scales them all. It simulates itself once a frame while it is in
// the running scene; every random choice is a draw of random32(), so a seeded
// run repeats exactly.
//
// A system has finished when its emission time has passed (never for a
// duration of -1) and no particle is left alive. One told to remove itself on
// finishing leaves its parent, with clean-up, in the frame it finishes.
class ParticleSystem : public Node {
  public:
    // One live particle, in the system's coordinates. Colour components are
    // clamped into [0, 1] when the particle is born and when it dies, whatever
    // scale the system's colours were given on: 1 is the picture's own colour.
    struct Particle {
        Vec2 position;
        Vec2 velocity;  // points per second
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        Color4F color;
        Color4F colorPerSecond{0, 0, 0, 0};
        float size = 0;  // points across
        float sizePerSecond = 0;
        float timeToLive = 0;  // seconds
    };

    explicit ParticleSystem(ParticleDefinition definition);

    // A system from a definition file read through the search path, with the
    // file's picture when it can be loaded. A missing or unreadable file gives
    // an empty system: no particles, duration 0, so it has finished by its
    // first frame (and then removes itself if told to).
    static RefPtr<ParticleSystem> create(const std::string& definitionFile);
    // The built-in flower emitter holding at most totalParticles; it emits for
    // ever until given a duration and does not remove itself unless told.
    static RefPtr<ParticleSystem> createFlower(int totalParticles);

    // Seconds of emission, counted from the first frame; -1 emits for ever.
    void setDuration(float seconds) { definition_.duration = seconds; }
    float getDuration() const { return definition_.duration; }
    // Applies to particles born from now on.
    void setLife(float seconds) { definition_.life = seconds; }
    float getLife() const { return definition_.life; }
    void setSpeed(float pointsPerSecond) { definition_.speed = pointsPerSecond; }
    float getSpeed() const { return definition_.speed; }
    void setGravity(Vec2 pointsPerSecondSquared) { definition_.gravity = pointsPerSecondSquared; }
    Vec2 getGravity() const { return definition_.gravity; }
    // Colours are kept exactly as given, on any scale.
    void setStartColor(Color4F color) { definition_.startColor = color; }
    Color4F getStartColor() const { return definition_.startColor; }
    void setStartColorVariance(Color4F color) { definition_.startColorVariance = color; }
    Color4F getStartColorVariance() const { return definition_.startColorVariance; }
    void setEndColor(Color4F color) { definition_.endColor = color; }
    Color4F getEndColor() const { return definition_.endColor; }
    void setEndColorVariance(Color4F color) { definition_.endColorVariance = color; }
    Color4F getEndColorVariance() const { return definition_.endColorVariance; }
    void setBlendMode(BlendMode mode) { definition_.blend = mode; }
    BlendMode getBlendMode() const { return definition_.blend; }
    // The picture every particle shows; none draws plain squares.
    void setTexture(RefPtr<Texture> texture) { texture_ = std::move(texture); }
    const RefPtr<Texture>& getTexture() const { return texture_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    // The most particles alive at once; lowering it drops the particles
    // beyond the new limit at once. A negative count holds none.
    void setTotalParticles(int count);
    int getTotalParticles() const { return definition_.totalParticles; }

    // The definition the system emits by now, with every setter applied.
    const ParticleDefinition& getDefinition() const { return definition_; }
    // True while the emission time has not run out.
    bool isEmitting() const;
    // True once the emission time has passed and no particle is left.
    bool isFinished() const;
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles, for drawing; in no particular order.
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;

  private:
    void emitParticle();
    void moveParticles(float dt);

    ParticleDefinition definition_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double emissionDebt_ = 0;  // particles owed to the emission rate, in fractions
    bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
