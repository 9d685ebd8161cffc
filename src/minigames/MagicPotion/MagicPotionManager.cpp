#include "minigames/MagicPotion/MagicPotionManager.h"

#include "interaction/GameEvent.h"
#include "minigames/MagicPotion/PotionDragScript.h"
#include "minigames/MagicPotion/PotionScript.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/SoundManager.h"
#include "tutorial/TutorialController.h"

#include <algorithm>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(MagicPotionManager) {
    type.Base<platform::Component>()
        .Field("actionDoneInPhase", &MagicPotionManager::actionDoneInPhase)
        .Field("missionItems", &MagicPotionManager::missionItems)
        .Field("potionPouringPosition", &MagicPotionManager::potionPouringPosition)
        .Field("allPotions", &MagicPotionManager::allPotions)
        .Field("potionsDraggingSpeed", &MagicPotionManager::potionsDraggingSpeed)
        .Field("liquidImage", &MagicPotionManager::liquidImage)
        .Field("poridgeImages", &MagicPotionManager::poridgeImages)
        .Field("puffParticleHolder", &MagicPotionManager::puffParticleHolder)
        .Field("buttonBlend", &MagicPotionManager::buttonBlend)
        .Method("StartGame", &MagicPotionManager::StartGame)
        .Method("CheckIfPotionIsMission", &MagicPotionManager::CheckIfPotionIsMission)
        .Method("CheckIfGameIsFinished", &MagicPotionManager::CheckIfGameIsFinished)
        .Method("RestartMissionPotions", &MagicPotionManager::RestartMissionPotions)
        .Method("GameCompleted", &MagicPotionManager::GameCompleted);
}

namespace {

constexpr const char* kBlender = "Gameplay/BlenderHolder/AnimationHolder";
constexpr const char* kBlenderTop = "Gameplay/BlenderHolder/AnimationHolder/BlenderTop";

void PlayFromStart(SceneObject* object, const char* state) {
    if (auto* anim = object ? object->GetComponent<platform::AnimationController>() : nullptr)
        anim->Play(state, 0, 0.0f);
}

// Without a SoundManager instance the game carries on silently.
void PlaySound(AudioName name, bool play) {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds) return;
    if (play)
        sounds->Play_SoundFX(name);
    else
        sounds->Stop_Audio(name);
}

} // namespace

// Plain average per channel: white (1, 1, 1) with red (1, 0, 0) poured in gives (1, 0.5, 0.5).
// Alpha ignores both inputs.
platform::Color MagicPotionManager::LiquidGoal(platform::Color current, platform::Color poured) {
    return {(current.r + poured.r) / 2.0f, (current.g + poured.g) / 2.0f, (current.b + poured.b) / 2.0f,
            1.0f};
}

void MagicPotionManager::OnEnable() {
    ScaleForWideScreen(*this);
    // -90 degrees is the resting angle; GameCompletedSequence turns the button to -180 while
    // blending and then back.
    SetBlendButton(-90.0f, false);
    indices.clear();
    for (int i = 0; i < static_cast<int>(allPotions.size()); ++i)
        indices.push_back(i);
    // Both lists must restart together: indices already holds every bottle, and PickMission would
    // append anything left here, putting that bottle in the pool twice.
    usedIndices.clear();
    // Set before StartGame, because the bottles and the end of a swap reach the manager through
    // this pointer.
    magicPotionManager = this;
    StartGame();
}

void MagicPotionManager::StartGame() {
    StartSequence("StartUp", StartUp());
}

platform::Sequence MagicPotionManager::StartUp() {
    co_await platform::WaitForSeconds(0.1f);
    StartSequence("MissionSequence", MissionSequence());
}

void MagicPotionManager::RestartMissionPotions() {
    StartSequence("MissionSequence", MissionSequence());
}

