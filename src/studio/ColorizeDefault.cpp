#include "studio/ColorizeDefault.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "studio/RegionPaint.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

namespace game {

using namespace platform;

REGISTER_TYPE(ColorizeDefault) {
    type.Base<Component>()
        .Field("interactionColor", &ColorizeDefault::interactionColor)
        .Field("audioName", &ColorizeDefault::audioName)
        .Field("dontPaint", &ColorizeDefault::dontPaint);
}

void ColorizeDefault::OnStart() {
    // Found once by name and kept; a stage without this object simply shows no sparkles.
    interactionParticles = SceneObject::Find("SparklesColor");
}

void ColorizeDefault::Paint(Transform* root) {
    if (!root || !root->sceneObject()) return;
    if (auto* renderer = root->sceneObject()->GetComponent<SpriteRenderer>())
        renderer->color = interactionColor;
}

void ColorizeDefault::OnPress() {
    SceneObject* camera = SceneObject::Find("Main Camera");
    if (Engine::Get().currentStage().name() == "Gameplay") {
        SceneController* studio = camera ? camera->GetComponent<SceneController>() : nullptr;
        if (studio && studio->mode != SceneMode::Draw) return;
    }
    if (dontPaint) return;
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (renderer && renderer->color != interactionColor) {
        // Undo takes such a part back to white, whatever it showed.
        if (UndoController* undo = camera ? camera->GetComponent<UndoController>() : nullptr)
            undo->AddStep(PaintStep(sceneObject(), Color{1.0f, 1.0f, 1.0f, 1.0f}, interactionColor));
    }
    TintRegion(sceneObject(), interactionColor);
    SceneController::PlayOnClick(sceneObject());
    if (SceneObject* particles = interactionParticles.Get()) {
        // In front of the picture (the sparkles of a tap sit at the same depth).
        const Camera* cam = Camera::main();
        glm::vec3 world = cam ? cam->ScreenToWorldPoint({Input::pointerPosition(), 0.0f}) : glm::vec3(0.0f);
        particles->transform().SetPosition({world.x, world.y, -7.0f});
        if (auto* emitter = particles->GetComponent<ParticleEmitter>()) {
            emitter->startColor = interactionColor;
            emitter->Play(true);
        }
    }
}

} // namespace game
