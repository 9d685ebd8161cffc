#include "levels/PlaygroundLevelManager.h"

#include "interaction/ItemDrag.h"
#include "levels/LevelSteps.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "shell/SoundManager.h"

#include <array>
#include <fmt/format.h>
#include <glm/glm.hpp>

namespace game {

REGISTER_TYPE(PlaygroundLevelManager) {
    type.Base<CareLevelManager>()
        .Field("slideEndPos", &PlaygroundLevelManager::slideEndPos)
        .Field("castleHolder", &PlaygroundLevelManager::castleHolder)
        .Field("sandPile", &PlaygroundLevelManager::sandPile)
        .Method("PhaseCastleActions", &PlaygroundLevelManager::PhaseCastleActions)
        .Method("PhasePlayActions", &PlaygroundLevelManager::PhasePlayActions);
}

namespace {

using S = LevelSteps;

constexpr int kPlayPhase = 5;

// Moves `from` towards `to` by at most `step`.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float step) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= step || length == 0.0f) return to;
    return from + d / length * step;
}

} // namespace

void PlaygroundLevelManager::OnCreate() {
    LevelSetUp setUp;
    setUp.clothes = BabyClothesStyle::Play;
    SetUpLevel(setUp);
    if (platform::SceneObject* baby = this->baby()) {
        if (platform::Transform* cloud = baby->transform().Find("AnimationHolder/CloudHolder"))
            cloud->SetLocalScale(glm::vec3(2.0f));
        else
            platform::Log::Error(baby->Path() +
                                 ": the baby has no \"AnimationHolder/CloudHolder\" to enlarge");
    }
    ShowThought(0);
}

void PlaygroundLevelManager::OnStart() {
    if (!castleHolder) {
        platform::Log::Error(fmt::format("{} on {}: castleHolder is not set; the castle has no storeys",
                                         sceneObject().name, sceneObject().Path()));
        return;
    }
    platform::SceneObject& holder = *castleHolder->sceneObject();
    for (int i = 0; i < holder.childCount(); ++i)
        holder.GetChild(i)->SetActive(false);
}

void PlaygroundLevelManager::SetPhase(int phaseToSet) {
    using Script = PhaseScript<PlaygroundLevelManager>;
    // Phases 1 to 4 have no handler of their own: the castle handler stays bound through them.
    static constexpr std::array<Script, 6> kScripts{{
        {"PhaseCastleActions", &PlaygroundLevelManager::PhaseCastleActions},
        {},
        {},
        {},
        {},
        {"PhasePlayActions", &PlaygroundLevelManager::PhasePlayActions},
    }};
    BindPhaseScript(this, phaseToSet, kScripts);
}

platform::SceneObject* PlaygroundLevelManager::Storey(int index) const {
    const std::string name = "Level" + std::to_string(index);
    platform::Transform* storey = castleHolder ? castleHolder->Find(name) : nullptr;
    if (!storey) {
        platform::Log::Error(fmt::format("{} on {}: the castle has no storey \"{}\"; the step is skipped",
                                         sceneObject().name, sceneObject().Path(), name));
        return nullptr;
    }
    return storey->sceneObject();
}

void PlaygroundLevelManager::ShowStorey(int index) {
    platform::SceneObject* storey = Storey(index);
    if (!storey) return;
    storey->SetActive(true);
    S::RunEffect(storey, 0);
}

