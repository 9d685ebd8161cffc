/*
 * Drives ParticleEmitter through the engine's frame loop and checks the particles it holds: how
 * many are born and when, how they fade and move, and how Play, Stop and activation change its
 * state. A typical test gets an emitter from MakeEmitter, sets more fields, calls Play, lets time
 * pass with Step or StepSeconds, then inspects particles(). IsPlaying and isEmitting are told
 * apart: emission ends with the duration or a Stop, while playing lasts until the last particle is
 * gone.
 */
#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>

using namespace platform;

namespace {

class ParticleEmitterTest : public testing_support::EngineTest {
protected:
    // Fields are set before the component goes live, as the data loader does.
    ParticleEmitter* MakeEmitter(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEmitter>();
        // Long life and no speed keep particles alive and in place unless a test changes them, so
        // in short runs the particle count equals the number emitted.
        e->lifetime = 10.0f;
        e->startSpeed = 0.0f;
        o->SetActive(true);
        return e;
    }
};

TEST_F(ParticleEmitterTest, BurstsEmitAllAtOnceAtTheirTimes) {
    ParticleEmitter* e = MakeEmitter("Sparkles");
    e->burstCount = 7;
    // The list is not in time order, so the emitter must not depend on sorted bursts. Play gives 7
    // + 2 = 9 particles, the burst at 0.5 s makes 12, and the one at 2 s never comes because
    // emission ends at 1 s.
    e->bursts = {{0.5f, 3}, {0.0f, 2}, {2.0f, 100}}; // the last one is past the duration
    e->duration = 1.0f;
    e->Play();
    EXPECT_EQ(e->particles().size(), 9u) << "burstCount and the bursts at 0 come with Play";
    StepSeconds(0.45f);
    EXPECT_EQ(e->particles().size(), 9u);
    StepSeconds(0.1f);
    EXPECT_EQ(e->particles().size(), 12u);
    StepSeconds(2.0f);
    EXPECT_EQ(e->particles().size(), 12u);
    EXPECT_FALSE(e->isEmitting());
}

TEST_F(ParticleEmitterTest, RateEmitsAboutRateTimesSeconds) {
    for (float rate : {4.0f, 30.0f, 45.5f, 200.0f}) {
        SCOPED_TRACE(rate);
        // Starts each rate with a fresh engine, so that emitters from earlier rounds do not run
        // on.
        Engine::Get().Reset();
        ParticleEmitter* e = MakeEmitter("Stream");
        e->rate = rate;
        e->duration = 5.0f;
        // The highest rate gives 200 * 2 = 400 particles, which the pool limit must not cut short.
        e->maxParticles = 1000;
        e->Play();
        StepSeconds(2.0f);
        // The tolerance of one particle allows for a fraction still owed when the time is up.
        EXPECT_NEAR(static_cast<float>(e->particles().size()), rate * 2.0f, 1.0f);
    }
}

TEST_F(ParticleEmitterTest, LoopingRepeatsTheBurstsEveryCycle) {
    ParticleEmitter* e = MakeEmitter("Fountain");
    e->burstCount = 4;
    e->bursts = {{0.25f, 1}};
    e->duration = 0.5f;
    e->looping = true;
    e->Play();
    StepSeconds(1.1f); // cycles start at 0, 0.5 and 1.0
    // Three cycles have begun, each with 4 particles, and the burst at 0.25 s into a cycle has
    // come twice, at 0.25 and 0.75 s, which makes 14.
    EXPECT_EQ(e->particles().size(), 3u * 4u + 2u);
    EXPECT_TRUE(e->isEmitting());
}

TEST_F(ParticleEmitterTest, ParticlesFadeAndDieAfterTheirLifetime) {
    ParticleEmitter* e = MakeEmitter("Puff");
    e->burstCount = 5;
    e->lifetime = 0.5f;
    e->duration = 0.1f;
    e->startColor = {1.0f, 0.5f, 0.0f, 0.8f};
    e->Play();
    StepSeconds(0.25f);
    ASSERT_EQ(e->particles().size(), 5u);
    // Alpha falls evenly from its start value: half way through the lifetime 0.8 has become 0.4.
    // The tolerance covers the frame in which the time is reached.
    EXPECT_NEAR(e->particles()[0].color.a, 0.4f, 0.02f);
    EXPECT_FLOAT_EQ(e->particles()[0].color.r, 1.0f);
    // This brings the age to 0.45 s, just short of the lifetime of 0.5 s; the 0.1 s step below
    // takes it past.
    StepSeconds(0.2f);
    EXPECT_EQ(e->particles().size(), 5u);
    EXPECT_TRUE(e->IsPlaying()) << "no longer emitting, but particles are alive";
    EXPECT_FALSE(e->isEmitting());
    StepSeconds(0.1f);
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEmitterTest, StopEmittingOnlyLetsParticlesLiveOut) {
    ParticleEmitter* e = MakeEmitter("Bubbles");
    e->rate = 50.0f;
    e->lifetime = 1.0f;
    e->looping = true;
    e->Play();
    StepSeconds(0.5f);
    size_t alive = e->particles().size();
    ASSERT_GT(alive, 20u);
    // The second argument keeps the living particles, where a plain Stop() clears them; the first
    // passes the call on to child emitters.
    e->Stop(true, true);
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_EQ(e->particles().size(), alive);
    // The oldest particle is now about 0.7 s old, with a lifetime of 1 s. The next step takes the
    // oldest past 1 s, and the last one outlasts even those born just before the stop.
    StepSeconds(0.2f);
    EXPECT_EQ(e->particles().size(), alive) << "nothing new, nothing old enough to die yet";
    StepSeconds(0.35f);
    EXPECT_LT(e->particles().size(), alive);
    StepSeconds(0.5f);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEmitterTest, StopClearsAtOnce) {
    ParticleEmitter* e = MakeEmitter("Bubbles");
    e->burstCount = 10;
    e->Play();
    Step();
    e->Stop();
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEmitterTest, PlayAndStopReachChildEmittersOnRequest) {
    ParticleEmitter* parent = MakeEmitter("BlenderTop");
    ParticleEmitter* child = MakeEmitter("Splash", &parent->sceneObject());
    // A third level shows that the calls go down the whole tree and not just to direct children.
    ParticleEmitter* grandchild = MakeEmitter("Drops", &child->sceneObject());
    for (ParticleEmitter* e : {parent, child, grandchild}) {
        e->burstCount = 2;
        e->looping = true;
    }
    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());

