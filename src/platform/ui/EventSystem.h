#pragma once

#include "platform/Engine.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Canvas;
class Collider;
class Graphic;

// The one pointer router (frame phase 3): the interface decides who gets a press. Each frame it
// finds the front-most interface element under the pointer; a press on no element goes to the
// front-most world collider under it instead (OnPress on every component of its object, then
// OnRelease on the same collider when the pointer goes up, wherever it is then). World presses
// and releases come before the interface's events of the same frame, whatever the order in which
// systems were added; without a PhysicsWorld there are no world presses.
//
// The interface: it finds the front-most element
// under the pointer: among graphics with raycastTarget on, live, under an enabled hit tester
// and not inside a canvas group that lets rays through; canvases by sortingOrder (higher in
// front), then by plane distance (nearer in front), then hierarchy order (later in front).
// It then sends enter/exit, down, up, click (press and release on the same handler object),
// and the drag events (a drag begins once the pointer has moved dragThreshold pixels from the
// press; each move while dragging is a drag; the release ends it).
// Install one with Engine::Get().AddSystem(std::make_unique<EventSystem>()).
class EventSystem : public EngineSystem {
public:
    int dragThreshold = 25; // pixels

    // These act on the installed system, Engine::GetSystem<EventSystem>() (harmless without one).
    // Whether the pointer is over an element that takes pointer events, this frame.
    static bool IsPointerOverInterface();
    // The object of the button pressed last; pressing anything else clears it.
    static SceneObject* currentSelected();
    static void SetSelected(SceneObject* object);
    // Ends the pointer's current drag of `object` (any object when null): sends OnEndDrag if the
    // drag had begun, then detaches it, so no drag events arrive until the pointer goes down again.
    static void CancelDrag(SceneObject* object);

    // The front-most element under a screen point, or nullptr.
    SceneObject* HitTest(glm::vec2 screen);
    const PointerEventData& pointer() const { return data_; }

    void PointerEvents() override;

private:
    struct Hit {
        Graphic* graphic;
        SceneObject* object;
        int sortingOrder;
        float planeDistance;
    };
    struct Ray {
        const Canvas* canvas;
        glm::vec3 origin, direction;
        bool ok;
    };
    SceneObject* HoverThisFrame();
    void CollectHits(glm::vec2 screen, std::vector<Hit>& out);
    static bool Eligible(const SceneObject& object);
    void UpdateHover(SceneObject* hit);
    void Press(SceneObject* hit);
    void Move();
    void Release(SceneObject* hit);
    // World colliders, for presses that no interface element took (EventSystemWorld.cpp).
    void PressWorld(glm::vec2 screen);
    void ReleaseWorld();

    Ref<Collider> pressedCollider_;
    PointerEventData data_;
    Ref<SceneObject> selected_;
    std::vector<Ref<SceneObject>> hovered_; // the element under the pointer and its ancestors
    std::vector<Ref<SceneObject>> hoveredBefore_;
    // Scratch of the hit test, kept between frames so that a steady frame does not allocate.
    std::vector<Hit> hits_;
    std::vector<Ray> rays_;
    std::vector<std::vector<int>> hitPaths_;
    std::vector<size_t> hitOrder_;
    uint64_t hoverFrame_ = ~0ull;
    glm::vec2 hoverPosition_{0.0f};
    Ref<SceneObject> hover_;
    glm::vec2 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
};

} // namespace platform
