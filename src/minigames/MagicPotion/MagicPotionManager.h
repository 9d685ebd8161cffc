#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <memory>
#include <vector>

namespace platform {
class Image;
class SceneObject;
} // namespace platform

namespace game {

class GameEvent;

// The magic potion pop-up. Mission slots show which bottles the child has to pour into the
// cauldron; each pour moves the liquid's colour halfway to the bottle's colour; a bottle that no
// open slot wants swaps the whole mission in a puff of smoke. With every slot satisfied the bottles
// go and the blend button wakes up: blending colours the porridge images with the liquid, raises
// `actionDoneInPhase` and closes the pop-up.
// The pop-up holds "Gameplay/BlenderHolder/AnimationHolder" (states "BlenderMix", "BlenderPour")
// with a particle emitter under its child "BlenderTop", and a trigger area named "Cauldron".
class MagicPotionManager : public platform::Component {
public:
    // Authored.
    std::shared_ptr<GameEvent> actionDoneInPhase;
    std::vector<platform::Ref<platform::SceneObject>> missionItems;
    platform::Ref<platform::SceneObject> potionPouringPosition;
    std::vector<platform::Ref<platform::SceneObject>> allPotions; // index = its PotionScript.potionIndex
    float potionsDraggingSpeed = 0.0f;
    platform::Ref<platform::Image> liquidImage;
    std::vector<platform::Ref<platform::Image>> poridgeImages;
    platform::Ref<platform::SceneObject> puffParticleHolder;
    platform::Ref<platform::SceneObject> buttonBlend;

    // Run time.
    std::vector<int> indices;     // bottles that a mission can still pick
    std::vector<int> usedIndices; // bottles of the current mission
    bool firstTimeStarted = false;
    bool pouringSequenceStarted = false; // a pour or a swap is under way: no bottle can be picked up

    // The most recently enabled manager; the bottles reach theirs through it.
    static inline platform::Ref<MagicPotionManager> magicPotionManager;

    void StartGame();
    void CheckIfPotionIsMission(int index);
    void CheckIfGameIsFinished();
    void RestartMissionPotions();
    void ChangeLiquidColor(platform::Color color);
    void GameCompleted();

    bool isCompleting() const { return gameCompleted; }
    // The liquid's new goal after a pour: halfway to the poured colour in red, green and blue,
    // fully opaque.
    static platform::Color LiquidGoal(platform::Color current, platform::Color poured);

    void OnEnable() override;

private:
    platform::Sequence StartUp();
    platform::Sequence MissionSequence();
    platform::Sequence ChangeLiquidColorSequence(platform::Color color);
    platform::Sequence GameCompletedSequence();
    bool PickMission();
    void SetBottlesActive(bool active);
    void AdvanceTutorial();
    void SetBlendButton(float zDegrees, bool interactable);

    bool gameCompleted = false;
};

} // namespace game
