#pragma once

#include "platform/Transform.h"

#include <glm/glm.hpp>

namespace platform {

class Camera;
class SceneObject;

// A rectangle in a parent's local units, relative to its own pivot.
struct UiRectArea {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UiRectArea&) const = default;
};

// A transform that lays itself out inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), an anchored position (pivot from the
// anchor point) and a size delta (size beyond the anchors' span). Setting any value moves the
// object and every rect below it at once; the corner offsets are another view of the same
// values. A rect whose parent is not a rect is a root: on a canvas it takes the canvas's size
// (the canvas places it), elsewhere it is sizeDelta big around its anchored position.
class UiRect : public Transform {
public:
    explicit UiRect(SceneObject* owner = nullptr) : Transform(owner) {}

    // The object's rect, replacing a plain transform (keeping its local values) if needed.
    static UiRect& Ensure(SceneObject& object);
    // The rect of an object, or nullptr when it has a plain transform.
    static UiRect* Of(const SceneObject* object);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec3 anchoredPosition3D() const { return {anchoredPosition_, localPosition().z}; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Keeps anchoredPosition and sizeDelta, so the rectangle moves around the new pivot.
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetSizeDelta(glm::vec2 v);
    // Move one corner and keep the other where it is.
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Sets sizeDelta so that the rectangle has this size with the current anchors.
    void SetSize(glm::vec2 size);

    // x, y, width, height in local units relative to the pivot (brought up to date first).
    UiRectArea rect() const;
    // Bottom-left, top-left, top-right, bottom-right in world space.
    void GetWorldCorners(glm::vec3 out[4]) const;
    void GetLocalCorners(glm::vec3 out[4]) const;
    // Where the camera's ray through a screen point meets the rect's plane, in its local units.
    bool ScreenPointToLocal(glm::vec2 screen, const Camera* camera, glm::vec2& local) const;

    // Engine use: the last computed rectangle, without any freshness check.
    const UiRectArea& rectNoSync() const { return rect_; }
    // Changes whenever the computed rectangle changes.
    uint32_t rectVersion() const { return rectVersion_; }
    // Lays out again if the parent changed since the last layout (a reparent that kept the
    // local values); cheap when nothing changed.
    void CheckParent();
    // The same for every rect from the root down to this one.
    void CheckParentChain();
    // Called by the canvas on its own rect: the size in interface units and the placement.
    void SetCanvasPlacement(glm::vec2 size, const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale);
    bool canvasDriven() const { return canvasDriven_; }

    void CopyFrom(const Transform& other) override;

protected:
    void OnLocalChanged() override;

private:
    UiRectArea ParentArea() const;
    glm::vec2 AnchorReference(const UiRectArea& parent) const;
    void Relayout();
    void EnsureFresh() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    // Computed.
    UiRectArea rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    uint32_t rectVersion_ = 0;
    const Transform* layoutParent_ = nullptr;
    bool laidOut_ = false;
    bool applying_ = false;
    bool canvasDriven_ = false;
    glm::vec2 canvasSize_{0.0f};
};

} // namespace platform
