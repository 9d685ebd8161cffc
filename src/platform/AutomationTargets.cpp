/*
 * Tells automation where an object is on screen and what text it shows. An interface rectangle
 * takes precedence over a collider; either yields a world point, which a camera then turns into
 * screen pixels.
 */
#include "platform/AutomationTargets.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

std::optional<glm::vec2> ScreenCentreOf(SceneObject& object) {
    Camera* camera = nullptr;
    glm::vec3 world;
    if (UiRect* rect = UiRect::Of(&object)) {
        // Canvases are synced before the corners are read, so the order of these calls matters.
        Canvas::SyncAll();
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are opposite, so their midpoint is the centre: (0, 0) and (100, 40) give
        // (50, 20).
        world = (corners[0] + corners[2]) * 0.5f;
        Canvas* canvas = Canvas::RootOf(object);
        camera = canvas ? canvas->camera() : nullptr;
    } else if (Collider* collider = object.GetComponent<Collider>()) {
        glm::vec2 centre = collider->offset;
        // A polygon's centre is the mean of its points plus the offset: points (0, 0), (2, 0), (1,
        // 3) with offset (1, 0) give (2, 1). Without points the offset alone is used, which avoids
        // dividing by zero.
        if (auto* polygon = dynamic_cast<PolygonCollider*>(collider); polygon && !polygon->points.empty()) {
            glm::vec2 sum(0.0f);
            for (const glm::vec2& p : polygon->points)
                sum += p;
            centre += sum / static_cast<float>(polygon->points.size());
        }
        world = object.transform().TransformPoint({centre, 0.0f});
    } else {
        return std::nullopt;
    }
    // Reached for colliders, and for rectangles whose canvas is missing or has no camera.
    if (!camera) camera = Camera::main();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(world));
}

std::optional<std::string> TextShownOn(SceneObject& object) {
    if (Text* text = object.GetComponent<Text>()) return text->text;
    return std::nullopt;
}

} // namespace platform