platform::Sequence MagicPotionManager::MissionSequence() {
    bool swapped = false;
    // Nothing here resets firstTimeStarted, so only the first mission appears without a swap.
    // Later ones, including the one after a renewed OnEnable, wait about 1.04 s (0.7 + 0.34)
    // before the slots change.
    if (!firstTimeStarted) {
        firstTimeStarted = true;
    } else {
        co_await platform::WaitForSeconds(0.7f);
        if (auto* puff =
                puffParticleHolder ? puffParticleHolder->GetComponent<platform::ParticleEmitter>() : nullptr)
            puff->Play();
        else
            Log::Warning("MagicPotionManager on " + sceneObject().Path() +
                         ": puffParticleHolder has no particle emitter");
        // White goes through the same averaging as a poured bottle, so the liquid heads halfway to
        // white: a red of 0.2 gets the goal 0.6.
        ChangeLiquidColor({1.0f, 1.0f, 1.0f, 1.0f});
        if (!missionItems.empty() && missionItems[0] && missionItems[0]->parent())
            PlayFromStart(missionItems[0]->parent(), "SwapMissionPotions");
        co_await platform::WaitForSeconds(0.34f);
        swapped = true;
    }
    PickMission();
    // Bottles read the flag of the manager in the static pointer, which may be another instance if
    // one was enabled later, so both flags are cleared. This comes after PickMission, so no pour
    // can start against a half-drawn mission.
    if (swapped && magicPotionManager) magicPotionManager->pouringSequenceStarted = false;
    SetBottlesActive(true);
    pouringSequenceStarted = false;
}

// Draws without replacement, so the slots of one mission show different bottles. The previous
// mission's bottles go back into the pool first and can be drawn again at once. Returns false when
// the pool runs dry, leaving the remaining slots as they were.
bool MagicPotionManager::PickMission() {
    indices.insert(indices.end(), usedIndices.begin(), usedIndices.end());
    usedIndices.clear();
    for (size_t slot = 0; slot < missionItems.size(); ++slot) {
        SceneObject* item = missionItems[slot].Get();
        PotionScript* wanted = item ? item->GetComponent<PotionScript>() : nullptr;
        platform::Image* picture = item ? item->GetComponent<platform::Image>() : nullptr;
        if (!wanted || !picture) {
            Log::Error("MagicPotionManager on " + sceneObject().Path() + ": missionItems[" +
                       std::to_string(slot) + "] needs a PotionScript and an Image");
            continue;
        }
        if (indices.empty()) {
            Log::Error("MagicPotionManager on " + sceneObject().Path() + ": " +
                       std::to_string(missionItems.size()) + " mission slots but only " +
                       std::to_string(allPotions.size()) + " bottles");
            return false;
        }
        // r is a position in the pool, while index is a position in allPotions. With the pool {0,
        // 2, 3}, r = 1 gives bottle 2 and leaves {0, 3}.
        const int r = platform::Random::Range(0, static_cast<int>(indices.size()));
        const int index = indices[static_cast<size_t>(r)];
        SceneObject* bottle = allPotions[static_cast<size_t>(index)].Get();
        platform::Image* bottlePicture = bottle ? bottle->GetComponent<platform::Image>() : nullptr;
        if (bottlePicture)
            picture->sprite = bottlePicture->sprite;
        else
            Log::Error("MagicPotionManager on " + sceneObject().Path() + ": allPotions[" +
                       std::to_string(index) + "] has no Image to show in a mission");
        Log::Info("Mission sprite: " + picture->sprite.path);
        // The slot takes the bottle's index as its own potionIndex; CheckIfPotionIsMission
        // compares the two numbers, not the pictures.
        wanted->potionIndex = index;
        wanted->potionUsed = false;
        PlayFromStart(item, "MissionPotionIdle");
        usedIndices.push_back(index);
        indices.erase(indices.begin() + r);
    }
    return true;
}

// MissionSequence switches on bottles that CheckIfGameIsFinished switched off, so the search has
// to reach inactive children too.
void MagicPotionManager::SetBottlesActive(bool active) {
    for (PotionDragScript* bottle : sceneObject().GetComponentsInChildren<PotionDragScript>(true))
        bottle->sceneObject().SetActive(active);
}

// Called by a bottle near the end of its pour. A slot already used does not count as a match: with
// slots 2 and 5, pouring 2 fills the first, and pouring 2 again swaps the mission.
void MagicPotionManager::CheckIfPotionIsMission(int index) {
    PlaySound(AudioName::Pop, true);
    bool matched = false;
    for (const auto& item : missionItems) {
        PotionScript* slot = item ? item->GetComponent<PotionScript>() : nullptr;
        if (!slot || slot->potionIndex != index || slot->potionUsed) continue;
        slot->potionUsed = true;
        PlayFromStart(item.Get(), "MissionPotionUsed");
        matched = true;
        CheckIfGameIsFinished();
    }
    // On a miss the pouring flag stays set, so bottles remain locked until MissionSequence clears
    // it after the swap. On a match they are free again immediately.
    if (!matched)
        StartSequence("MissionSequence", MissionSequence());
    else if (magicPotionManager)
        magicPotionManager->pouringSequenceStarted = false;
}

