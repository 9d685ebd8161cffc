// 2D contacts: the physics world's fixed step against checking every pair of the same scene.
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// `n` static boxes on a grid and `n` trigger circles with rigid bodies circling over them, each
// overlapping a box or two at any time.
struct ContactScene {
    std::vector<SceneObject*> statics, movers;
    float time = 0.0f;

    // Resets the engine first, so anything a benchmark adds to the engine has to come after the
    // scene is constructed.
    explicit ContactScene(int n) {
        Engine::Get().Reset();
        // The smallest square grid that holds n cells: for n = 500 the root is 22.4, which gives
        // 23 columns.
        int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            glm::vec3 cell(static_cast<float>(i % columns), static_cast<float>(i / columns), 0.0f);
            SceneObject* s = SceneObject::Create("Static");
            s->transform().SetPosition(cell);
            s->AddComponent<BoxCollider>()->size = {0.6f, 0.6f};
            statics.push_back(s);
            SceneObject* m = SceneObject::Create("Mover");
            m->transform().SetPosition(cell);
            auto* circle = m->AddComponent<CircleCollider>();
            circle->radius = 0.25f;
            circle->isTrigger = true;
            m->AddComponent<RigidBody>();
            movers.push_back(m);
        }
    }
    ~ContactScene() { Engine::Get().Reset(); }

    // Moves each mover along a circle of radius 0.5 round its home cell, 0.06 radians a call, so a
    // full turn takes about 105 calls. Adding i to the phase keeps the movers out of step. At
    // phase 0 a mover spans x from 0.25 to 0.75 and touches both its own box, which ends at 0.3,
    // and the next one, which starts at 0.7.
    void Move() {
        time += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i) {
            float phase = time * 3.0f + static_cast<float>(i);
            // The 23 repeats the column count the constructor computes for 500 objects; with
            // another count the movers' homes would no longer lie on the boxes' grid, so change
            // the two together.
            glm::vec3 home(static_cast<float>(i % 23), static_cast<float>(i / 23), 0.0f);
            movers[i]->transform().SetPosition(home +
                                               0.5f * glm::vec3(std::cos(phase), std::sin(phase), 0.0f));
        }
    }
};

void BM_ContactStep(benchmark::State& state) {
    ContactScene scene(static_cast<int>(state.range(0)));
    // Added after the scene, whose constructor resets the engine. The engine owns the world, and
    // the pointer is used only while the scene is alive.
    PhysicsWorld* world = Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
    for (int i = 0; i < 50; ++i) { // reach the steady state: contacts found, idle bodies asleep
        scene.Move();
        world->PhysicsStep();
    }
    for (auto _ : state) {
        scene.Move();
        world->PhysicsStep();
    }
    state.counters["touching"] = static_cast<double>(world->touchingCount());
    state.counters["treeHeight"] = world->broadPhase().GetHeight();
    state.counters["treeQuality"] = world->broadPhase().GetAreaRatio();
}
BENCHMARK(BM_ContactStep)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same scene, every pair that may report (trigger with anything) tested with b2TestOverlap.
void BM_AllPairsContactStep(benchmark::State& state) {
    ContactScene scene(static_cast<int>(state.range(0)));
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    // One circle and one box serve for all objects, which differ only in position. SetAsBox takes
    // half extents, so 0.3 matches the colliders' size of 0.6.
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.3f);
    // Box2D gives polygons a thin skin by default; zero removes it, so that overlap is tested on
    // the exact box.
    box.m_radius = 0.0f;
    auto at = [](SceneObject* o) {
        glm::vec3 p = o->transform().position();
        return b2Transform(b2Vec2(p.x, p.y), b2Rot(0.0f));
    };
    std::vector<b2Transform> moving(scene.movers.size()), still(scene.statics.size());
    int touching = 0;
    for (auto _ : state) {
        scene.Move();
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i] = at(scene.movers[i]);
        for (size_t i = 0; i < still.size(); ++i)
            still[i] = at(scene.statics[i]);
        // Restarted every pass, so the counter reports the contacts of the last step, not a
        // running total.
        touching = 0;
        // Static boxes are not tested against each other. For 500 of each kind this makes 500 *
        // 500 + 500 * 499 / 2 = 374750 tests a step; starting j at i + 1 visits each pair of
        // movers once.
        for (size_t i = 0; i < moving.size(); ++i) {
            for (size_t j = 0; j < still.size(); ++j)
                touching += b2TestOverlap(&circle, 0, &box, 0, moving[i], still[j]);
            for (size_t j = i + 1; j < moving.size(); ++j)
                touching += b2TestOverlap(&circle, 0, &circle, 0, moving[i], moving[j]);
        }
        benchmark::DoNotOptimize(touching);
    }
    state.counters["touching"] = touching;
}
BENCHMARK(BM_AllPairsContactStep)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
