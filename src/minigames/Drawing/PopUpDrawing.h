#pragma once

#include "gallery/PictureSaver.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/PaintSurface.h"

#include <cstdint>
#include <memory>

namespace platform {
class SceneObject;
class TexturePainter;
class Transform;
} // namespace platform

namespace game {

class GameEvent_Int;
class SaveMessage;

// Free drawing on a white sheet with the platform's texture painter: a round brush, a flood fill,
// colour buttons and a clean sheet. Each opening starts a fresh sheet half a second later, in the
// colour chosen last. Finishing raises `miniGameDone` with `miniGameIndex` and closes the pop-up.
//
// Each child of `colorButtonsHolder` is a colour button: its Image's colour is the colour it
// selects, and its child 0 is the mark of the chosen one.
class PopUpDrawing : public platform::Component {
public:
    static constexpr int kSheetWidth = 512;
    static constexpr int kSheetHeight = 380;
    static constexpr float kBrushSize = 5.0f;

    int32_t miniGameIndex = 0;
    std::shared_ptr<GameEvent_Int> miniGameDone;
    platform::Ref<platform::TexturePainter> painter;
    platform::Ref<platform::Transform> colorButtonsHolder;
    platform::Ref<SaveMessage> saveMessage; // says how a save went

    void InitializePaint();
    // A new sheet of one colour, width x height pixels.
    static platform::PaintSurface GenerateColoredTex(int width, int height, platform::Rgba8 color);
    void ChangeDrawingColor(platform::SceneObject* button);
    void SetFloodFill();
    void SetVectorBrush();
    void ClearAll();
    void FinishDrawing();
    // Saves the sheet as it is into the pictures folder; the drawing goes on either way. The file
    // is made off the frame (PictureSaver); the message shows once it is written.
    void SavePicture();
    // Waits for a save being made and shows how it went.
    void FinishSaving() { saver_.Finish(); }

    platform::Color color() const { return currentColor; }

    void OnEnable() override;
    void OnFrame() override;

private:
    void ShowSaved(bool saved);
    PictureSaver saver_;
    platform::TexturePainter* Painter(const char* operation) const;
    platform::BrushOptions Brush() const;
    void NewSheet(platform::TexturePainter& p);

    platform::Color currentColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool finishing = false; // raised and closing: a second tap on the finish button does nothing
};

} // namespace game
