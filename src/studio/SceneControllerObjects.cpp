// The objects panel, spawning, dragging and dropping objects, and the object control buttons.
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/GameController.h"
#include "studio/ButtonObject.h"
#include "studio/DynamicContentSize.h"
#include "studio/ObjectPanelEntry.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {
// Returns null for a null parent or too few children, so calls can be nested to walk down several
// levels without a test at each. The index must not be negative.
SceneObject* Child(SceneObject* o, int i) {
    return o && o->childCount() > i ? o->GetChild(i) : nullptr;
}

// The object's top marker: "TopLimit" inside the front holder's first child.
SceneObject* TopLimitOf(SceneObject& object) {
    SceneObject* holder = Child(Child(&object, 1), 0);
    return holder ? holder->FindChild("TopLimit") : nullptr;
}

// Guards the methods that call GetChild(0) and GetChild(1) without further tests. The operation
// text only names the refused action in the log.
bool HasStructure(SceneObject* object, const char* operation) {
    if (object && object->childCount() >= 2) return true;
    Log::Error(std::string("Studio: ") + operation + " stopped: \"" +
               (object ? object->name : std::string("none")) +
               "\" lacks its body and front holder (children 0 and 1)");
    return false;
}

void LayOutContent(SceneObject* panel) {
    SceneObject* content = SceneController::PanelContent(panel);
    if (auto* layout = content ? content->GetComponent<DynamicContentSize>() : nullptr)
        layout->SetSizeAndChildern();
}

// Zero gives 0 and not 1, so a scale of zero width stays zero when a step is multiplied by this.
float Sign(float v) {
    return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}
} // namespace

