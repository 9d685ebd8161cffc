// The palette, the colours panel and the tap that fills a region.
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "studio/ColorizeDefault.h"
#include "studio/DynamicContentSize.h"
#include "studio/RegionPaint.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"

#include <cmath>

namespace game {

using namespace platform;

namespace {
// Renaming any object along this path makes the panel refresh log an error and stop, and makes
// SelectFirstColor do nothing.
constexpr const char* kColorsContent =
    "Canvas/Menus/MainMenu/GamePlayPanelsHolder/ColorsPanel/MaskHolder/ScrollHolder";

// The image that shows an entry's colour: its child "Color", or else its own.
Image* SwatchOf(SceneObject& entry) {
    if (SceneObject* swatch = entry.FindChild("Color"))
        if (auto* image = swatch->GetComponent<Image>()) return image;
    return entry.GetComponent<Image>();
}

// Whether the entries stand in a column (the chosen one moves out to the side) or in a row (it
// moves up out of the row).
bool InColumn(SceneObject* entry) {
    // An entry whose parent has no layout component counts as standing in a column.
    SceneObject* content = entry ? entry->parent() : nullptr;
    auto* layout = content ? content->GetComponent<DynamicContentSize>() : nullptr;
    return !layout || layout->isVertical;
}

// Sets the entry's offset across the list: 20 stands out, 0 is in line.
void SetAcross(SceneObject* entry, float offset) {
    UiRect* rect = UiRect::Of(entry);
    if (!rect) return;
    // The coordinate along the list is kept, so the entry does not leave its slot. With an offset
    // of 20, an entry at (0, -60) in a column goes to (20, -60), and one at (60, 0) in a row goes
    // to (60, 20).
    const glm::vec2 p = rect->anchoredPosition();
    rect->SetAnchoredPosition(InColumn(entry) ? glm::vec2(offset, p.y) : glm::vec2(p.x, offset));
}

void PushOut(SceneObject* entry) {
    SetAcross(entry, 20.0f);
}

bool PaletteUsable(const ColorPalette* config, const char* operation) {
    // This text serves the case of a null config, where IsUsable is not called.
    std::string problem = "there is none";
    if (config && config->IsUsable(problem)) return true;
    Log::Error(std::string("Studio: ") + operation + " stopped: the palette \"" +
               (config ? config->path() : "") + "\" cannot be used, " + problem);
    return false;
}
} // namespace

void SceneController::LoadPalette() {
    if (!colorPaletteConfig) {
        Log::Error("Studio: LoadPalette stopped: no palette is set");
        return;
    }
    // `palette` is the controller's own copy, so later changes to the config show only after
    // another load.
    palette = colorPaletteConfig->colors;
    Log::Info("PALETTE LOADED ( " + std::to_string(palette.size()) + " colors)");
    if (palette.empty()) {
        // Called for its log message alone. An empty palette leaves currentColor as it was.
        PaletteUsable(colorPaletteConfig.get(), "LoadPalette");
        return;
    }
    currentColor = palette[0];
}

void SceneController::SetColor(int index) {
    if (mode != SceneMode::Draw) return;
    if (index < 0 || index >= static_cast<int>(palette.size())) {
        Log::Error("Studio: SetColor(" + std::to_string(index) + ") is outside the palette of " +
                   std::to_string(palette.size()) + " colours");
        return;
    }
    currentColor = palette[static_cast<size_t>(index)];
}

void SceneController::RefreshDrawingColors() {
    // Stops a refresh that is still waiting, so that two of them cannot both fill the same list.
    StopSequence("RefreshColorsCoroutine");
    StartSequence("RefreshColorsCoroutine", RefreshColorsCoroutine());
}

// Rebuilds the colours panel over several frames: clear, fill, lay out, then mark the default
// colour. The content is held through a Ref and tested again after each wait, because it may be
// destroyed in between.
Sequence SceneController::RefreshColorsCoroutine() {
    SceneObject* content = SceneObject::FindPath(kColorsContent, true);
    if (!content) {
        Log::Error(std::string("Studio: the colours panel has no \"") + kColorsContent + "\"");
        co_return;
    }
    Ref<SceneObject> contentRef = content;
    content->SetActive(true);
    co_await WaitForNextFrame();
    if (!contentRef) co_return;
    // Destruction takes effect at the end of the frame, so childCount and the indices hold still
    // during this loop. The wait after it lets the old entries go before new ones are added.
    for (int i = 0; i < contentRef->childCount(); ++i)
        SceneObject::Destroy(contentRef->GetChild(i));
    co_await WaitForNextFrame();
    if (!contentRef) co_return;
    if (!iconPrefab || !iconPrefab->root()) {
        Log::Error("Studio: the colours panel has no entry template (iconPrefab)");
        co_return;
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        SceneObject* entry = SceneObject::Instantiate(*iconPrefab->root(), contentRef.Get());
        entry->name = "ColorEntry" + std::to_string(i);
        const Color c = palette[i];
        // Each channel is cut down to a whole step of 255: 0.5 becomes 127 / 255, about 0.498, and
        // alpha is always 1. Only the swatch is affected; SetColor takes the unrounded colour from
        // `palette`.
        if (Image* swatch = SwatchOf(*entry))
            swatch->color = Color{static_cast<float>(static_cast<int>(c.r * 255.0f)) / 255.0f,
                                  static_cast<float>(static_cast<int>(c.g * 255.0f)) / 255.0f,
                                  static_cast<float>(static_cast<int>(c.b * 255.0f)) / 255.0f, 1.0f};
        if (auto* button = entry->GetComponent<Button>()) {
            const int index = static_cast<int>(i);
            // The listener keeps a Ref, not a bare pointer, so it can tell when the entry no
            // longer exists.
            Ref<SceneObject> entryRef = entry;
            button->onClick.AddListener(this, "SetColor", [this, index, entryRef] {
                SetColor(index);
                // The chosen entry stands out; the others go back in line.
                if (SceneObject* parent = entryRef ? entryRef->parent() : nullptr)
                    for (int k = 0; k < parent->childCount(); ++k)
                        SetAcross(parent->GetChild(k), 0.0f);
                PushOut(entryRef.Get());
            });
        }
    }
    co_await WaitForNextFrame();
    if (!contentRef) co_return;
    // A live panel is laid out at the end of this frame. The waits that follow put the position
    // reads below after that point.
    if (auto* layout = contentRef->GetComponent<DynamicContentSize>()) layout->SetSizeAndChildern();
    co_await WaitForNextFrame();
    co_await WaitForNextFrame();
    if (!contentRef || !PaletteUsable(colorPaletteConfig.get(), "The colours panel refresh")) co_return;
    defaultColorIndex = colorPaletteConfig->defaultColorIndex;
    // The index comes from the config while `palette` is a copy taken earlier, so the two can
    // disagree; the copy is what gets indexed.
    if (defaultColorIndex >= static_cast<int32_t>(palette.size())) {
        Log::Error(
            "Studio: the colours panel refresh stopped: defaultColorIndex is outside the palette in use");
        co_return;
    }
    currentColor = palette[static_cast<size_t>(defaultColorIndex)];
    SceneObject* panelContent = PanelContent(colorsPanel.Get());
    if (!panelContent) panelContent = contentRef.Get();
    if (defaultColorIndex < panelContent->childCount()) {
        SceneObject* chosen = panelContent->GetChild(defaultColorIndex);
        PushOut(chosen);
        UiRect* contentRect = UiRect::Of(panelContent);
        SceneObject* scroll = panelContent->parent();
        // Scrolls a column so that the chosen entry comes into reach. `c` is how far the entry
        // lies below the content's origin, in the scroll holder's space: an entry 180 below gives
        // c = 180. Content standing at 100 moves to 180, while content already at 200 stays, so
        // the list is never moved back.
        if (contentRect && scroll && InColumn(chosen)) {
            const glm::vec3 a =
                scroll->transform().InverseTransformPoint(panelContent->transform().position());
            const glm::vec3 b = scroll->transform().InverseTransformPoint(chosen->transform().position());
            const float c = a.y - b.y;
            if (c > contentRect->anchoredPosition().y) contentRect->SetAnchoredPosition({-60.0f, c});
        }
    }
    Log::Info("Osvezene boje");
}

// Only moves the first entry out; currentColor is not touched.
void SceneController::SelectFirstColor() {
    SceneObject* content = SceneObject::FindPath(kColorsContent, true);
    if (content && content->childCount() > 0) PushOut(content->GetChild(0));
}

void SceneController::PlayOnClick(SceneObject& part) {
    // Starts at the part itself and climbs. A controller without the state on layer 1 is passed
    // over, and the nearest one that has it ends the search.
    for (SceneObject* o = &part; o; o = o->parent()) {
        auto* animator = o->GetComponent<AnimationController>();
        if (animator && animator->HasState(1, "OnClick")) {
            animator->Play("OnClick", 1);
            return;
        }
    }
}

bool SceneController::TargetDraw() {
    Log::Info("TargetDraw!");
    const glm::vec2 world = PointerWorld();
    Physics2D::OverlapPointAll(world, hits_);
    Collider* hit = hits_.empty() ? nullptr : hits_.front();
    if (!hit) {
        Log::Info("Hit collider was null!");
        return false;
    }
    const bool drawable = hit->CompareTag("Drawable");
    const bool background = hit->CompareTag("Background");
    const bool sky = hit->CompareTag("Sky");
    if (!drawable && !background && !sky) return false;
    Log::Info("Jel prvi klik? " + FormatBool(firstClick));
    if (firstClick) {
        const bool defaultKnown =
            defaultColorIndex >= 0 && defaultColorIndex < static_cast<int32_t>(palette.size());
        const Color defaultColor = defaultKnown ? palette[static_cast<size_t>(defaultColorIndex)] : Color{};
        Log::Info("A koje su boje? " + FormatColor(currentColor) + " " + FormatColor(defaultColor));
        if (defaultKnown && currentColor == defaultColor) {
            colorsPanelOpen = true;
            PlayState(colorsPanel.Get(), "ColorsPanelOpen");
            if (panelsButton && panelsButton->childCount() > 0)
                panelsButton->GetChild(0)->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        }
        firstClick = false;
    }
    SceneObject& part = hit->sceneObject();
    if (mode == SceneMode::Draw) {
        SpriteRenderer* renderer = part.GetComponent<SpriteRenderer>();
        if (renderer && renderer->color != currentColor && !sky) {
            // A part with its own colour fills itself, by its own tap rule.
            if (!part.GetComponent<ColorizeDefault>()) PaintRegion(part, currentColor, undoController.Get());
            PlayOnClick(part);
            if (SceneObject* sparkles = drawSparkles.Get()) {
                sparkles->transform().SetPosition({world.x, world.y, -7.0f});
                for (ParticleEmitter* emitter : sparkles->GetComponentsInChildren<ParticleEmitter>(true))
                    emitter->startColor = currentColor;
                if (auto* emitter = sparkles->GetComponent<ParticleEmitter>()) emitter->Play(true);
            }
        }
    }
    const bool moving = mode == SceneMode::Move || mode == SceneMode::Construct;
    if (drawable || (moving && selectedGameObject)) return true; // the root lookup: nothing further
    if (moving) HideCtrlButtons();
    return false;
}

} // namespace game
