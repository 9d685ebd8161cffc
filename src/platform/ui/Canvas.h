#pragma once

#include "platform/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Camera;
class CanvasScaler;
class UiRect;

// The root of an interface drawn in front of a camera. The canvas's rect is the screen in
// interface units (pixels divided by the scaler's factor), placed `planeDistance` world units
// in front of the camera, facing it, and scaled so that it exactly covers the camera's view.
// A canvas inside another canvas only groups its elements; the outermost one is placed.
// Draw and hit order inside a canvas is hierarchy order (later children on top); between
// canvases a higher sortingOrder is in front, then the nearer plane.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    float planeDistance = 100.0f;
    Ref<Camera> worldCamera; // empty: the main camera
    int sortingOrder = 0;

    Camera* camera() const;
    UiRect& rectTransform() const;
    // Interface units per screen pixel's inverse: 1 without a scaler.
    float scaleFactor() const;
    // The screen's size in interface units.
    glm::vec2 size() const;
    // Not inside another canvas.
    bool isRootCanvas() const;
    // The outermost canvas above an object (itself included), or nullptr.
    static Canvas* RootOf(const SceneObject& object);

    // Places and sizes the canvas's rect if the screen, the camera, the plane distance or the
    // scale factor changed since the last time; cheap otherwise.
    void Sync();
    // Sync on every live root canvas. Rects call it before answering queries.
    static void SyncAll();
    // Every canvas that exists (live or not).
    static const std::vector<Canvas*>& All();

    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    friend class CanvasScaler;
    struct Key {
        int width = -1, height = -1;
        float scale = 0, ortho = 0, plane = 0;
        const Object* cameraTransform = nullptr;
        uint32_t cameraVersion = 0;
        const Object* parent = nullptr;
        uint32_t parentVersion = 0;
        bool operator==(const Key&) const = default;
    };
    Ref<CanvasScaler> scaler_;
    Key key_;
    bool keyValid_ = false;
    size_t index_ = 0;
};

} // namespace platform