// Slots without a PotionScript are skipped and do not hold up the end. The bottles go before the
// blend button is enabled, so nothing more can be poured into the finished mix.
void MagicPotionManager::CheckIfGameIsFinished() {
    for (const auto& item : missionItems) {
        PotionScript* slot = item ? item->GetComponent<PotionScript>() : nullptr;
        if (slot && !slot->potionUsed) return;
    }
    SetBottlesActive(false);
    if (auto* button = buttonBlend ? buttonBlend->GetComponent<platform::Button>() : nullptr)
        button->SetEnabled(true);
    AdvanceTutorial();
}

void MagicPotionManager::AdvanceTutorial() {
    if (auto* tutorial = GetComponentInChildren<TutorialController>(true)) tutorial->NextStep();
}

void MagicPotionManager::SetBlendButton(float zDegrees, bool interactable) {
    if (!buttonBlend) {
        Log::Warning("MagicPotionManager on " + sceneObject().Path() + ": buttonBlend is not set");
        return;
    }
    buttonBlend->transform().SetLocalEulerAngles({0.0f, 0.0f, zDegrees});
    if (auto* button = buttonBlend->GetComponent<platform::Button>()) button->SetEnabled(interactable);
}

void MagicPotionManager::ChangeLiquidColor(platform::Color color) {
    StartSequence("ChangeLiquidColor", ChangeLiquidColorSequence(color));
}

platform::Sequence MagicPotionManager::ChangeLiquidColorSequence(platform::Color color) {
    co_await platform::WaitForSeconds(0.2f);
    if (!liquidImage) {
        Log::Warning("MagicPotionManager on " + sceneObject().Path() + ": liquidImage is not set");
        co_return;
    }
    // The goal is fixed once, from the colour the liquid has after the 0.2 s delay, not from the
    // colour at the moment of the call.
    const platform::Color goal = LiquidGoal(liquidImage->color, color);
    float timer = 0.0f;
    while (timer < 1.0f && liquidImage) {
        // Each pass covers a share of the remaining distance, so the change slows down and stops
        // short of the goal. With a deltaTime of 1/60 the share is 1/30, and about 50 passes leave
        // roughly 18 percent of the distance.
        const float t = std::clamp(2.0f * platform::Time::deltaTime(), 0.0f, 1.0f);
        platform::Color& c = liquidImage->color;
        c = {c.r + (goal.r - c.r) * t, c.g + (goal.g - c.g) * t, c.b + (goal.b - c.b) * t,
             c.a + (goal.a - c.a) * t};
        co_await platform::WaitForSeconds(0.02f);
        // Counts the requested waits, not measured time, so slow frames stretch the fade beyond
        // one second. The loop tests liquidImage again because it may be gone after a wait.
        timer += 0.02f;
    }
}

void MagicPotionManager::GameCompleted() {
    // Ignores further calls while the finale runs; the sequence clears the flag just before
    // closing, so a reopened pop-up can be completed again.
    if (gameCompleted) return;
    gameCompleted = true;
    StartSequence("GameCompleted", GameCompletedSequence());
}

platform::Sequence MagicPotionManager::GameCompletedSequence() {
    SetBlendButton(-180.0f, false);
    AdvanceTutorial();
    SceneObject* blender = sceneObject().FindChild(kBlender);
    if (!blender)
        Log::Warning("MagicPotionManager on " + sceneObject().Path() + ": no " + kBlender + " to blend with");
    PlayFromStart(blender, "BlenderMix");
    co_await platform::WaitForSeconds(0.7f);
    PlaySound(AudioName::Blender, true);
    co_await platform::WaitForSeconds(0.3f);
    const platform::Color liquid = liquidImage ? liquidImage->color : platform::Color{};
    for (const auto& image : poridgeImages)
        if (image) image->color = liquid;
    co_await platform::WaitForSeconds(1.5f);
    if (buttonBlend) buttonBlend->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    PlaySound(AudioName::Blender, false);
    co_await platform::WaitForSeconds(0.7f);
    PlayFromStart(blender, "BlenderPour");
    SceneObject* top = sceneObject().FindChild(kBlenderTop);
    if (auto* pour = top ? top->GetComponentInChildren<platform::ParticleEmitter>(true) : nullptr) {
        pour->startColor = liquid;
        pour->Play();
    }
    co_await platform::WaitForSeconds(2.0f);
    Log::Info("Game finished!");
    RaiseDone(*this, actionDoneInPhase.get(), "actionDoneInPhase");
    co_await platform::WaitForSeconds(0.45f);
    gameCompleted = false;
    CloseOwnPopUp(*this);
}

} // namespace game