    // The parent is already emitting, yet the call must still reach the children.
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    EXPECT_EQ(grandchild->particles().size(), 2u);

    parent->Stop(false, true);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_TRUE(child->isEmitting());
    // The parent has already stopped emitting, and the call is still passed down.
    parent->Stop(true, true);
    EXPECT_FALSE(grandchild->isEmitting());
    EXPECT_EQ(grandchild->particles().size(), 2u);
}

TEST_F(ParticleEmitterTest, StartColorChangeAppliesToNewParticlesOnly) {
    ParticleEmitter* e = MakeEmitter("Liquid");
    e->rate = 20.0f;
    e->looping = true;
    e->startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    e->Play();
    StepSeconds(0.5f);
    size_t red = e->particles().size();
    e->startColor = {0.0f, 0.0f, 1.0f, 1.0f};
    StepSeconds(0.5f);
    size_t reds = 0, blues = 0;
    for (const Particle& p : e->particles()) {
        // Each comparison adds 0 or 1. Living particles must keep exactly the colour they were
        // born with, so any blend would be missing from both counts and fail the sum below.
        reds += p.color.r == 1.0f && p.color.b == 0.0f;
        blues += p.color.b == 1.0f && p.color.r == 0.0f;
    }
    EXPECT_EQ(reds, red);
    EXPECT_GT(blues, 5u);
    EXPECT_EQ(reds + blues, e->particles().size());
}

TEST_F(ParticleEmitterTest, PlayWhileEmittingCarriesOnAndAfterwardsStartsAgain) {
    ParticleEmitter* e = MakeEmitter("Sparkle");
    e->burstCount = 3;
    e->duration = 0.5f;
    e->Play();
    StepSeconds(0.2f);
    e->Play();
    // A second Play during emission must not repeat the burst, which would give 6.
    EXPECT_EQ(e->particles().size(), 3u);
    StepSeconds(0.4f);
    EXPECT_FALSE(e->isEmitting());
    e->Play();
    // The three old particles are still alive, and the new run adds its own three.
    EXPECT_EQ(e->particles().size(), 6u);
}

TEST_F(ParticleEmitterTest, ParticlesLiveInWorldSpaceAndFall) {
    ParticleEmitter* e = MakeEmitter("Confetti");
    e->sceneObject().transform().SetPosition({100.0f, 50.0f, -7.0f});
    e->burstCount = 1;
    e->gravity = {0.0f, -100.0f};
    e->Play();
    // Moving the emitter after the burst must leave the particle where it was born.
    e->sceneObject().transform().SetPosition({0.0f, 0.0f, 0.0f});
    StepSeconds(1.0f);
    ASSERT_EQ(e->particles().size(), 1u);
    const Particle& p = e->particles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 100.0f);
    EXPECT_FLOAT_EQ(p.position.z, -7.0f);
    // A fall of 100 * 1² / 2 = 50 units. Moving in steps of 1/60 s differs from the exact curve by
    // a little under one unit, which the tolerance takes in.
    EXPECT_NEAR(p.position.y, 50.0f - 50.0f, 1.5f); // g t² / 2
    EXPECT_NEAR(p.velocity.y, -100.0f, 0.5f);
}

