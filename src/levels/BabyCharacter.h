#pragma once

#include "levels/BabyClothesStyle.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sprite.h"

#include <vector>

namespace platform {
class Image;
class SceneObject;
} // namespace platform

namespace game {

// On the root of each baby character template: the garments the levels switch, the dirt marks
// of this character, and the thought bubble. The baby's animation controller sits on a
// descendant; its layer 3 holds "Thought_Show" and "Thought_Hide".
class BabyCharacter : public platform::Component {
public:
    platform::Ref<platform::Image> thought;
    std::vector<platform::Sprite> dirt;
    platform::Ref<platform::SceneObject> dieper, flower, bib;
    std::vector<platform::Ref<platform::SceneObject>> shirt, onesie, shorts, socks;

    // Dresses the baby: every garment on or off as the style says (the flower only changes
    // with Naked; an unknown style changes nothing).
    void SetBabyClothes(BabyClothesStyle state);
    void ShirtState(bool enabled);
    void OnesseState(bool enabled);
    void ShortsState(bool enabled);
    void SocksState(bool enabled);
    void BibState(bool state);

    // Puts the sprite into the thought bubble and plays "Thought_Show" on layer 3, from its start.
    void ShowThought(const platform::Sprite& sprite);
    // Empties the thought bubble and plays "Thought_Hide" on layer 3, from its start.
    void HideThought();

    static constexpr int kThoughtLayer = 3;

private:
    void PlayThoughtState(const char* state);
};

} // namespace game
