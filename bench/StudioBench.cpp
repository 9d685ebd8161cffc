// The scene studio: one tap that fills a region, cloning a picture, undo and redo in a long
// history, and a steady frame while colouring.
#include "AllocationCounter.h"
#include "SourcePaths.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Template.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "shell/GameController.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

#include <benchmark/benchmark.h>

using namespace platform;
using namespace game;

namespace {

// The picture with the most regions.
constexpr int kScene = 1;
constexpr int kEpisode = 2;

void Prepare() {
    Log::SetStderr(false);
    Log::SetCapture(false);
    Engine& engine = Engine::Get();
    engine.Reset();
    Resources::Clear();
    Assets::SetRoots({FAIRYTALE_ASSETS_DIR});
    Screen::SetSize(1920, 1080);
    Input::Reset();
    AudioSystem::Install(true);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
}

void StepSeconds(float seconds) {
    Engine& e = Engine::Get();
    const double end = e.time() + seconds;
    while (e.time() < end)
        e.StepFrame(1.0f / 60.0f);
}

// The studio in its drawing variant with the biggest picture open and the colours in place.
SceneController* OpenBiggestPicture(benchmark::State& state) {
    Prepare();
    GameController::gameMode = 0;
    if (!Stages::Load("Gameplay")) {
        state.SkipWithError("the studio stage did not load");
        return nullptr;
    }
    StepSeconds(0.1f);
    SceneController* studio = SceneObject::Find("Main Camera")->GetComponent<SceneController>();
    studio->SelectScene(kScene);
    StepSeconds(0.1f);
    studio->SelectEpisode(kEpisode);
    StepSeconds(7.0f);
    if (!studio->episodeInstance() || studio->mode != SceneMode::Draw) {
        state.SkipWithError("the picture did not open for drawing");
        return nullptr;
    }
    return studio;
}

// The screen point over the picture's largest Drawable region.
bool AimAtARegion(SceneController& studio) {
    SpriteRenderer* best = nullptr;
    for (SpriteRenderer* r : studio.episodeInstance()->GetComponentsInChildren<SpriteRenderer>())
        if (r->sceneObject().CompareTag("Drawable") &&
            (!best || r->size.x * r->size.y > best->size.x * best->size.y))
            best = r;
    if (!best) return false;
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(best->transform().position());
    Input::SetPointerPosition({screen.x, screen.y});
    Input::BeginFrame();
    return true;
}

// One tap on a region of the biggest picture, filling it (the colour alternates, so each tap
// records a paint step, tints, and plays the sparkles).
void BM_StudioTap(benchmark::State& state) {
    SceneController* studio = OpenBiggestPicture(state);
    if (!studio || !AimAtARegion(*studio)) return;
    const Color a = studio->palette[1], b = studio->palette[2];
    bool flip = false;
    UndoController* undo = SceneObject::Find("Main Camera")->GetComponent<UndoController>();
    const size_t before = undo->undoCount();
    for (auto _ : state) {
        studio->currentColor = flip ? a : b;
        flip = !flip;
        studio->TargetDraw2();
    }
    // Every tap filled the region (one paint step each).
    state.counters["fills_per_tap"] =
        static_cast<double>(undo->undoCount() - before) / static_cast<double>(state.iterations());
    state.SetLabel("Scene" + std::to_string(kScene) + "Episode" + std::to_string(kEpisode));
    Engine::Get().Reset();
}
BENCHMARK(BM_StudioTap)->Unit(benchmark::kMicrosecond);

// Cloning the biggest episode template with its colliders built, then removing it again.
void BM_EpisodeLoad(benchmark::State& state) {
    Prepare();
    auto episode = Resources::Load<Template>("episodes/Scene" + std::to_string(kScene) + "Episode" +
                                             std::to_string(kEpisode));
    if (!episode || !episode->root()) {
        state.SkipWithError("the episode template did not load");
        return;
    }
    PhysicsWorld* physics = Engine::Get().GetSystem<PhysicsWorld>();
    size_t colliders = 0;
    for (auto _ : state) {
        SceneObject* clone = SceneObject::Instantiate(*episode->root(), glm::vec3(0.0f, 0.0f, 10.0f),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        physics->SyncBodies();
        state.PauseTiming();
        colliders = physics->colliderCount();
        SceneObject::DestroyImmediate(clone);
        state.ResumeTiming();
    }
    state.counters["colliders"] = static_cast<double>(colliders);
    Engine::Get().Reset();
}
BENCHMARK(BM_EpisodeLoad)->Unit(benchmark::kMillisecond);

// One undo and one redo with state.range(0) paint steps in the history.
void BM_UndoRedo(benchmark::State& state) {
    SceneController* studio = OpenBiggestPicture(state);
    if (!studio) return;
    UndoController* undo = SceneObject::Find("Main Camera")->GetComponent<UndoController>();
    SceneObject* region = nullptr;
    for (SpriteRenderer* r : studio->episodeInstance()->GetComponentsInChildren<SpriteRenderer>())
        if (r->sceneObject().CompareTag("Drawable")) region = &r->sceneObject();
    for (int64_t i = 0; i < state.range(0); ++i) {
        game::Step s;
        s.type = game::Step::Paint;
        s.target = region;
        s.color = Color{1, 1, 1, 1};
        s.previewColor = Color{1, 0, 0, 1};
        undo->AddStep(s);
    }
    const size_t before = bench::AllocationCount();
    for (auto _ : state) {
        undo->UndoLastStep();
        undo->RedoLastStep();
    }
    state.counters["allocs_per_pair"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["history"] = static_cast<double>(undo->undoCount());
    Engine::Get().Reset();
}
BENCHMARK(BM_UndoRedo)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A steady frame of the studio while colouring (the pointer resting over the picture).
void BM_StudioColouringFrame(benchmark::State& state) {
    SceneController* studio = OpenBiggestPicture(state);
    if (!studio || !AimAtARegion(*studio)) return;
    StepSeconds(1.0f);
    const size_t before = bench::AllocationCount();
    for (auto _ : state)
        Engine::Get().StepFrame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_StudioColouringFrame)->Unit(benchmark::kMicrosecond);

} // namespace