void PlaygroundLevelManager::PhaseCastleActions(int compleatedAction) {
    const int p = phasesDone;
    switch (compleatedAction) {
    case 0:
        S::OpenPopUp(CurrentItem(1));
        if (p == 3) {
            ShowStorey(2);
            S::RunEffect(sandPile.Get(), 1);
        } else if (p == 4) {
            ShowStorey(3);
        } else {
            ShowStorey(p);
        }
        break;
    case 1:
        if (p == 2) {
            Baby("Action_Splash");
            S::RunEffect(sandPile.Get(), 0);
            S::RunEffect(Storey(2), 1);
            platform::Ref<PlaygroundLevelManager> self(this);
            After(3.0f, [self] {
                if (self) S::RefreshAndRelease(self->ItemOfPhase(3, 0));
            });
        } else {
            S::RefreshAndRelease(NextPhaseItem(0));
        }
        if (p == 4) ShowThought(1);
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void PlaygroundLevelManager::PhasePlayActions(int compleatedAction) {
    platform::Ref<PlaygroundLevelManager> self(this);
    switch (compleatedAction) {
    case 0: {
        HideThought();
        platform::Log::Info("Swinging started " + platform::FormatFloat(platform::Time::time()));
        S::PlayOnNearestAnimator(S::FirstTargetOf(CurrentItem(0)), "Swinging");
        Baby("Action_Slide");
        After(5.0f, [self] {
            if (!self) return;
            if (ItemDrag* swingItem = S::DragOf(self->ItemOfPhase(kPlayPhase, 0)))
                if (!swingItem->targets.empty()) swingItem->targets.erase(swingItem->targets.begin());
            if (ItemDrag* next = S::DragOf(self->ItemOfPhase(kPlayPhase, 1))) {
                next->Invoke("ResetTargets", 1.0f);
                next->Invoke("ItemReset", 2.0f);
            }
            self->ShowThought(2);
        });
        break;
    }
    case 1:
    case 2: {
        HideThought();
        After(2.0f, [self] {
            if (self) self->ShowThought(2);
        });
        if (ItemDrag* next = S::DragOf(CurrentItem(compleatedAction + 1))) {
            next->Invoke("ResetTargets", 1.0f);
            next->Invoke("ItemReset", 2.0f);
        }
        StartSlide(CurrentItem(compleatedAction));
        break;
    }
    case 3:
        HideThought();
        StartSlide(CurrentItem(3));
        break;
    default:
        LogActionNotHandled(compleatedAction);
    }
}

void PlaygroundLevelManager::StartSlide(platform::SceneObject* item) {
    if (!item) return;
    if (!slideEndPos) {
        platform::Log::Error(fmt::format("{} on {}: slideEndPos is not set; {} does not slide",
                                         sceneObject().name, sceneObject().Path(), item->name));
        return;
    }
    StartSequence("BabySlide", BabySlide(platform::Ref<platform::Transform>(&item->transform())));
}

platform::Sequence PlaygroundLevelManager::BabySlide(platform::Ref<platform::Transform> baby) {
    if (!baby || !slideEndPos) co_return;
    const glm::vec3 targetScale(0.4f, 0.4f, 1.0f);
    baby->SetLocalScale({0.3f, 0.3f, 1.0f});
    platform::SceneObject* item = baby->sceneObject();
    if (auto* animator = item->GetComponentInChildren<platform::AnimationController>())
        animator->Play("Action_Slide");
    ItemDrag* drag = item->GetComponent<ItemDrag>();
    if (drag) drag->isDraggable = false;
    const float dt = platform::Time::deltaTime();
    const float moveStep = glm::distance(baby->position(), slideEndPos->position()) * dt;
    const float scaleStep = glm::distance(baby->localScale(), targetScale) * dt;

    co_await platform::WaitForSeconds(1.0f);
    if (!baby || !slideEndPos) co_return;
    if (ItemDrag* d = item->GetComponent<ItemDrag>()) d->StopSequence("LerpToTargetPos");
    co_await platform::WaitForNextFrame();
    // A step of zero would never arrive: such an item is simply put at the end.
    while (baby && slideEndPos && moveStep > 0.0f &&
           glm::distance(baby->position(), slideEndPos->position()) > 0.5f) {
        co_await platform::WaitForNextFrame();
        if (!baby || !slideEndPos) co_return;
        baby->SetPosition(MoveTowards(baby->position(), slideEndPos->position(), moveStep));
        baby->SetLocalScale(MoveTowards(baby->localScale(), targetScale, scaleStep));
    }
    if (!baby || !slideEndPos) co_return;
    baby->SetLocalScale(targetScale);
    baby->SetPosition(slideEndPos->position());
}

void PlaygroundLevelManager::LevelDone() {
    platform::Log::Info("Level is done");
    platform::Ref<PlaygroundLevelManager> self(this);
    After(2.0f, [self] {
        if (!self) return;
        if (SoundManager* sound = SoundManager::Instance()) sound->Play_SoundFX(AudioName::LevelDone);
        S::SetActive(self->buttonNext.Get(), true);
        S::SetActive(self->buttonHome.Get(), false);
    });
}

} // namespace game
