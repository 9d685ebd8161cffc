#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace platform {
class LineGraphic;
}

namespace game {

// A fruit or a coloured shape of the match-the-colour game. The child draws a line from it with a
// finger (the line graphic on its first child, from that child's origin to the finger); entering
// an item of the same colour from another one joins the two for good and takes both out of play.
// A disabled item takes no pointer events.
class MatchTheColorItem : public platform::Component,
                          public platform::BeginDragHandler,
                          public platform::DragHandler,
                          public platform::EndDragHandler,
                          public platform::PointerEnterHandler {
public:
    int index = 0; // the colour: a fruit and a shape match when their indices are equal

    void OnCreate() override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;
    void OnPointerEnter(platform::PointerEventData& e) override;

    // The line's end point, in the line's own interface units from its origin; (0, 0) collapses it.
    void SetEndPoint(glm::vec2 end);
    glm::vec2 endPoint() const;
    // The line graphic on the first child, or null (the item was reported when it was created).
    platform::LineGraphic* line() const { return lineRenderer.Get(); }
    bool isMatched() const { return matched; }
    void SetMatched(bool value) { matched = value; }

private:
    // The point under a screen position, in the line's own units.
    glm::vec2 LinePointAt(glm::vec2 screen) const;
    // Where the other item's line starts, in this item's line units.
    glm::vec2 LinePointOf(const MatchTheColorItem& other) const;

    platform::Ref<platform::LineGraphic> lineRenderer;
    glm::vec2 pos{0.0f}; // the last end point computed while dragging
    bool matched = false;
};

} // namespace game
