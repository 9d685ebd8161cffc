#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <string>
#include <vector>

namespace game {

// A picture region that repaints a list of other parts together with itself.
class ComplexDrawable : public platform::Component {
public:
    std::vector<platform::Ref<platform::SceneObject>> objects;

    // Tints this part and each listed part; a listed part with its own ColorizeDefault takes its
    // own colour unless the paint is white.
    void PaintObjects(platform::Color paintColor);
    void ResetColors();
    // Appends every object below the picture's root ("AnimationHolder") whose name contains `keyword`.
    void FillList(const std::string& keyword);
    void ClearList();
};

} // namespace game
