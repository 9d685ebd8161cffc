/*
 * Runs one effect, picked by effectType, through a table of this component's own methods. OnCreate
 * builds the table and selects the entry, and ExecuteEffect calls the selected one. FadeIn and
 * FadeOut share StartFade, which collects the images and starts the Fade sequence with a sign for
 * the direction. Fade and StartFade share tmpImages and tmpColor, so a new start also changes what
 * a running sequence works on.
 */
#include "interaction/ItemEffect_MethodBased.h"

#include "interaction/FixedStepWait.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace game {

REGISTER_TYPE(BasicEffectType) {
    type.Value("ScaleIn", BasicEffectType::ScaleIn)
        .Value("ScaleOut", BasicEffectType::ScaleOut)
        .Value("FadeIn", BasicEffectType::FadeIn)
        .Value("FadeOut", BasicEffectType::FadeOut)
        .Value("EnableObject", BasicEffectType::EnableObject)
        .Value("DisableObject", BasicEffectType::DisableObject);
}

REGISTER_TYPE(ItemEffect_MethodBased) {
    type.Base<platform::Component>()
        .Field("effectType", &ItemEffect_MethodBased::effectType)
        .Method("ExecuteEffect", &ItemEffect_MethodBased::ExecuteEffect)
        .Method("ScaleIn", &ItemEffect_MethodBased::ScaleIn)
        .Method("ScaleOut", &ItemEffect_MethodBased::ScaleOut)
        .Method("FadeIn", &ItemEffect_MethodBased::FadeIn)
        .Method("FadeOut", &ItemEffect_MethodBased::FadeOut)
        .Method("EnableObject", &ItemEffect_MethodBased::EnableObject)
        .Method("DisableObject", &ItemEffect_MethodBased::DisableObject);
}

void ItemEffect_MethodBased::OnCreate() {
    auto bind = [this](const char* method, void (ItemEffect_MethodBased::*fn)()) {
        return effectMethodDelegate{std::string("ItemEffect_MethodBased.") + method,
                                    [this, fn] { (this->*fn)(); }};
    };
    // The entries stand in the numeric order of BasicEffectType, 0 to 5; keep the two in step when
    // adding one.
    std::vector<effectMethodDelegate> table{bind("ScaleIn", &ItemEffect_MethodBased::ScaleIn),
                                            bind("ScaleOut", &ItemEffect_MethodBased::ScaleOut),
                                            bind("FadeIn", &ItemEffect_MethodBased::FadeIn),
                                            bind("FadeOut", &ItemEffect_MethodBased::FadeOut),
                                            bind("EnableObject", &ItemEffect_MethodBased::EnableObject),
                                            bind("DisableObject", &ItemEffect_MethodBased::DisableObject)};
    effectsPool.emplace(std::move(table));
    // Read once here: changing effectType afterwards does not change what ExecuteEffect calls.
    effectsPool->SetCurrentMode(effectType);
}

void ItemEffect_MethodBased::ExecuteEffect() {
    // The table is empty until OnCreate has run, and a call before that does nothing.
    if (effectsPool) effectsPool->CurrentFunction()();
}

void ItemEffect_MethodBased::FadeIn() {
    StartFade(1.0f);
}

void ItemEffect_MethodBased::FadeOut() {
    StartFade(-1.0f);
}

void ItemEffect_MethodBased::StartFade(float sign) {
    tmpImages.clear();
    for (platform::Image* image : sceneObject().GetComponentsInChildren<platform::Image>(true))
        tmpImages.emplace_back(image);
    // Alpha change per step: 0.02 / 2.0 = 0.01, so a full fade from 0 to 1 takes about 100 steps.
    tmpColor = {0.0f, 0.0f, 0.0f, 0.02f / defaultDuration};
    sceneObject().SetActive(true);
    // A run in progress goes on: two runs step the same images together.
    StartSequence(Fade(sign));
}

platform::Sequence ItemEffect_MethodBased::Fade(float sign) {
    co_await waitForEndOfFrame;
    for (;;) {
        // Checked anew on each pass, because the images can go away or the list can be rebuilt
        // while the sequence waits.
        if (tmpImages.empty() || !tmpImages.front()) co_return;
        const float a = tmpImages.front()->color.a;
        // The first image's alpha decides the end for all of them. The others move by the same
        // amount, so images that began at different alphas keep their difference. The negated
        // comparisons also end the loop when alpha is NaN.
        if (sign > 0.0f ? !(a < 1.0f) : !(a > 0.0f)) co_return;
        for (const auto& image : tmpImages)
            if (image) image->color.a += sign * tmpColor.a;
        FIXED_STEP_WAIT();
    }
}

} // namespace game
