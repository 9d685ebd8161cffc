/*
 * Colours a picture made of several sprites as one: its own sprite and those in the objects list.
 * FillList gathers that list by name from the surrounding hierarchy, and ResetColors is a paint in
 * white.
 */
#include "studio/ComplexDrawable.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "studio/ColorizeDefault.h"

namespace game {

using namespace platform;

REGISTER_TYPE(ComplexDrawable) {
    type.Base<Component>()
        .Field("objects", &ComplexDrawable::objects)
        .Method("ResetColors", &ComplexDrawable::ResetColors)
        .Method("FillList", &ComplexDrawable::FillList)
        .Method("ClearList", &ComplexDrawable::ClearList);
}

namespace {
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Tests the object itself, then its children at every depth. The match is a case-sensitive
// substring: arm finds both armLeft and alarm.
void AppendMatching(SceneObject& object, const std::string& keyword, std::vector<Ref<SceneObject>>& out) {
    if (object.name.find(keyword) != std::string::npos) out.emplace_back(&object);
    for (int i = 0; i < object.childCount(); ++i)
        AppendMatching(*object.GetChild(i), keyword, out);
}
} // namespace

void ComplexDrawable::PaintObjects(Color paintColor) {
    if (auto* own = GetComponent<SpriteRenderer>()) own->color = paintColor;
    for (const Ref<SceneObject>& entry : objects) {
        SceneObject* part = entry.Get();
        SpriteRenderer* renderer = part ? part->GetComponent<SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        ColorizeDefault* fixed = part->GetComponent<ColorizeDefault>();
        // White overrides a part's own colour, which is what lets ResetColors clear it. Painting
        // red leaves a part with a blue interactionColor blue; painting white turns it white.
        if (fixed && paintColor != kWhite) {
            Log::Info(part->name + " " + FormatColor(fixed->interactionColor));
            renderer->color = fixed->interactionColor;
        } else {
            renderer->color = paintColor;
        }
    }
}

void ComplexDrawable::ResetColors() {
    PaintObjects(kWhite);
}

void ComplexDrawable::FillList(const std::string& keyword) {
    if (keyword.empty()) {
        Log::Error("Keyword string is null or empty!");
        return;
    }
    Log::Info("Filling list with keyword: " + keyword);
    SceneObject* root = &sceneObject();
    // Climbs from this object to the nearest AnimationHolder that has a parent. If there is none,
    // the list stays unchanged.
    while (root && !(root->name == "AnimationHolder" && root->parent()))
        root = root->parent();
    if (!root) return;
    Log::Info("Root name: " + root->name);
    // Adds to what is already listed, so filling twice with one keyword lists the parts twice
    // unless ClearList comes between.
    AppendMatching(*root, keyword, objects);
}

void ComplexDrawable::ClearList() {
    Log::Info("Clearing list");
    objects = {};
}

} // namespace game
