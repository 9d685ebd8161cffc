// Image and canvas-group properties for clip tracks. They write the real fields, so renaming one
// of those fields breaks this file's build instead of silently animating nothing.
#include "platform/animation/AnimatedProperty.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

template <class C> Object* ResolveComponent(SceneObject& object) {
    return object.template GetComponent<C>();
}

// Writes only when the value changes, so still poses leave the element untouched.
template <class T, class F> void SetIfChanged(T& field, F value) {
    if (field != value) field = value;
}

void ApplyImageAlpha(Object& target, const float* values, int /*count*/) {
    SetIfChanged(static_cast<Image&>(target).color.a, values[0]);
}

void ApplyFillAmount(Object& target, const float* values, int /*count*/) {
    SetIfChanged(static_cast<Image&>(target).fillAmount, values[0]);
}

void ApplyGroupAlpha(Object& target, const float* values, int /*count*/) {
    SetIfChanged(static_cast<CanvasGroup&>(target).alpha, values[0]);
}

[[maybe_unused]] const bool uiProperties = [] {
    AnimatedProperties::Register(
        {"imageAlpha", AnimatedValueKind::Float, "Image", ResolveComponent<Image>, ApplyImageAlpha});
    AnimatedProperties::Register(
        {"fillAmount", AnimatedValueKind::Float, "Image", ResolveComponent<Image>, ApplyFillAmount});
    AnimatedProperties::Register({"groupAlpha", AnimatedValueKind::Float, "CanvasGroup",
                                  ResolveComponent<CanvasGroup>, ApplyGroupAlpha});
    return true;
}();

} // namespace

} // namespace platform
