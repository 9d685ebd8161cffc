#pragma once

#include "platform/DataAsset.h"
#include "studio/ColorPalette.h"
#include "studio/ObjectWithScale.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// One scene's palette and placeable objects, at "SceneObjectsConfig/SceneObjects" + n.
// Written without an object list, it gets one entry: no object, scale (1, 1, 1).
class SceneObjects : public platform::DataAsset {
public:
    std::shared_ptr<ColorPalette> colorPalette;
    std::vector<ObjectWithScale> objects;

    // The resource path of scene n's asset: "SceneObjectsConfig/SceneObjects" + n.
    static std::string PathOf(int scene);

    bool ReadCustom(const nlohmann::json& json, platform::LoadContext& ctx) override;
    void OnLoaded() override;

private:
    bool objectsGiven_ = false;
};

} // namespace game
