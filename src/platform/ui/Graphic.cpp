/*
 * Keeps one flat list of the graphics that exist, joined in the constructor and left in the
 * destructor, and derives a graphic's rect, canvas and opacity from UiRect, Canvas and
 * CanvasGroup.
 */
#include "platform/ui/Graphic.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<Graphic*>& Registry() {
    // Never destroyed: graphics may outlive static destruction (the engine is a static too).
    static auto* all = new std::vector<Graphic*>();
    return *all;
}
} // namespace

Graphic::Graphic() {
    index_ = Registry().size();
    Registry().push_back(this);
}

Graphic::~Graphic() {
    auto& all = Registry();
    // The last graphic takes over the freed slot and its index, so removal needs no search but
    // changes the list's order. When this is the last one, it is assigned to itself and then
    // popped.
    all[index_] = all.back();
    all[index_]->index_ = index_;
    all.pop_back();
}

const std::vector<Graphic*>& Graphic::All() {
    return Registry();
}

UiRect* Graphic::rectTransform() const {
    return UiRect::Of(&sceneObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(sceneObject());
}

float Graphic::EffectiveAlpha() const {
    return std::clamp(color.a * CanvasGroup::AlphaAt(sceneObject()), 0.0f, 1.0f);
}

REGISTER_TYPE(Graphic) {
    type.Base<Component>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

REGISTER_TYPE(RaycastTargetGraphic) {
    type.Base<Graphic>();
}

} // namespace platform
