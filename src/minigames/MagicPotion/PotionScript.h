#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

#include <glm/glm.hpp>

namespace game {

// On every potion bottle (`potion` true) and every mission slot (`potion` false): which potion it
// is, and for a bottle the pour into the cauldron. A bottle carries a box collider used as a
// trigger while it is held, an animation controller ("PotionPour", "PotionIdle") and as child 0
// an image in the potion's colour.
class PotionScript : public platform::Component {
public:
    int potionIndex = 0;
    bool potion = false;
    bool potionUsed = false;
    glm::vec3 startPosition{0.0f};
    bool holdingThisPotion = false;
    float startSpeed = 0.0f;
    bool pouring = false;

    void GoToPouringPositionAndPour();

    // The bottle's collider is pressed and released (the drag half passes the interface's
    // press on; a world collider press arrives here directly).
    void OnPress() override;
    void OnRelease() override;
    void OnContactBegin(platform::Collider& other) override;
    void OnCreate() override;
    void OnEnable() override;

private:
    platform::Sequence PouringSequence();
    void SetTrigger(bool on);
};

} // namespace game
