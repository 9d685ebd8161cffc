#include "minigames/Drawing/PopUpDrawing.h"

#include "gallery/SaveMessage.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TexturePainter.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "shell/Timer.h"

#include <cstring>

namespace game {

using platform::Log;
using platform::SceneObject;
using platform::TexturePainter;

REGISTER_TYPE(PopUpDrawing) {
    type.Base<platform::Component>()
        .Field("miniGameIndex", &PopUpDrawing::miniGameIndex)
        .Field("miniGameDone", &PopUpDrawing::miniGameDone)
        .Field("painter", &PopUpDrawing::painter)
        .Field("colorButtonsHolder", &PopUpDrawing::colorButtonsHolder)
        .Field("saveMessage", &PopUpDrawing::saveMessage)
        .Method("InitializePaint", &PopUpDrawing::InitializePaint)
        .Method("ChangeDrawingColor", &PopUpDrawing::ChangeDrawingColor)
        .Method("SetFloodFill", &PopUpDrawing::SetFloodFill)
        .Method("SetVectorBrush", &PopUpDrawing::SetVectorBrush)
        .Method("ClearAll", &PopUpDrawing::ClearAll)
        .Method("FinishDrawing", &PopUpDrawing::FinishDrawing)
        .Method("SavePicture", &PopUpDrawing::SavePicture);
}

void PopUpDrawing::OnEnable() {
    finishing = false;
    platform::Ref<PopUpDrawing> self(this);
    Timer::Schedule(this, 0.5f, [self] {
        if (self) self->InitializePaint();
    });
}

TexturePainter* PopUpDrawing::Painter(const char* operation) const {
    if (!painter)
        Log::Error("PopUpDrawing on " + sceneObject().Path() + ": " + operation + " needs a painter");
    return painter.Get();
}

platform::BrushOptions PopUpDrawing::Brush() const {
    platform::BrushOptions brush;
    brush.color = TexturePainter::ToRgba8(currentColor);
    brush.width = brush.height = kBrushSize;
    brush.pattern = nullptr;
    brush.additive = false;
    brush.paintOverBlack = false;
    brush.useLockMask = false;
    brush.useBrushAlpha = false;
    return brush;
}

platform::PaintSurface PopUpDrawing::GenerateColoredTex(int width, int height, platform::Rgba8 color) {
    return TexturePainter::GenerateColoredTex(width, height, color);
}

void PopUpDrawing::NewSheet(TexturePainter& p) {
    p.ReplaceSurface(GenerateColoredTex(kSheetWidth, kSheetHeight, {255, 255, 255, 255}),
                     TexturePainter::FilterMode::Bilinear);
}

void PopUpDrawing::InitializePaint() {
    TexturePainter* p = Painter("InitializePaint");
    if (!p) return;
    p->SetPaintColor(TexturePainter::ToRgba8(currentColor));
    p->SelectVectorBrush(Brush());
    NewSheet(*p);
    p->drawingEnabled = true;
    p->pointerDrawingEnabled = true;
    Log::Info("Paint initialized");
}

void PopUpDrawing::ChangeDrawingColor(SceneObject* button) {
    if (!button) {
        Log::Error("PopUpDrawing on " + sceneObject().Path() + ": ChangeDrawingColor without a button");
        return;
    }
    if (platform::Transform* holder = colorButtonsHolder.Get()) {
        for (int i = 0; i < holder->sceneObject()->childCount(); ++i) {
            SceneObject* entry = holder->sceneObject()->GetChild(i);
            if (entry->childCount() > 0) entry->GetChild(0)->SetActive(false);
        }
    } else {
        Log::Error("PopUpDrawing on " + sceneObject().Path() + ": colorButtonsHolder is not set");
    }
    auto* image = button->GetComponent<platform::Image>();
    if (!image) {
        Log::Error("PopUpDrawing on " + sceneObject().Path() + ": the colour button " + button->Path() +
                   " has no Image to take its colour from");
        return;
    }
    currentColor = image->color;
    if (TexturePainter* p = Painter("ChangeDrawingColor"))
        p->SetPaintColor(TexturePainter::ToRgba8(currentColor));
}

void PopUpDrawing::SetFloodFill() {
    TexturePainter* p = Painter("SetFloodFill");
    if (!p) return;
    p->SelectFloodFill(TexturePainter::ToRgba8(currentColor), false);
    p->SetPaintOverBlack(false);
}

void PopUpDrawing::SetVectorBrush() {
    TexturePainter* p = Painter("SetVectorBrush");
    if (!p) return;
    p->RecomputePixelMapping();
    p->SelectVectorBrush(Brush());
}

void PopUpDrawing::ClearAll() {
    if (TexturePainter* p = Painter("ClearAll")) NewSheet(*p);
}

void PopUpDrawing::FinishDrawing() {
    if (finishing) return;
    finishing = true;
    if (miniGameDone)
        miniGameDone->Rise(miniGameIndex);
    else
        Log::Error("PopUpDrawing on " + sceneObject().Path() +
                   ": miniGameDone is not set; nobody hears the end");
    ClosePopUp(*this, &sceneObject());
}

} // namespace game

namespace game {

void PopUpDrawing::OnFrame() {
    saver_.Poll();
}

void PopUpDrawing::SavePicture() {
    if (!saver_.ReadyForAnother()) return;
    TexturePainter* p = Painter("SavePicture");
    if (!p || p->surface().Width() <= 0 || p->surface().Height() <= 0) return ShowSaved(false);
    const platform::PaintSurface& sheet = p->surface();
    platform::RgbaImage picture;
    picture.width = sheet.Width();
    picture.height = sheet.Height();
    picture.pixels.resize(std::size_t(picture.width) * picture.height * 4);
    std::memcpy(picture.pixels.data(), sheet.Data(), picture.pixels.size());
    // A drawing has nothing for the studio to reopen: the picture only.
    saver_.Start(std::move(picture), std::nullopt, [this](bool saved) { ShowSaved(saved); });
}

void PopUpDrawing::ShowSaved(bool saved) {
    if (SaveMessage* message = saveMessage.Get())
        message->Show(saved);
    else
        Log::Warning("PopUpDrawing on " + sceneObject().Path() +
                     ": no saveMessage to show how the save went");
}

} // namespace game
