// Item interaction in its steady state: items staying on or rubbing their targets with their
// progress bars filling, fades stepping, channels raised.
#include "AllocationCounter.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/ItemDrag.h"
#include "interaction/ItemEffect_MethodBased.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace platform;
using namespace game;

// Builds a target whose work starts by the given trigger. It is activated last, when the collider,
// the condition and the indicator child are in place.
SceneObject* MakeTarget(glm::vec3 at, EEffectTriggerEnum trigger) {
    SceneObject* t = SceneObject::Create("Target");
    t->SetActive(false);
    t->transform().SetPosition(at);
    auto* box = t->AddComponent<BoxCollider>();
    box->size = {0.8f, 0.8f};
    box->isTrigger = true;
    auto* condition = t->AddComponent<TargetCondition_FinishAfterPeriodOfTime>();
    condition->effectTriggerEnum = trigger;
    condition->periodOfTime = 1e9f; // never done: the work goes on for as long as the benchmark runs
    // Created as a child of the target and hidden before the target itself becomes active.
    SceneObject* indicator = SceneObject::Create("Indicator", t);
    indicator->SetActive(false);
    t->SetActive(true);
    return t;
}

// Builds an item that accepts just the given target, which must already have its BoxCollider. The
// progress bar is an Image on a child object and starts empty.
ItemDrag* MakeItem(glm::vec3 at, SceneObject* target) {
    SceneObject* o = SceneObject::Create("Item");
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
    o->AddComponent<RigidBody>();
    SceneObject* bar = SceneObject::Create("Bar", o);
    auto* image = bar->AddComponent<Image>();
    image->fillAmount = 0.0f;
    auto* item = o->AddComponent<ItemDrag>();
    item->targets.emplace_back(target->GetComponent<BoxCollider>());
    // Matches the single entry in targets.
    item->targetsToBeDone = 1;
    item->progressBar = image;
    o->SetActive(true);
    return item;
}

// `n` items, each held on its own target: stay targets, and with `rubs` some rubbed targets too.
struct DragScene {
    std::vector<ItemDrag*> items;
    PointerEventData pointer;

    DragScene(int stays, int rubs) {
        // Starts from an empty engine, then adds the physics world before any collider or body is
        // created.
        Engine::Get().Reset();
        Log::SetStderr(false);
        Log::SetCapture(false);
        Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
        for (int i = 0; i < stays + rubs; ++i) {
            // Cells are one unit apart, 20 to a row: i = 25 lies at (5, 1). An item reaches 0.25
            // from its centre and the next target begins at 0.6, so each item overlaps only its
            // own target.
            glm::vec3 cell(static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f);
            SceneObject* target =
                MakeTarget(cell, i < stays ? EEffectTriggerEnum::OnTriggerStay : EEffectTriggerEnum::OnRub);
            items.push_back(MakeItem(cell, target));
        }
        // Frames run before the items are picked up, so the objects are active and already
        // overlapping when the drag begins.
        for (int i = 0; i < 3; ++i)
            Engine::Get().StepFrame(0.02f);
        for (ItemDrag* item : items)
            item->OnBeginDrag(pointer); // held by the pointer from now on
        // Frames with the items held, so that first-time work of the drag falls outside the
        // measurement.
        for (int i = 0; i < 3; ++i)
            Step();
    }
    // Resets the engine before log capture and output are turned back on, so the teardown is still
    // silent.
    ~DragScene() {
        Engine::Get().Reset();
        Log::SetCapture(true);
        Log::SetStderr(true);
    }
    // One frame of one fixed step, the pointer wiggling (rubbing) while it holds every item.
    void Step() {
        // Flips between -2 and 2, so the pointer jumps between x = 98 and x = 102 and has moved by
        // 4 every frame.
        wiggle = -wiggle;
        Input::SetPointerPosition({100.0f + wiggle, 100.0f});
        Engine::Get().StepFrame(0.02f);
    }
    // Has its value before the constructor's body runs, which matters because that body already
    // calls Step.
    float wiggle = 2.0f;
};

// `n` listeners of the channel, each counting into `heard`.
void AddListeners(const std::shared_ptr<GameEvent>& channel, int n, int& heard) {
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("Listener");
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        // Channel and response are both set while the object is inactive, so the listener is
        // complete once it is activated.
        l->gameEvent = channel;
        l->response.AddListener(l, "Count", [&heard] { ++heard; });
        o->SetActive(true);
    }
}

void BM_DragFixedStep(benchmark::State& state) {
    DragScene scene(static_cast<int>(state.range(0)), 0);
    for (auto _ : state)
        scene.Step();
    state.counters["items"] = static_cast<double>(scene.items.size());
}
BENCHMARK(BM_DragFixedStep)->Arg(200)->Unit(benchmark::kMicrosecond);

// Mixes held items, rubbed items, running fades and a raised channel in one scene and counts the
// allocations they make together.
void BM_DragSteadyAllocations(benchmark::State& state) {
    DragScene scene(20, 20);
    // Fades: long fades in progress on method-based effects.
    for (int i = 0; i < 10; ++i) {
        SceneObject* o = SceneObject::Create("Fader");
        o->SetActive(false);
        // Starts fully transparent, so the fade-in has its whole way to go.
        o->AddComponent<Image>()->color.a = 0.0f;
        o->AddComponent<ItemEffect_MethodBased>()->effectType = BasicEffectType::FadeIn;
        o->SetActive(true);
        // Started after activation, on an effect that is already live.
        o->GetComponent<ItemEffect_MethodBased>()->ExecuteEffect();
    }
    // Raises: a channel heard by a few listeners, raised every step.
    auto channel = std::make_shared<GameEvent>();
    int heard = 0;
    AddListeners(channel, 10, heard);
    // Takes the first frames of the fades and the new listeners out of the count.
    for (int i = 0; i < 5; ++i)
        scene.Step();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        for (int i = 0; i < 100; ++i) {
            PointerEventData& e = scene.pointer;
            // Alternates between x = 100 and x = 101, so the event data the drags began with keeps
            // changing as well as the input position.
            e.position = {100.0f + static_cast<float>(i % 2), 100.0f};
            scene.Step();
            channel->Rise();
        }
        // Assigned, not added, so the counter shows the last batch of 100 steps alone.
        allocations = bench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(heard);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_DragSteadyAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ChannelRaise(benchmark::State& state) {
    Engine::Get().Reset();
    auto channel = std::make_shared<GameEvent>();
    int heard = 0;
    AddListeners(channel, static_cast<int>(state.range(0)), heard);
    // The first raise stays outside the measurement, so that anything it sets up once is not
    // counted.
    channel->Rise();
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        channel->Rise();
        allocations += bench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(heard);
    // A total over all iterations, unlike the drag case, so a single allocation in any raise makes
    // it non-zero.
    state.counters["allocations"] = static_cast<double>(allocations);
    // Reports how many listeners the channel really holds, which shows whether all of them
    // registered.
    state.counters["listeners"] = static_cast<double>(channel->listeners().size());
    // Removes the listeners while the variable they count into still exists.
    Engine::Get().Reset();
}
BENCHMARK(BM_ChannelRaise)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
