#include "platform/ui/Camera.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Screen.h"

namespace platform {

Camera* Camera::main() {
    // The cache is only a shortcut: it is checked on every call, so a destroyed, deactivated
    // or re-tagged camera is never returned.
    Camera* cached = cachedMain_.Get();
    if (cached && cached->isActiveAndEnabled() && cached->sceneObject().CompareTag("MainCamera"))
        return cached;
    cachedMain_.Reset();
    SceneObject* holder = SceneObject::FindWithTag("MainCamera");
    Camera* found = holder ? holder->GetComponent<Camera>() : nullptr;
    if (found && !found->isActiveAndEnabled()) found = nullptr;
    cachedMain_ = found;
    return found;
}

float Camera::aspect() const {
    return Screen::aspect();
}

float Camera::worldUnitsPerPixel() const {
    return 2.0f * orthographicSize / static_cast<float>(Screen::height());
}

glm::vec3 Camera::forward() const {
    return transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float unit = worldUnitsPerPixel();
    glm::vec3 view{(screen.x - 0.5f * static_cast<float>(Screen::width())) * unit,
                   (screen.y - 0.5f * static_cast<float>(Screen::height())) * unit, screen.z};
    // Cameras ignore their scale: only position and rotation place the view.
    return transform().position() + transform().rotation() * view;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const float unit = worldUnitsPerPixel();
    glm::vec3 view = glm::inverse(transform().rotation()) * (world - transform().position());
    return {view.x / unit + 0.5f * static_cast<float>(Screen::width()),
            view.y / unit + 0.5f * static_cast<float>(Screen::height()), view.z};
}

REGISTER_TYPE(Camera) {
    type.Base<Component>().Field("orthographicSize", &Camera::orthographicSize);
}

} // namespace platform