// Builds one parked template and one panel button for each usable entry of the scene's list. It
// empties the three lists but not the panel, so a caller that reloads must first destroy the old
// entries, as Victory does.
void SceneController::LoadObjects() {
    constructObjectNames.clear();
    constructObjectScales.clear();
    constructObjectPointers.clear();
    GameController* controller = GameController::Instance();
    const int scene = controller ? controller->sceneSelected : 0;
    // Loaded on the first call only. Later calls reuse the same list, whatever scene is selected
    // by then.
    if (!sceneObjects) sceneObjects = Resources::Load<SceneObjects>(SceneObjects::PathOf(scene));
    if (!sceneObjects) {
        Log::Error("Studio: the objects list stopped: scene " + std::to_string(scene) + " has no \"" +
                   SceneObjects::PathOf(scene) + "\"");
        return;
    }
    SceneObject* content = PanelContent(objectsPanel.Get());
    auto [w, h] = GetAspectRatio(Screen::width(), Screen::height());
    // A width for the templates on four particular screen ratios. Any other ratio leaves f at
    // zero, and the scale from the list stays as it is.
    float f = 0.0f;
    if (w == 4.0f && h == 3) f = 0.8f;
    if (w == 5.0f && h == 3) f = 0.93f;
    if (w == 8.0f && h == 5) f = 0.9f;
    if (w == 3.0f && h == 2) f = 0.85f;
    for (size_t i = 0; i < sceneObjects->objects.size(); ++i) {
        const ObjectWithScale& entry = sceneObjects->objects[i];
        if (!entry.obj || !entry.obj->root()) {
            Log::Warning("Studio: entry " + std::to_string(i) + " of \"" + sceneObjects->path() +
                         "\" has no object and is left out");
            continue;
        }
        // The copy is a template to be cloned, not part of the picture, so it is parked far away
        // at (1000, 1000).
        SceneObject* copy = SceneObject::Instantiate(*entry.obj->root(), glm::vec3(1000.0f, 1000.0f, 0.0f),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy->transform().SetLocalScale(entry.localScale);
        copy->AddComponent<AudioSource>()->mute = true;
        // Templates stay silent. ConstuctSpawn unmutes and enables the source on the clone.
        if (auto* sound = copy->GetComponent<AudioSource>()) {
            sound->mute = true;
            sound->SetEnabled(false);
        }
        constructObjectPointers.emplace_back(copy);
        // The animation is frozen until the object is dropped into the picture, where
        // ProcessDeselection sets the speed back to 1.
        if (auto* animator = copy->GetComponent<AnimationController>()) animator->speed = 0.0f;
        if (SceneObject* front = Child(Child(copy, 1), 0)) front->transform().SetLocalPosition({0, 0, 0});
        if (SceneObject* picture = Child(Child(copy, 0), 0)) picture->transform().SetLocalPosition({0, 0, 0});
        if (f > 0.0f) {
            glm::vec3 s = copy->transform().localScale();
            // Dividing by k makes the width exactly f while keeping the proportions and the sign.
            // With f = 0.8 and a scale of (1.6, 2.0), k is 2 and the result is (0.8, 1.0). A width
            // of zero gives k = 0 and is skipped to avoid a division by zero.
            const float k = std::fabs(s.x / f);
            if (k > 0.0f) copy->transform().SetLocalScale({s.x / k, s.y / k, 1.0f});
        }
        if (objectInterfacePrefab && objectInterfacePrefab->root() && content) {
            SceneObject* button = SceneObject::Instantiate(*objectInterfacePrefab->root(), content);
            // The number is the template's index in constructObjectPointers, not in the scene's
            // list, and the two drift apart once an entry is left out. If entry 1 is empty, entry
            // 2 becomes "ObjectEntry1".
            button->name = "ObjectEntry" + std::to_string(constructObjectPointers.size() - 1);
            button->SetActive(true);
            if (auto* spawner = button->GetComponent<ObjectPanelEntry>()) spawner->target = copy;
            auto* look = button->GetComponent<ButtonObject>();
            SpriteRenderer* picture = copy->GetComponentInChildren<SpriteRenderer>(true);
            Image* icon = look && look->icon ? look->icon->GetComponent<Image>() : nullptr;
            if (icon && picture) icon->sprite = picture->sprite;
        }
    }
    // A hidden panel is laid out later, when InterfaceModeSwitch opens it.
    if (objectsPanel && objectsPanel->activeInHierarchy()) LayOutContent(objectsPanel.Get());
}

// Creates the object that the pointer then drags. In Puzzle mode a copy still in hand is replaced
// by the new one; in the other modes a second call is ignored until the first object has been
// dropped.
void SceneController::ConstuctSpawn(SceneObject* target) {
    if (!target) return;
    if (mode == SceneMode::Puzzle) {
        if (SceneObject* copy = selectedGameObject.Get()) {
            copy->SetActive(false);
            SceneObject::Destroy(copy);
        }
        selectedGameObject.Reset();
        SpawnPuzzlePiece(target);
        return;
    }
    // Set below and cleared by ProcessDeselection on release, so only one new object can be in
    // hand.
    if (isSpawn) return;
    if (!HasStructure(target, "The spawn")) return;
    int live = 0;
    // Only objects that still exist and are active count, so a destroyed or hidden one frees its
    // place. The object in hand is not in placed_ yet. With a limit of 10, nine live objects allow
    // another and ten do not.
    for (const Ref<SceneObject>& o : placed_)
        live += o && o->activeSelf() ? 1 : 0;
    if (live >= maxNumberOfObjectsPerScene) {
        Log::Info("Studio: " + std::to_string(live) + " objects are placed already; no more in this picture");
        return;
    }
    isSpawn = true;
    SceneObject* clone =
        SceneObject::Instantiate(*target, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    clone->SetActive(true);
    if (auto* animator = clone->GetChild(0)->GetComponent<AnimationController>()) animator->speed = 0.0f;
    const glm::vec2 p = PointerWorld();
    clone->transform().SetPosition({p.x, p.y, -6.6f});
    const float z = clone->transform().position().z;
    // Puts the front holder at depth -7 when the object is unscaled in z: the object is at -6.6,
    // the difference is 0.4, and the holder gets a local z of -0.4.
    clone->GetChild(1)->transform().SetLocalPosition({0.0f, 0.0f, -std::fabs(-7.0f - z)});
    if (SceneObject* front = Child(clone->GetChild(1), 0)) front->transform().SetLocalPosition({0, 0, 0});
    if (SceneObject* picture = Child(clone->GetChild(0), 0)) picture->transform().SetLocalPosition({0, 0, 0});
    if (auto* sound = clone->GetComponent<AudioSource>()) {
        sound->mute = false;
        sound->SetEnabled(true);
    }
    // Two references with different lifetimes: selectedGameObject is what the pointer drags and is
    // cleared on release, while buildModeSelectedObject stays after a successful drop so the
    // control buttons can still act on it.
    selectedGameObject = clone;
    buildModeSelectedObject = clone;
    ShowCtrlButtons();
}

// Lowers the object if its "TopLimit" marker is above the line half a unit below
// interactionBlocker. A marker at height 2, an object scale of 0.8 and a holder scale of 1.5 give
// a = 2.4. With the blocker at 5 the line is 4.5, so y may be at most 2.1. Without a marker or a
// blocker there is no limit.
void SceneController::ApplyTopLimit(SceneObject& object) {
    SceneObject* limit = TopLimitOf(object);
    if (!limit || !interactionBlocker) return;
    const float a = limit->transform().localPosition().y * object.transform().localScale().y *
                    object.GetChild(1)->transform().localScale().y;
    const float top = interactionBlocker->transform().position().y - 0.5f;
    glm::vec3 p = object.transform().position();
    if (p.y + a > top) object.transform().SetPosition({p.x, top - a, p.z});
}

// Follows the pointer in x and y and keeps the object's depth. The limit of ApplyTopLimit is
// applied to the pointer position before the move, so the object is never set above the line, not
// even for one frame.
void SceneController::MoveObject() {
    SceneObject* object = selectedGameObject.Get();
    if (!object) return;
    glm::vec2 p = PointerWorld();
    if (SceneObject* limit = object->childCount() > 1 ? TopLimitOf(*object) : nullptr;
        limit && interactionBlocker) {
        const float a = limit->transform().localPosition().y * object->transform().localScale().y *
                        object->GetChild(1)->transform().localScale().y;
        const float top = interactionBlocker->transform().position().y - 0.5f;
        if (p.y + a > top) p.y = top - a;
    }
    object->transform().SetPosition({p.x, p.y, object->transform().position().z});
}

void SceneController::MoveZ() {
    Physics2D::OverlapPointAll(PointerWorld(), hits_);
    // A press on an object's plus or minus part: the root lookup, nothing further.
    (void)hits_;
}

void SceneController::ProcessDeselection() {
    if (mode == SceneMode::Puzzle) {
        SceneObject* copy = selectedGameObject.Get();
        if (copy && gameEnabled) TrySnapPiece(*copy);
        if (puzzleHits >= puzzlePieces && gameEnabled) {
            Victory();
        } else if (copy && gameEnabled && !objectsPanelOpen) {
            // The row closed to let the piece through; with pieces left it opens for the next.
            ObjectsPanelToggle(nullptr);
        }
        return;
    }
    if (isSpawn) {
        SceneObject* panel = FindUi("Canvas/Menus/MainMenu/GamePlayPanelsHolder/ObjectsPanel");
        glm::vec3 corners[4] = {};
        if (UiRect* rect = UiRect::Of(panel)) rect->GetWorldCorners(corners);
        if (SceneObject* object = selectedGameObject.Get()) {
            Log::Info(object->name);
            const glm::vec3 p = object->transform().position();
            if (panel && p.x <= corners[2].x + 1.0f && p.y <= corners[2].y) {
                SceneObject::Destroy(object);
                selectedGameObject.Reset();
                buildModeSelectedObject.Reset();
            } else {
                if (auto* animator = object->GetComponentInChildren<AnimationController>(true)) {
                    animator->speed = 1.0f;
                    if (animator->HasState(0, "Idle")) animator->Play("Idle");
                }
                placed_.emplace_back(object);
                Step step;
                step.type = Step::Placement;
                step.target = object;
                if (UndoController* undo = undoController.Get()) undo->AddStep(step);
            }
        }
    }
    isSpawn = false;
    selectedGameObject.Reset();
}

// The body's scale is the reference and is copied to the front holder so both keep the same size.
// Sign makes a mirrored object grow too: (-1.0, 1.0) becomes (-1.1, 1.1). The upper bound of 2 is
// tested on the width alone.
void SceneController::ObjCtrl_ScaleUp() {
    SceneObject* object = buildModeSelectedObject.Get();
    if (!object || !HasStructure(object, "Scaling up")) return;
    glm::vec3 s = object->GetChild(0)->transform().localScale();
    if (std::fabs(s.x) < 2.0f) {
        const glm::vec3 bigger{s.x + Sign(s.x) * 0.1f, s.y + 0.1f, s.z};
        object->GetChild(0)->transform().SetLocalScale(bigger);
        object->GetChild(1)->transform().SetLocalScale(bigger);
    }
    // The marker's height depends on the front holder's scale, so growing can lift it over the
    // line without any move.
    ApplyTopLimit(*object);
}

void SceneController::ObjCtrl_ScaleDown() {
    SceneObject* object = buildModeSelectedObject.Get();
    if (!object || !HasStructure(object, "Scaling down")) return;
    glm::vec3 s = object->GetChild(0)->transform().localScale();
    // The step is taken only above half size. As in ObjCtrl_ScaleUp, the absolute value makes the
    // bound hold for mirrored objects as well.
    if (std::fabs(s.x) > 0.5f) {
        const glm::vec3 smaller{s.x - Sign(s.x) * 0.1f, s.y - 0.1f, s.z};
        object->GetChild(0)->transform().SetLocalScale(smaller);
        object->GetChild(1)->transform().SetLocalScale(smaller);
    }
    ApplyTopLimit(*object);
}

// Negating the width twice restores the original. The front holder is not touched, so the height
// of the top marker stays the same and no limit has to be applied.
void SceneController::ObjCtrl_Flip() {
    SceneObject* object = buildModeSelectedObject.Get();
    if (!object || !HasStructure(object, "Mirroring")) return;
    glm::vec3 s = object->GetChild(0)->transform().localScale();
    object->GetChild(0)->transform().SetLocalScale({-s.x, s.y, s.z});
}

void SceneController::ObjCtrl_BringToFront() {
    SceneObject* object = buildModeSelectedObject.Get();
    if (!object) return;
    glm::vec3 p = object->transform().localPosition();
    if (p.z > -4.0f) object->transform().SetLocalPosition({p.x, p.y, p.z - 1.0f});
}

void SceneController::ObjCtrl_MoveToBack() {
    SceneObject* object = buildModeSelectedObject.Get();
    if (!object) return;
    glm::vec3 p = object->transform().localPosition();
    // From the spawn depth of -6.6 the distance to -4 is 2.6, so one step back gives -5.6. There
    // the distance is 1.6 and further presses do nothing.
    if (std::fabs(-4.0f - p.z) >= 2.0f) object->transform().SetLocalPosition({p.x, p.y, p.z + 1.0f});
}

// Sets each sprite's colour to opaque white, including its alpha. In Draw mode sprites tagged
// "Sky" keep their colour, so the result depends on mode at the time of the call.
void SceneController::CleanSprites(SceneObject* target) {
    if (!target) return;
    for (SpriteRenderer* renderer : target->GetComponentsInChildren<SpriteRenderer>(true)) {
        if (mode == SceneMode::Draw && renderer->sceneObject().CompareTag("Sky")) continue;
        renderer->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void SceneController::DimmSprites(SceneObject* target) {
    if (!target) return;
    for (SpriteRenderer* renderer : target->GetComponentsInChildren<SpriteRenderer>(true)) {
        const SceneObject& o = renderer->sceneObject();
        // The plus and minus parts of an object keep their colour. For the others only the alpha
        // survives.
        if (o.CompareTag("ObjectButtonPlus") || o.CompareTag("ObjectButtonMinus")) continue;
        renderer->color = Color{0.0f, 0.0f, 0.0f, renderer->color.a};
    }
}

void SceneController::UpdateList(SceneObject*, bool) {
    Log::Info("UpdateList");
}

Sequence SceneController::WaitToCompact() {
    co_await WaitForEndOfFrame();
}

void SceneController::Clean() {
    // Only the undo steps are forgotten; the placed objects and placed_ stay.
    if (UndoController* undo = undoController.Get()) undo->ClearSteps();
}

} // namespace game
