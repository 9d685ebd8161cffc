// Image and canvas-group properties for clip tracks, registered when the interface layer is part
// of the build. The field accesses are checked with requires-expressions so that a change in those
// classes turns the property into a no-op instead of breaking this file.
#include "platform/animation/AnimatedProperty.h"

#include "platform/SceneObject.h"

#if __has_include("platform/ui/Image.h")
#include "platform/ui/Image.h"
#define FAIRYTALE_ANIMATE_IMAGE 1
#endif
#if __has_include("platform/ui/CanvasGroup.h")
#include "platform/ui/CanvasGroup.h"
#define FAIRYTALE_ANIMATE_CANVAS_GROUP 1
#endif

namespace platform {

namespace {

template <class C> Object* ResolveComponent(SceneObject& object) {
    return object.template GetComponent<C>();
}

template <class I> void ApplyImageAlpha(Object& target, const float* values, int /*count*/) {
    auto& image = static_cast<I&>(target);
    if constexpr (requires(I & i) { i.color.a = 0.0f; })
        if (image.color.a != values[0]) image.color.a = values[0];
}

template <class I> void ApplyFillAmount(Object& target, const float* values, int /*count*/) {
    auto& image = static_cast<I&>(target);
    if constexpr (requires(I & i) { i.fillAmount = 0.0f; })
        if (image.fillAmount != values[0]) image.fillAmount = values[0];
}

template <class G> void ApplyGroupAlpha(Object& target, const float* values, int /*count*/) {
    auto& group = static_cast<G&>(target);
    if constexpr (requires(G & g) { g.alpha = 0.0f; })
        if (group.alpha != values[0]) group.alpha = values[0];
}

[[maybe_unused]] const bool uiProperties = [] {
#ifdef FAIRYTALE_ANIMATE_IMAGE
    AnimatedProperties::Register(
        {"imageAlpha", AnimatedValueKind::Float, "Image", ResolveComponent<Image>, ApplyImageAlpha<Image>});
    AnimatedProperties::Register(
        {"fillAmount", AnimatedValueKind::Float, "Image", ResolveComponent<Image>, ApplyFillAmount<Image>});
#endif
#ifdef FAIRYTALE_ANIMATE_CANVAS_GROUP
    AnimatedProperties::Register({"groupAlpha", AnimatedValueKind::Float, "CanvasGroup",
                                  ResolveComponent<CanvasGroup>, ApplyGroupAlpha<CanvasGroup>});
#endif
    return true;
}();

} // namespace

} // namespace platform
