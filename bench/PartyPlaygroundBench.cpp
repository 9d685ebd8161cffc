// The moving moments of the playground and the birthday party, frame by frame: a toy sliding down
// the slide, and the first balloon flying away while every button rests.
#include "AllocationCounter.h"
#include "RealStage.h"

#include "levels/BirthdayLevelManager.h"
#include "levels/PlaygroundLevelManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Transform.h"
#include "platform/ui/EventSystem.h"
#include "shell/GlobalVariables.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

namespace {

using platform::Engine;
using platform::SceneObject;

template <class M> M* EnterLevel(const char* stage, const char* manager) {
    bench::InstallGame(nullptr);
    game::GlobalVariables::selectedCharacter = "BabyGirl";
    if (!bench::EnterStage(stage, 30)) return nullptr;
    SceneObject* o = SceneObject::Find(manager);
    return o ? o->GetComponent<M>() : nullptr;
}

void Step(int frames) {
    for (int i = 0; i < frames; ++i)
        Engine::Get().StepFrame(1.0f / 60.0f);
}

// The first second of the duck's slide (after its glide onto the top of the slide).
void BM_PlaygroundSlideFrame(benchmark::State& state) {
    auto* level = EnterLevel<game::PlaygroundLevelManager>("Gameplay_Playground", "PlaygroundLevel");
    if (!level) {
        state.SkipWithError("the playground did not load");
        return;
    }
    for (int action = 0; action < 10; ++action) { // the castle
        level->ActionDoneInPhase();
        Step(action == 5 ? 190 : 2);
    }
    level->ActionDoneInPhase(); // the swing
    Step(430);
    level->ActionDoneInPhase(); // the duck slides
    Step(62);
    SceneObject* duck = SceneObject::FindPath("Canvas/Content/Playground/Duck");
    const glm::vec3 from = duck->transform().position();
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        bench::MeasuredFrame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    if (duck->transform().position() == from) state.SkipWithError("the duck did not slide");
    Engine::Get().Reset();
}
BENCHMARK(BM_PlaygroundSlideFrame)->Iterations(50)->Unit(benchmark::kMicrosecond);

// The balloon's flight: two seconds with every input receiver of the stage off.
void BM_BirthdayBalloonFrame(benchmark::State& state) {
    auto* level = EnterLevel<game::BirthdayLevelManager>("Gameplay_Birthday", "BirthdayLevel");
    if (!level) {
        state.SkipWithError("the birthday party did not load");
        return;
    }
    platform::EventSystem::SetSelected(SceneObject::FindPath("Canvas/Content/Categories/CategoryBalloons"));
    level->SelectCategory();
    Step(20);
    platform::EventSystem::SetSelected(SceneObject::FindPath("Canvas/Content/Panels/PanelBalloons/Choice0"));
    level->CheckIfCategoryIsDone();
    Step(2);
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        bench::MeasuredFrame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    if (!level->balloonFlownAway()) state.SkipWithError("the balloon did not fly");
    Engine::Get().Reset();
}
BENCHMARK(BM_BirthdayBalloonFrame)->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace
