#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"

#include <glm/glm.hpp>

namespace platform {

// The one pointer as the event system sees it. Positions are screen pixels (origin at the
// bottom-left, y up). The event system owns one and passes it to every handler; it stays valid
// while the system exists, so a handler may keep a pointer to it during a drag.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};            // since the previous frame
    Ref<SceneObject> pointerPress;    // the object that took the press (its down or click handler)
    Ref<SceneObject> rawPointerPress; // the element under the pointer when it went down
    Ref<SceneObject> pointerDrag;     // the object that takes the drag events
    Ref<SceneObject> pointerEnter;    // the front-most element under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
};

// Handler interfaces. A component takes an event by deriving from the interface after
// Component, e.g. `class ItemDrag : public Component, public BeginDragHandler`. Each event goes
// to the first active, enabled component implementing it, from the element hit up the hierarchy.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Enter and exit go to every implementing component of each object the pointer comes onto or
// leaves: the element hit and its ancestors, minus those it was already over.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace platform
