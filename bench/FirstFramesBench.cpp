// The frames a child sees first: each stage from the frame that switches to it (the opening
// animations and the curtain included), each pop-up from the frame it opens, the ad card, the
// curtain, and the studio with a picture open. Every frame is timed on its own; the figure is the
// mean frame, with the 95th percentile and the worst frame beside it, since one slow frame is what
// a child notices.
#include "FrameTimes.h"
#include "RealStage.h"
#include "SourcePaths.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/ads/AdViews.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteCache.h"
#include "shell/GameController.h"
#include "shell/GlobalVariables.h"
#include "shell/MenuManager.h"
#include "studio/SceneController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;
using bench::FrameTimes;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

SceneRenderer* Renderer() {
    return Engine::Get().GetSystem<SceneRenderer>();
}

game::MenuManager* Menus() {
    SceneObject* canvas = SceneObject::Find("Canvas");
    return canvas ? canvas->GetComponent<game::MenuManager>() : nullptr;
}

// What the game has drawn before is forgotten: a stage seen for the first time in this run.
void ForgetDrawnArt() {
    if (SceneRenderer* renderer = Renderer()) {
        renderer->sprites().Clear();
    }
    Resources::Clear();
}

const std::string& CurrentName() {
    return Engine::Get().currentStage().name();
}

// How a stage is reached in the game: the first stage at launch, the loading stage from the
// main menu, every other one behind the loading stage, which opens what was asked for.
bool ComeBefore(const std::string& name) {
    if (name == "Intro") return true;
    game::GlobalVariables::selectedCharacter = "BabyGirl";
    game::GlobalVariables::sceneToLoad = name;
    if (!bench::EnterStage(name == "LoadingScene" ? "MainScene" : "LoadingScene", 2)) return false;
    game::GlobalVariables::sceneToLoad = name == "LoadingScene" ? "Gameplay_Lunch" : name;
    return true;
}

// Runs frames until `name` is the current stage (at most `limit`), timing each: the frame that
// switches to it is the last one.
bool FramesUntil(const std::string& name, int limit, FrameTimes* times) {
    for (int i = 0; i < limit && CurrentName() != name; ++i)
        if (times)
            times->Frame();
        else
            bench::MeasuredFrame();
    return CurrentName() == name;
}

constexpr int kOpeningFrames = 90; // a second and a half: the curtain and the opening animations

// Each stage from the frame that switches to it, for a second and a half or until it moves on
// (the splash and the loading stage move on by themselves). The art of earlier stages is
// forgotten first: the first visit of a run.
void BM_StageFromFirstFrame(benchmark::State& state) {
    const std::string name = bench::kStages[state.range(0)];
    state.SetLabel(name);
    auto device = bench::InstallGameWithRenderer(state, false, int(state.range(1)), int(state.range(2)));
    if (!device) return;
    FrameTimes times;
    for (auto _ : state) {
        // The stage before has drawn (and the loading stage made ready) what it would have in
        // the game; nothing of this stage has been drawn before.
        ForgetDrawnArt();
        if (!ComeBefore(name)) {
            state.SkipWithError("the stage before did not load");
            break;
        }
        double total = 0.0;
        if (name == "Intro") {
            total += times.Time([&] {
                Stages::Load(name);
                Engine::Get().SwitchStageNow();
                bench::MeasuredFrame();
            });
        } else {
            // The stage before asks for this one by itself (the main menu is told to, and its
            // curtain closes first); the frame that switches is the first one counted.
            if (name == "LoadingScene") {
                game::MenuManager* menus = Menus();
                if (!menus) {
                    state.SkipWithError("the main menu has no menu manager");
                    break;
                }
                menus->LoadAdequateScene("Gameplay_Lunch");
            }
            FrameTimes before;
            if (!FramesUntil(name, 600, &before)) {
                state.SkipWithError("the stage was not reached");
                break;
            }
            total += times.Add(before.Last());
        }
        int frames = 1;
        for (; frames < kOpeningFrames && CurrentName() == name; ++frames)
            total += times.Frame();
        state.SetIterationTime(total / frames);
    }
    times.Report(state);
    Engine::Get().Reset();
}

void StageArgs(benchmark::internal::Benchmark* b) {
    for (int stage = 0; stage < bench::kShippedStages; ++stage)
        for (auto [width, height] : {std::pair{bench::kGameWidth, bench::kGameHeight}, std::pair{1280, 720}})
            b->Args({stage, width, height});
}
BENCHMARK(BM_StageFromFirstFrame)
    ->Apply(StageArgs)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The pop-ups each shipped stage holds, in the order its file names them.
std::vector<std::pair<std::string, std::string>> StagePopUps() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::regex popUp("\"Canvas/PopUps/([A-Za-z0-9_]+)\"");
    for (int stage = 0; stage < bench::kShippedStages; ++stage) {
        const std::string name = bench::kStages[stage];
        std::ifstream file(std::string(FAIRYTALE_ASSETS_DIR) + "/stages/" + name + ".json");
        std::stringstream text;
        text << file.rdbuf();
        const std::string body = text.str();
        std::set<std::string> seen;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), popUp); it != std::sregex_iterator();
             ++it)
            if (seen.insert((*it)[1]).second) out.emplace_back(name, (*it)[1]);
    }
    // The bedtime screen comes with the shared canvas of every stage with a menu, named by none.
    out.emplace_back("MainScene", "PopUpBedtime");
    return out;
}