TEST_F(ParticleEmitterTest, DirectionSpreadAndScaleShapeTheVelocity) {
    SceneObject* holder = SceneObject::Create("Holder");
    // The parent's scale of 2 doubles both speed and size, so 10 becomes 20 and 5 becomes 10 in
    // the checks below.
    holder->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    holder->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    ParticleEmitter* e = MakeEmitter("Jet", holder);
    e->startSpeed = 10.0f;
    e->startSize = 5.0f;
    e->direction = 0.0f; // along the emitter's x axis, which the parent turns to point up
    e->spreadAngle = 20.0f;
    e->burstCount = 50;
    e->Play();
    for (const Particle& p : e->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 20.0f, 1e-3f);
        // The spread is the full angle, so a particle may lean 10 degrees to either side of
        // straight up. The extra half degree allows for rounding, and 0.0174533 turns degrees into
        // radians.
        EXPECT_GT(p.velocity.y, 20.0f * std::cos(10.5f * 0.0174533f));
        EXPECT_FLOAT_EQ(p.size, 10.0f);
    }
}

TEST_F(ParticleEmitterTest, SameSeedSameParticles) {
    auto run = [&](int seed) {
        Engine::Get().Reset();
        ParticleEmitter* e = MakeEmitter("Seeded");
        e->seed = seed;
        // Without speed the particles would stay where they were born, and their positions could
        // not show a different direction.
        e->startSpeed = 50.0f;
        e->rate = 30.0f;
        e->Play();
        StepSeconds(0.5f);
        std::vector<glm::vec3> out;
        for (const Particle& p : e->particles())
            out.push_back(p.position);
        return out;
    };
    auto a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST_F(ParticleEmitterTest, PoolIsFixedAndNeverReallocates) {
    ParticleEmitter* e = MakeEmitter("Snow");
    e->maxParticles = 10;
    e->burstCount = 50;
    e->rate = 100.0f;
    // The short lifetime makes particles die and be replaced many times within the 120 frames, so
    // the fixed storage is tested under steady reuse.
    e->lifetime = 0.3f;
    e->looping = true;
    e->Play();
    EXPECT_EQ(e->particles().size(), 10u);
    // Taken after Play, once the pool is full, so that any later reallocation shows as a changed
    // address.
    const Particle* storage = e->particles().data();
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_LE(e->particles().size(), 10u);
    }
    EXPECT_EQ(e->particles().data(), storage);
}

TEST_F(ParticleEmitterTest, DeactivatingClearsAndPlayOnCreateStartsAgain) {
    SceneObject* o = SceneObject::Create("Magic");
    o->SetActive(false);
    auto* e = o->AddComponent<ParticleEmitter>();
    e->burstCount = 4;
    e->playOnCreate = true;
    o->SetActive(true);
    // No Step has run, so activation alone starts the emitter.
    EXPECT_EQ(e->particles().size(), 4u);
    o->SetActive(false);
    EXPECT_FALSE(e->IsPlaying());
    // Every activation starts it again, not just the first, and the count of 4 shows that no old
    // particles came back.
    o->SetActive(true);
    EXPECT_EQ(e->particles().size(), 4u);
}

TEST_F(ParticleEmitterTest, LoadsFromStageData) {
    ASSERT_TRUE(Stages::Load("AudioParticles"));
    Step();
    auto* e = SceneObject::Find("Sparkles")->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sprite.path, "two_ids.svg#a");
    EXPECT_EQ(e->gravity, glm::vec2(0.0f, -50.0f));
    EXPECT_EQ(e->maxParticles, 40);
    ASSERT_EQ(e->bursts.size(), 1u);
    ASSERT_EQ(e->particles().size(), 3u) << "played on creation";
    // The start alpha matches an 8-bit colour value of 128, about 0.502. The check reads
    // startAlpha because color.a fades with age.
    EXPECT_NEAR(e->particles()[0].startAlpha, 128.0f / 255.0f, 1e-3f);
    StepSeconds(0.3f);
    EXPECT_EQ(e->particles().size(), 5u);
}

} // namespace
