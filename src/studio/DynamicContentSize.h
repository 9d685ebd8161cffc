#pragma once

#include "platform/Component.h"

namespace game {

// Lays out the entries of a scrolling panel's content in a column (or a row), with equal gaps
// before, between and after them, and sizes the content to hold them.
class DynamicContentSize : public platform::Component {
public:
    bool isVertical = true;
    float itemSpacing = 10.0f;
    float itemSize = 0.0f; // taken from the first child at each layout

    // Lays the children out at the end of this frame (entries destroyed this frame are gone by then).
    void SetSizeAndChildern();
    // The same at once (the end-of-frame step).
    void LayOut();

    void OnEnable() override;

private:
    bool pendingLayout_ = false;
    platform::Sequence LayOutAtEndOfFrame();
};

} // namespace game
