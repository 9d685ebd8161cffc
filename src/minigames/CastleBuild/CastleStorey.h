#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

namespace platform {
class Image;
}

namespace game {

class PopUpCastleBuild;

// A storey of the sand castle in a level, built after the design the child makes in its castle
// pop-up: while the storey is shown, its wall, towers, roofs and decorations show what the
// pop-up's castle shows (every tower the pop-up's first tower, and so on).
//   {"type": "CastleStorey", "design": {"ref": "Canvas/PopUps/PopUpCastle0/AnimationHolder/CastleBuild",
//    "component": "PopUpCastleBuild"}, "base": {...Image}, "towers": [...], "roofs": [...], "decorations":
//    [...]}
class CastleStorey : public platform::Component {
public:
    platform::Ref<PopUpCastleBuild> design;
    platform::Ref<platform::Image> base;
    std::vector<platform::Ref<platform::Image>> towers;
    std::vector<platform::Ref<platform::Image>> roofs;
    std::vector<platform::Ref<platform::Image>> decorations;

    void OnEnable() override;
    void OnLateFrame() override;

    // Copies the design's pictures onto the storey now.
    void Follow();

private:
    bool reported_ = false;
};

} // namespace game
