#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Collider;
class HitTester;
class SceneObject;
class Template;
class Transform;
} // namespace platform

namespace game {

class ColorPalette;
class GameEvent_Int;
class UndoController;

// The colouring book: a line picture, chosen at random from `episodes` at every opening, and a
// column of colour buttons. A press on a region of the picture fills it with the chosen colour
// (the studio's regions: "Drawable" and "Background" fill, "Sky" never), recorded in the book's
// own undo history. The done button raises `miniGameDone` with `miniGameIndex` and closes the
// pop-up; the picture is destroyed once the pop-up has closed.
//
// The picture is cloned as the only child of the book's first child, a holder that maps the
// picture's world units onto the pop-up. The colour buttons are built once, before the book's
// first frame, and the first is chosen one frame later. While the book is open the stage's
// `graphicRaycaster` is off, so only the book's own interface (`coloringBookUI`, with a hit
// tester of its own) takes touches.
//
// Steps of a picture that is gone (the book opened again shows a new clone) are passed over by
// undo and redo, as steps of hidden regions are: they paint nothing and the next step is undone.
class MiniGameColoringBook : public platform::Component {
public:
    static constexpr float kColorPitch = 100.0f; // height of each colour button's place in the column
    static constexpr float kColumnWidth = 232.0f;

    int32_t miniGameIndex = 0;
    std::shared_ptr<GameEvent_Int> miniGameDone;
    std::shared_ptr<ColorPalette> colorPalette;
    platform::Ref<platform::Transform> colorsContentHolder;
    std::shared_ptr<platform::Template> colorPrefab;
    std::vector<std::shared_ptr<platform::Template>> episodes;
    platform::Ref<UndoController> undoController;
    platform::Color currentColor{1.0f, 0.0f, 0.0f, 1.0f};
    platform::Ref<platform::SceneObject> coloringBookUI;
    platform::Ref<platform::HitTester> graphicRaycaster;

    void SetColor(platform::Color c) { currentColor = c; }
    void ToggleColors();
    void ColoringDone();
    void TargetDraw();
    platform::Sequence InitializeColors();

    // The picture on show (null when closed or when there is none).
    platform::SceneObject* picture() const;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void SetRaycaster(bool on);

    std::vector<platform::Collider*> hits_; // reused by every press
    platform::Ref<platform::HitTester> switchedOff_;
};

} // namespace game
