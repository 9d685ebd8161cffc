#pragma once

#include "interaction/EnumeratedDelegate.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Image;
}

namespace game {

enum class BasicEffectType : int32_t {
    ScaleIn = 0,
    ScaleOut = 1,
    FadeIn = 2,
    FadeOut = 3,
    EnableObject = 4,
    DisableObject = 5,
};

// One effect per component, chosen by `effectType` when the component is created. Only the fades
// do anything.
class ItemEffect_MethodBased : public platform::Component {
public:
    // A method of this component, with the name the log lines show.
    struct effectMethodDelegate {
        std::string name;
        std::function<void()> fn;
        void operator()() const {
            if (fn) fn();
        }
    };

    BasicEffectType effectType = BasicEffectType::ScaleIn;

    void OnCreate() override;
    void ExecuteEffect();
    void ScaleIn() {}
    void ScaleOut() {}
    void FadeIn();
    void FadeOut();
    void EnableObject() {}
    void DisableObject() {}

private:
    void StartFade(float sign);
    platform::Sequence Fade(float sign);

    float defaultDuration = 2.0f;
    std::optional<EnumeratedDelegate<BasicEffectType, effectMethodDelegate>> effectsPool;
    std::vector<platform::Ref<platform::Image>> tmpImages;
    platform::Color tmpColor{0.0f, 0.0f, 0.0f, 0.0f};
    platform::WaitForEndOfFrame waitForEndOfFrame;
    platform::WaitForFixedStep waitForFixedUpdate;
};

} // namespace game
