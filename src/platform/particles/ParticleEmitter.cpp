/*
 * Runs a particle effect on the CPU: it emits particles by bursts and by rate, ages them and drops
 * the expired ones. OnFrame passes the frame time to Simulate, which first ages the pool and then
 * advances the emission cycle. Bursts, the steady rate and outside calls share Emit, which
 * enforces maxParticles, and EmitOne turns the emitter's current transform into a world-space
 * particle. PlaySelf must seed the random stream before it starts a cycle, because the first
 * bursts already draw from it.
 */
#include "platform/particles/ParticleEmitter.h"

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

void ParticleEmitter::Reserve() {
    size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    if (particles_.capacity() < capacity) particles_.reserve(capacity);
}

void ParticleEmitter::OnCreate() {
    Reserve();
}

void ParticleEmitter::OnEnable() {
    if (playOnCreate) PlaySelf();
}

// Nothing of an inactive emitter is shown or simulated, so it starts clean when enabled again.
void ParticleEmitter::OnDisable() {
    StopSelf(false);
}

void ParticleEmitter::OnFrame() {
    Simulate(Time::deltaTime());
}

void ParticleEmitter::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleEmitter* e : sceneObject().GetComponentsInChildren<ParticleEmitter>())
        e->PlaySelf();
}

void ParticleEmitter::Stop(bool withChildren, bool stopEmittingOnly) {
    if (!withChildren) {
        StopSelf(stopEmittingOnly);
        return;
    }
    for (ParticleEmitter* e : sceneObject().GetComponentsInChildren<ParticleEmitter>(true))
        e->StopSelf(stopEmittingOnly);
}

void ParticleEmitter::PlaySelf() {
    if (emitting_) return;
    // maxParticles may have been raised since OnCreate, so the room is checked again; Reserve
    // never shrinks the pool.
    Reserve();
    // A fresh, reproducible stream per play.
    rng_ = static_cast<uint32_t>(seed) * 2654435761u ^ (++playCount_ * 0x9E3779B9u);
    // Xorshift can't leave zero: every later draw would be 0 too.
    if (rng_ == 0) rng_ = 1;
    emitting_ = true;
    StartCycle();
}

void ParticleEmitter::StopSelf(bool stopEmittingOnly) {
    // Simulate goes on ageing the particles that are left, so IsPlaying stays true until the last
    // one expires.
    emitting_ = false;
    if (!stopEmittingOnly) particles_.clear();
}

void ParticleEmitter::StartCycle() {
    cycleTime_ = 0.0f;
    rateDebt_ = 0.0f;
    // Bursts at time 0 or earlier have to fire here, since EmitBurstsBetween leaves out its lower
    // bound.
    Emit(burstCount);
    for (const ParticleBurst& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Ageing comes first, so expired particles make room under maxParticles and new ones start at
    // age 0.
    AgeParticles(dt);
    AdvanceEmission(dt);
}

void ParticleEmitter::AgeParticles(float dt) {
    glm::vec2 fall = gravity * std::abs(transform().lossyScale().x) * dt;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The slot now holds a particle not yet visited, so `i` must not advance.
            p = particles_.back(); // order does not matter to the renderer
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += glm::vec3(p.velocity * dt, 0.0f);
        p.color.a = p.startAlpha * (1.0f - p.age / p.lifetime);
        ++i;
    }
}

// Splits the step at cycle ends, so a looping emitter fires the bursts of every cycle it enters.
void ParticleEmitter::AdvanceEmission(float dt) {
    bool cycles = duration > 0.0f;
    float remaining = dt;
    while (emitting_ && remaining > 0.0f) {
        // Without cycles, a looping emitter takes the whole step and any other stops after one
        // empty pass. With duration 1, cycleTime_ 0.75 and a step of 0.5, a looping emitter runs
        // 0.25 to the cycle end, restarts, then runs the other 0.25.
        float left = cycles ? duration - cycleTime_ : (looping ? remaining : 0.0f);
        // `left` turns negative if duration is cut below cycleTime_ during play; the clamp ends
        // the cycle without adding to `remaining`.
        float step = std::min(remaining, std::max(left, 0.0f));
        EmitBurstsBetween(cycleTime_, cycleTime_ + step);
        rateDebt_ += rate * step;
        // Only whole particles are emitted and the fraction waits: rate 10 over 0.25 s gives 2.5,
        // so 2 leave now and 0.5 is kept.
        int due = static_cast<int>(rateDebt_);
        rateDebt_ -= static_cast<float>(due);
        Emit(due);
        cycleTime_ += step;
        remaining -= step;
        if (cycles ? cycleTime_ < duration : looping) continue;
        if (!looping)
            emitting_ = false;
        else
            StartCycle();
    }
}

// `from` is excluded and `to` included, so a burst on the border of two steps fires once: one at
// 0.5 belongs to 0.25-0.5, not to 0.5-0.75. With a positive duration, bursts at or past the cycle
// end don't fire.
void ParticleEmitter::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to && (duration <= 0.0f || b.time < duration)) Emit(b.count);
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    const glm::mat4& world = transform().localToWorld();
    float scale = std::abs(transform().lossyScale().x);
    // A negative maxParticles counts as 0; cast directly, it would become a huge limit.
    size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
    for (int i = 0; i < count && particles_.size() < capacity; ++i)
        EmitOne(world, scale);
}

void ParticleEmitter::EmitOne(const glm::mat4& world, float scale) {
    float axis = std::atan2(world[0][1], world[0][0]);
    // The spread is centred on `direction`: 90 with a spread of 60 gives angles from 60 up to just
    // under 120 degrees, turned by the emitter's x axis.
    float angle = axis + (direction + (NextUnit() - 0.5f) * spreadAngle) * kDegToRad;
    Particle p;
    p.position = glm::vec3(world[3]);
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * startSpeed * scale;
    p.size = startSize * scale;
    p.color = startColor;
    p.startAlpha = startColor.a;
    p.lifetime = lifetime > 0.0f ? lifetime : std::numeric_limits<float>::min();
    particles_.push_back(p);
}

// xorshift32: tiny, and the same sequence on every platform.
float ParticleEmitter::NextUnit() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can't round up to 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

REGISTER_TYPE(ParticleBurst) {
    type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

// The registered names are separate strings, so renaming a C++ member doesn't change them.
REGISTER_TYPE(ParticleEmitter) {
    type.Base<Component>()
        .Field("burstCount", &ParticleEmitter::burstCount)
        .Field("bursts", &ParticleEmitter::bursts)
        .Field("rate", &ParticleEmitter::rate)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("startSpeed", &ParticleEmitter::startSpeed)
        .Field("direction", &ParticleEmitter::direction)
        .Field("spreadAngle", &ParticleEmitter::spreadAngle)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("duration", &ParticleEmitter::duration)
        .Field("looping", &ParticleEmitter::looping)
        .Field("playOnCreate", &ParticleEmitter::playOnCreate)
        .Field("sprite", &ParticleEmitter::sprite)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("seed", &ParticleEmitter::seed)
        .Method("Play", &ParticleEmitter::Play)
        .Method("StopEmitting", &ParticleEmitter::StopEmitting)
        .Method("StopAndClear", &ParticleEmitter::StopAndClear)
        .Method("Clear", &ParticleEmitter::Clear);
}

} // namespace platform
