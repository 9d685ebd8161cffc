/*
 * Combines the settings of the active groups on an object and its ancestors, using one upward walk
 * that the callback can end early.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/TypeBuilder.h"

namespace platform {

namespace {
template <class F> void ForEachGroup(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isActiveAndEnabled())
                if (!f(*g)) return;
}
} // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Without groups the result stays 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool ok = true;
    // The assigned value also tells the walk whether to go on, so the first group that is off
    // decides and no group above can turn it back on.
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

REGISTER_TYPE(CanvasGroup) {
    type.Base<Component>()
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace platform
