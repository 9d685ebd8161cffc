#include "minigames/MatchTheColor/MatchTheColorGameManager.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/MatchTheColor/MatchTheColorItem.h"
#include "minigames/PopUpFade.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineGraphic.h"
#include "tutorial/TutorialController.h"

#include <algorithm>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(MatchTheColorGameManager) {
    type.Base<platform::Component>()
        .Field("miniGameIndex", &MatchTheColorGameManager::miniGameIndex)
        .Field("miniGameDone", &MatchTheColorGameManager::miniGameDone)
        .Field("actionDoneInPhase", &MatchTheColorGameManager::actionDoneInPhase)
        .Method("Restart", &MatchTheColorGameManager::Restart)
        .Method("Matched", &MatchTheColorGameManager::Matched)
        .Method("Help", &MatchTheColorGameManager::Help)
        .Method("ShowMiniGame", &MatchTheColorGameManager::ShowMiniGame)
        .Method("ExitGame", &MatchTheColorGameManager::ExitGame);
}

namespace {

constexpr const char* kFruits = "AnimationHolder/BookHolder/AnimationHolder/Fruits";
constexpr const char* kShapes = "AnimationHolder/BookHolder/AnimationHolder/ColorShape";
constexpr const char* kPlayroom = "Gameplay_Playroom";

} // namespace

void MatchTheColorGameManager::OnCreate() {
    Instance = this;
}

void MatchTheColorGameManager::OnEnable() {
    Restart();
    ShowMiniGame();
}

void MatchTheColorGameManager::OnStart() {
    Restart();
}

std::vector<MatchTheColorItem*> MatchTheColorGameManager::ItemsUnder(const char* path) const {
    std::vector<MatchTheColorItem*> items;
    SceneObject* holder = sceneObject().FindChild(path);
    if (!holder) {
        Log::Error("MatchTheColorGameManager on " + sceneObject().Path() + ": there is no " + path);
        return items;
    }
    for (int i = 0; i < holder->childCount(); ++i)
        if (auto* item = holder->GetChild(i)->GetComponent<MatchTheColorItem>()) items.push_back(item);
    return items;
}

std::vector<MatchTheColorItem*> MatchTheColorGameManager::Fruits() const {
    return ItemsUnder(kFruits);
}

std::vector<MatchTheColorItem*> MatchTheColorGameManager::Shapes() const {
    return ItemsUnder(kShapes);
}

void MatchTheColorGameManager::SetExitShown(bool shown) {
    if (SceneObject* exit = sceneObject().FindChild("ButtonExit"))
        exit->SetActive(shown);
    else if (shown)
        Log::Warning("MatchTheColorGameManager on " + sceneObject().Path() + ": there is no ButtonExit");
}

void MatchTheColorGameManager::Restart() {
    if (platform::Stages::CurrentName() != kPlayroom) SetExitShown(true);
    const std::vector<MatchTheColorItem*> fruits = Fruits();
    for (MatchTheColorItem* fruit : fruits) {
        if (std::find(toBeMatched.begin(), toBeMatched.end(), fruit->index) == toBeMatched.end())
            toBeMatched.push_back(fruit->index);
        fruit->SetEnabled(true);
    }
    for (MatchTheColorItem* fruit : fruits) {
        fruit->SetEndPoint(glm::vec2(0.0f));
        fruit->SetMatched(false);
    }
    for (MatchTheColorItem* shape : Shapes()) {
        shape->SetEndPoint(glm::vec2(0.0f));
        shape->SetMatched(false);
        shape->SetEnabled(true);
    }
    if (fruits.empty())
        Log::Error("MatchTheColorGameManager on " + sceneObject().Path() +
                   ": there are no fruits, so the game can never end; the exit button stays");
}

void MatchTheColorGameManager::ShowMiniGame() {
    auto* group = GetComponent<platform::CanvasGroup>();
    if (group) group->alpha = 0.0f;
    sceneObject().SetActive(true);
    StartSequence("ShowMiniGame", FadeInGroup(group));
}

