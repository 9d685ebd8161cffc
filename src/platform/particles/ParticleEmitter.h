#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

// A burst at a time within each emission cycle.
struct ParticleBurst {
    float time = 0.0f; // seconds from the start of the cycle
    int count = 0;
};

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec2 velocity{0.0f};
    float size = 0.0f;
    Color color; // alpha fades from the start colour's to 0 over the lifetime
    float startAlpha = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A particle effect: bursts and a steady rate over cycles of `duration` seconds. Particles live in
// world space (moving the emitter leaves them behind) and are simulated once a frame; the
// renderer draws `particles()` with `sprite`, or a soft disc when it is empty.
//
// Speed, size and gravity are in the emitter's own units: they are scaled by its world scale, so
// an effect looks the same under a scaled parent. Directions are in degrees from the emitter's
// x axis, counter-clockwise (90 is up when the emitter is not rotated).
class ParticleEmitter : public Component {
public:
    int burstCount = 0; // emitted at the start of every cycle
    std::vector<ParticleBurst> bursts;
    float rate = 0.0f; // particles per second while emitting
    float lifetime = 1.0f;
    float startSpeed = 2.0f; // world units per second
    float direction = 90.0f;
    float spreadAngle = 360.0f;    // the width of the cone the particles leave in
    float startSize = 0.3f;        // world units
    glm::vec2 gravity{0.0f, 0.0f}; // world units/s², y up: [0, -9.8] falls
    Color startColor;              // applies to particles emitted after a change
    float duration = 1.0f;         // one cycle; a looping emitter with duration 0 never restarts its cycle
    bool looping = false;
    bool playOnCreate = false;
    Sprite sprite;
    int maxParticles = 200; // further particles are dropped while the pool is full
    int seed = 1;           // the emitter's own random stream: effects never disturb the game's

    // Starts emitting from the start of a cycle (an emitter already emitting carries on), with
    // the emitters below it when `withChildren`.
    void Play(bool withChildren = true);
    // Stops emitting; unless `stopEmittingOnly`, the particles vanish as well.
    void Stop(bool withChildren = true, bool stopEmittingOnly = false);
    // One-argument forms for authored calls.
    void StopEmitting(bool withChildren) { Stop(withChildren, true); }
    void StopAndClear(bool withChildren) { Stop(withChildren, false); }
    // Emits `count` particles at once, whether playing or not.
    void Emit(int count);
    void Clear() { particles_.clear(); }

    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles and the emission by `dt` seconds (OnFrame calls it).
    void Simulate(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void PlaySelf();
    void StopSelf(bool stopEmittingOnly);
    void AgeParticles(float dt);
    void AdvanceEmission(float dt);
    void StartCycle();
    void EmitBurstsBetween(float from, float to);
    void EmitOne(const glm::mat4& world, float scale);
    float NextUnit(); // [0, 1)
    void Reserve();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateDebt_ = 0.0f;
    uint32_t rng_ = 1;
    uint32_t playCount_ = 0;
};

} // namespace platform
