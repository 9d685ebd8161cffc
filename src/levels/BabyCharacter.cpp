/*
 * Dresses the baby and drives its thought bubble. SetBabyClothes turns a style into one on/off
 * value per garment and passes these to the state methods, which can also be called singly.
 * ShowThought and HideThought change the bubble's sprite and then play the matching animation
 * through PlayThoughtState. Garments that are not set are skipped silently, while trouble with
 * showing a thought is logged and the rest still runs.
 */
#include "levels/BabyCharacter.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

namespace game {

REGISTER_TYPE(BabyClothesStyle) {
    type.Value("Naked", BabyClothesStyle::Naked)
        .Value("Sleep", BabyClothesStyle::Sleep)
        .Value("Lunch", BabyClothesStyle::Lunch)
        .Value("Play", BabyClothesStyle::Play);
}

REGISTER_TYPE(BabyCharacter) {
    type.Base<platform::Component>()
        .Field("thought", &BabyCharacter::thought)
        .Field("dirt", &BabyCharacter::dirt)
        .Field("dieper", &BabyCharacter::dieper)
        .Field("flower", &BabyCharacter::flower)
        .Field("bib", &BabyCharacter::bib)
        .Field("shirt", &BabyCharacter::shirt)
        .Field("onesie", &BabyCharacter::onesie)
        .Field("shorts", &BabyCharacter::shorts)
        .Field("socks", &BabyCharacter::socks)
        .Method("SetBabyClothes", &BabyCharacter::SetBabyClothes)
        .Method("ShirtState", &BabyCharacter::ShirtState)
        .Method("OnesseState", &BabyCharacter::OnesseState)
        .Method("ShortsState", &BabyCharacter::ShortsState)
        .Method("SocksState", &BabyCharacter::SocksState)
        .Method("BibState", &BabyCharacter::BibState)
        .Method("HideThought", &BabyCharacter::HideThought);
}

namespace {

// A part that is not set or no longer exists is passed over, so a baby may lack some garments.
void SetActive(const platform::Ref<platform::SceneObject>& part, bool active) {
    if (platform::SceneObject* o = part.Get()) o->SetActive(active);
}

void SetAllActive(const std::vector<platform::Ref<platform::SceneObject>>& parts, bool active) {
    for (const auto& part : parts)
        SetActive(part, active);
}

} // namespace

void BabyCharacter::SetBabyClothes(BabyClothesStyle state) {
    // The rows below fill these by position, so their order must match this one: {false, true,
    // false, false, true, true} for Sleep means onesie, dieper and bib on, the rest off.
    struct Dress {
        bool shirt, onesie, shorts, socks, dieper, bib;
    };
    Dress dress{};
    switch (state) {
    case BabyClothesStyle::Naked:
        dress = {false, false, false, false, false, false};
        break;
    case BabyClothesStyle::Sleep:
        dress = {false, true, false, false, true, true};
        break;
    case BabyClothesStyle::Lunch:
        dress = {true, false, true, true, false, true};
        break;
    // The same clothes as Lunch, without the bib.
    case BabyClothesStyle::Play:
        dress = {true, false, true, true, false, false};
        break;
    // A value outside the enum leaves the baby dressed as it was.
    default:
        return;
    }
    // Each garment is set both ways, on or off, so the result does not depend on the previous
    // style.
    ShirtState(dress.shirt);
    OnesseState(dress.onesie);
    ShortsState(dress.shorts);
    SocksState(dress.socks);
    SetActive(dieper, dress.dieper);
    BibState(dress.bib);
    // Shown together with no clothes; the other styles leave flower as it is.
    if (state == BabyClothesStyle::Naked) SetActive(flower, true);
}

void BabyCharacter::ShirtState(bool enabled) {
    // A garment can consist of several scene objects, which are switched together.
    SetAllActive(shirt, enabled);
}
void BabyCharacter::OnesseState(bool enabled) {
    SetAllActive(onesie, enabled);
}
void BabyCharacter::ShortsState(bool enabled) {
    SetAllActive(shorts, enabled);
}
void BabyCharacter::SocksState(bool enabled) {
    SetAllActive(socks, enabled);
}
void BabyCharacter::BibState(bool state) {
    SetActive(bib, state);
}

void BabyCharacter::ShowThought(const platform::Sprite& sprite) {
    // These checks only log; the sprite is still set and the animation still plays. For the file
    // check the part from '#' on is cut off: "a/b.png#c" is looked up as "sprites/a/b.png".
    // Without a '#', find gives npos and substr keeps the whole path.
    if (sprite.Empty())
        platform::Log::Error(
            fmt::format("BabyCharacter on {}: ShowThought was given no sprite; the bubble is empty",
                        sceneObject().Path()));
    else if (!platform::Assets::Resolve("sprites/" + sprite.path.substr(0, sprite.path.find('#'))))
        platform::Log::Error(
            fmt::format("BabyCharacter on {}: the thought sprite \"{}\" is not found; the bubble is empty",
                        sceneObject().Path(), sprite.path));
    // Set before the animation starts, so the bubble does not open with the previous picture.
    if (platform::Image* image = thought.Get())
        image->SetSprite(sprite);
    else
        platform::Log::Error(
            fmt::format("BabyCharacter on {}: thought is not set; the thought bubble shows nothing",
                        sceneObject().Path()));
    PlayThoughtState("Thought_Show");
}

void BabyCharacter::HideThought() {
    // The picture is cleared before the hide animation starts, so the bubble closes empty. Unlike
    // in ShowThought, an unset thought is not logged here.
    if (platform::Image* image = thought.Get()) image->SetSprite(platform::Sprite{});
    PlayThoughtState("Thought_Hide");
}

void BabyCharacter::PlayThoughtState(const char* state) {
    // The first controller on the baby or below it that has the state on the thought layer.
    for (platform::AnimationController* animator :
         sceneObject().GetComponentsInChildren<platform::AnimationController>(true)) {
        // A controller without the state is passed over, so the baby may carry others for
        // different animations. The search is repeated on each call and keeps no result.
        if (!animator->HasState(kThoughtLayer, state)) continue;
        animator->Play(state, kThoughtLayer, 0.0f);
        return;
    }
    // Reached only when no controller had the state. The sprite has already been changed by then
    // and stays that way.
    platform::Log::Error(fmt::format("BabyCharacter on {}: no animation controller with \"{}\" on layer {}",
                                     sceneObject().Path(), state, kThoughtLayer));
}

} // namespace game
