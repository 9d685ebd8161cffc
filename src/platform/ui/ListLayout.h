#pragma once

#include "platform/Component.h"

namespace platform {

enum class LayoutAxis { Vertical, Horizontal };
// Where children sit across the layout's axis: Start = left (vertical lists) or top
// (horizontal lists), End = right or bottom.
enum class LayoutAlignment { Start, Center, End };

// Places its active rect children one after the other in sibling order: a vertical list from
// the top down, a horizontal one from the left, inside the padding and `spacing` apart. Each
// child keeps its size; its anchors are set to the edge it is placed from. Runs when enabled,
// after every frame's updates (OnLateFrame) and on Rebuild().
class ListLayout : public Component {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    LayoutAlignment childAlignment = LayoutAlignment::Start;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;

    void Rebuild();
    // The length along the axis that the children and padding need.
    float preferredLength() const;

    void OnEnable() override { Rebuild(); }
    void OnLateFrame() override { Rebuild(); }
};

} // namespace platform