void MatchTheColorGameManager::Matched(int index) {
    if (auto* tutorial = GetComponentInChildren<TutorialController>(true)) tutorial->NextStep();
    auto it = std::find(toBeMatched.begin(), toBeMatched.end(), index);
    if (it != toBeMatched.end()) toBeMatched.erase(it);
    if (!toBeMatched.empty()) return;
    RaiseDone(*this, miniGameDone.get(), miniGameIndex, actionDoneInPhase.get(),
              "Mini game done, handle the event!");
    Finished();
}

void MatchTheColorGameManager::Finished() {
    Log::Info("MATCH THE COLOR IGRA ZAVRSENA!!!");
    StopSequence("Hint");
    StartSequence("Closing", ClosingSequence());
}

platform::Sequence MatchTheColorGameManager::ClosingSequence() {
    SetExitShown(false);
    if (platform::Stages::CurrentName() == kPlayroom) {
        co_await platform::WaitForSeconds(1.0f);
        for (auto* line : sceneObject().GetComponentsInChildren<platform::LineGraphic>(true))
            line->SetEnabled(false);
        co_await platform::WaitForNextFrame();
        if (auto* anim = GetComponentInChildren<platform::AnimationController>(true))
            anim->Play("WiresConnect", -1, 0.0f);
        else
            Log::Warning("MatchTheColorGameManager on " + sceneObject().Path() +
                         ": no animation controller to play \"WiresConnect\" on");
        co_await platform::WaitForSeconds(1.5f);
        ClosePopUp(*this, PopUpOf(*this));
        co_return;
    }
    ClosePopUp(*this, PopUpOf(*this));
    co_await FadeOutGroup(GetComponent<platform::CanvasGroup>());
}

void MatchTheColorGameManager::ExitGame() {
    // The back key presses the exit button even where it is not offered (the playroom, where the
    // robot waits for its wires): there the game stays open.
    SceneObject* exit = sceneObject().FindChild("ButtonExit");
    if (!exit || !exit->activeSelf()) return;
    SetExitShown(false);
    ClosePopUp(*this, PopUpOf(*this));
}

void MatchTheColorGameManager::Help() {
    // Once every colour is in, the game is closing: a hint then would only get in its way.
    if (toBeMatched.empty()) return;
    MatchTheColorItem* fruit = nullptr;
    for (MatchTheColorItem* f : Fruits())
        if (f->enabled()) {
            fruit = f;
            break;
        }
    if (!fruit) return;
    MatchTheColorItem* shape = nullptr;
    for (MatchTheColorItem* s : Shapes())
        if (s->index == fruit->index) {
            shape = s;
            break;
        }
    if (!shape) return;
    StopSequence("Hint");
    StartSequence("Hint", HintSequence(&fruit->sceneObject(), &shape->sceneObject()));
}

platform::Sequence MatchTheColorGameManager::HintSequence(platform::Ref<SceneObject> from,
                                                          platform::Ref<SceneObject> to) {
    SceneObject* hand = sceneObject().FindChild("HandPointer");
    platform::Image* image = hand ? hand->GetComponent<platform::Image>() : nullptr;
    if (!image) {
        Log::Warning("MatchTheColorGameManager on " + sceneObject().Path() +
                     ": there is no HandPointer image");
        co_return;
    }
    platform::Ref<platform::Image> handImage(image);
    handImage->color = platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
    float a = 0.0f;
    while (a < 1.0f && handImage && from && to) {
        a += 0.01f;
        const glm::vec3 start = from->transform().position();
        const glm::vec3 end = to->transform().position();
        handImage->transform().SetPosition(a >= 1.0f ? end : start + (end - start) * a);
        co_await platform::WaitForSeconds(0.01f);
    }
    if (handImage) handImage->color = platform::Color{1.0f, 1.0f, 1.0f, 0.0f};
}

} // namespace game
