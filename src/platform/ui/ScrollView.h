#pragma once

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace platform {

class UiRect;

// Scrolls `content` inside `viewport` (its own rect when unset) by dragging, along the axes
// switched on, never beyond the content's edges. The normalized positions say where the view
// is: 0 = the content's left or bottom edge is at the view's, 1 = its right or top edge;
// setting one (held within 0..1) moves the content. With nothing hidden along an axis the
// position reads 1 if the content reaches below the view's low edge, else 0, and setting it
// does nothing.
class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }

private:
    UiRect* View() const;
    // The content's and the view's extent along an axis, in the view's local units.
    bool Bounds(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // Moves the content by a vector in the view's local units.
    void MoveContent(glm::vec2 viewDelta);

    bool dragging_ = false;
};

} // namespace platform