// Opens the stage, waits two seconds, then times `opening` frames from the one that shows what
// `show` puts up, and `steady` frames after them (counted apart as steady_ms).
template <class Show, class Each = void (*)()>
void TimeFromShowing(
    benchmark::State& state, const std::string& stage, int width, int height, Show&& show,
    int opening = kOpeningFrames, int steady = 60, Each&& each = [] {}) {
    auto device = bench::InstallGameWithRenderer(state, false, width, height);
    if (!device) return;
    FrameTimes times;
    double steadyTotal = 0.0;
    int steadyFrames = 0;
    for (auto _ : state) {
        ForgetDrawnArt();
        game::GlobalVariables::selectedCharacter = "BabyGirl";
        if (!bench::EnterStage(stage, 120)) {
            state.SkipWithError("the stage did not load");
            break;
        }
        std::string error;
        double total = times.Time([&] {
            if (!show(error)) return;
            bench::MeasuredFrame();
        });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        for (int i = 1; i < opening; ++i) {
            each();
            total += times.Frame();
        }
        state.SetIterationTime(total / opening);
        FrameTimes settled;
        for (int i = 0; i < steady; ++i, ++steadyFrames)
            steadyTotal += settled.Frame();
    }
    times.Report(state);
    if (steadyFrames > 0) state.counters["steady_ms"] = steadyTotal * 1000.0 / steadyFrames;
    Engine::Get().Reset();
}

// Each pop-up of each stage from the frame it opens: its opening motion, then it held open.
void BM_PopUpFromFirstFrame(benchmark::State& state, std::string stage, std::string popUp, int width,
                            int height) {
    TimeFromShowing(state, stage, width, height, [&](std::string& error) {
        game::MenuManager* menus = Menus();
        SceneObject* menu = SceneObject::FindPath("Canvas/PopUps/" + popUp, true);
        if (!menus || !menu) {
            error = "the stage has no menu manager or no " + popUp;
            return false;
        }
        menus->ShowPopUpMenu(menu);
        return true;
    });
}

// The start-up interstitial's ad card over its stage, from the frame it shows.
void BM_AdCardFromFirstFrame(benchmark::State& state) {
    std::vector<Ref<SceneObject>> cards;
    TimeFromShowing(state, "IntroInterstitial", int(state.range(0)), int(state.range(1)),
                    [&](std::string& error) {
                        AdCardView card = BuildAdCard(false, [] {});
                        if (!card.root) error = "no ad card was built";
                        cards.push_back(card.root);
                        return bool(card.root);
                    });
}

// The transition curtain over the main menu: opening onto it, then closing over it again (up to
// the moment it would open the loading stage).
void BM_CurtainFrames(benchmark::State& state) {
    AnimationController* curtain = nullptr;
    int frame = 0;
    TimeFromShowing(
        state, "MainScene", int(state.range(0)), int(state.range(1)),
        [&](std::string& error) {
            SceneObject* holder =
                SceneObject::FindPath("Canvas/TransitionScreenHolder/AnimationHolder", true);
            curtain = holder ? holder->GetComponent<AnimationController>() : nullptr;
            if (!curtain) {
                error = "the main menu has no curtain";
                return false;
            }
            curtain->Play("TransitionHide");
            frame = 0;
            return true;
        },
        66, 0,
        [&] {
            if (++frame == 36) curtain->Play("TransitionShow");
        });
}

// The studio in the game's default variant, from the frame its biggest picture opens.
void BM_StudioPictureFromFirstFrame(benchmark::State& state) {
    game::GameController::gameMode = 2;
    TimeFromShowing(state, "Gameplay", int(state.range(0)), int(state.range(1)), [](std::string& error) {
        SceneObject* camera = SceneObject::Find("Main Camera");
        auto* studio = camera ? camera->GetComponent<game::SceneController>() : nullptr;
        if (!studio) {
            error = "the studio is not there";
            return false;
        }
        studio->SelectScene(1);
        bench::MeasuredFrame();
        studio->SelectEpisode(2);
        return true;
    });
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({bench::kGameWidth, bench::kGameHeight})->Args({1280, 720});
    b->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AdCardFromFirstFrame)->Apply(SizeArgs);
BENCHMARK(BM_CurtainFrames)->Apply(SizeArgs);
BENCHMARK(BM_StudioPictureFromFirstFrame)->Apply(SizeArgs);

const bool kPopUpsRegistered = [] {
    for (const auto& [stage, popUp] : StagePopUps())
        for (auto [width, height] : {std::pair{bench::kGameWidth, bench::kGameHeight}, std::pair{1280, 720}})
            benchmark::RegisterBenchmark(("BM_PopUpFromFirstFrame/" + stage + "/" + popUp + "/" +
                                          std::to_string(width) + "/" + std::to_string(height))
                                             .c_str(),
                                         BM_PopUpFromFirstFrame, stage, popUp, width, height)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
