#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "shell/AudioName.h"

#include <cstdint>
#include <string>

namespace game {

// The kinds of item effect; value v is carried out by the class named at index v of "EffectsPool".
enum class EffectsEnum : int32_t {
    ScaleIn = 0,
    ScaleOut = 1,
    FadeIn = 2,
    FadeOut = 3,
    EnableObject = 4,
    DisableObject = 5,
    PlayAnimation = 6,
    FadeInByAmount = 7,
    FadeOutByAmount = 8,
    PlayStopParticle = 9,
    PlayStopSound = 10,
};

// One authored effect entry; a value type, copied whenever it is passed.
struct EffectParameters {
    EffectsEnum effectType = EffectsEnum::ScaleIn;
    platform::Ref<platform::SceneObject> gameObject; // unset: the item effect's own object
    float duration = 0.0f;                           // seconds of a gradual change
    float delay = 0.0f;                              // seconds before a sequence-based effect acts
    float normalizedValue = 0.0f;                    // alpha per call of the by-amount fades
    std::string stringValue;                         // animation state of PlayAnimation
    bool boolValue = false;                          // play (true) or stop
    AudioName audioName = AudioName::ButtonClick;
};

} // namespace game
