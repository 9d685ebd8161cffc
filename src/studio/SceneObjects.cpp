#include "studio/SceneObjects.h"

#include "platform/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace game {

REGISTER_TYPE(SceneObjects) {
    type.Base<platform::DataAsset>()
        .Field("colorPalette", &SceneObjects::colorPalette)
        .Field("objects", &SceneObjects::objects);
}

std::string SceneObjects::PathOf(int scene) {
    return "SceneObjectsConfig/SceneObjects" + std::to_string(scene);
}

bool SceneObjects::ReadCustom(const nlohmann::json& json, platform::LoadContext&) {
    // Only notes whether the list was written; the fields are read the ordinary way.
    objectsGiven_ = json.is_object() && json.contains("objects");
    return false;
}

void SceneObjects::OnLoaded() {
    if (!objectsGiven_) objects.push_back(ObjectWithScale{});
}

} // namespace game
