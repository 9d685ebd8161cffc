#include "platform/render/SceneRenderer.h"

#include "platform/Assets.h"
#include "platform/DataLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/TexturePainter.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineGraphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// The order of the roots is kept, because the cache takes a sprite from the first folder that has
// the file.
std::vector<std::string> SpriteRoots() {
    std::vector<std::string> roots;
    for (const auto& r : Assets::Roots())
        roots.push_back((r / "sprites").string());
    return roots;
}

// Rounds to the nearest pixel but never below 1: 0.3 gives 1. The sprite cache returns no texture
// for a size of zero.
int Pixels(float length) {
    return std::max(1, static_cast<int>(std::lround(length)));
}

// The size a sprite is rasterised at: drawn sizes are gathered into steps of about 6%, so a
// sprite that pulses or grows is not rasterised anew every frame; the draw scales the rest.
int RasterPixels(float length) {
    // Up to 16 pixels a 6% step would be less than one pixel, so small sizes are used as they are.
    if (length <= 16.0f) return Pixels(length);
    constexpr float kStep = 1.06f;
    // Rounds up to a power of 1.06, so art is scaled down rather than enlarged. A length of 100 is
    // 79.03 steps, goes to 80 and gives 106; the lengths from about 99.9 to 105.7 share that
    // raster. The small subtraction keeps a length already on a step from slipping to the next
    // through float error.
    float steps = std::ceil(std::log(length) / std::log(kStep) - 1e-4f);
    return Pixels(std::pow(kStep, steps));
}

// Alpha is ignored, since it is applied at draw time. The tolerance loses nothing: 0.999 * 255
// rounds to 255, the same byte as full white.
bool IsWhite(const Color& c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// The tint baked into a sprite's texture: its colour; alpha stays live.
Color BakedTint(const Color& tint) {
    return IsWhite(tint) ? Color{} : Color{tint.r, tint.g, tint.b, 1.0f};
}

// Alignments not listed as left or right are centred.
TextAlignX AlignX(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
        return TextAlignX::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return TextAlignX::Right;
    default:
        return TextAlignX::Center;
    }
}

// The vertical half of the same split; whatever is neither upper nor lower is set in the middle.
TextAlignY AlignY(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
        return TextAlignY::Upper;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight:
        return TextAlignY::Lower;
    default:
        return TextAlignY::Middle;
    }
}

} // namespace

SceneRenderer::SceneRenderer(RenderDevice& device) : device_(device) {
    auto onError = [](const std::string& message) { Log::Error(message); };
    sprites_ = std::make_unique<SpriteCache>(device.Renderer(), SpriteRoots(), onError);
    texts_ = std::make_unique<TextRasterizer>(device.Renderer(), onError);
    items_.reserve(512);
}

SceneRenderer::~SceneRenderer() = default;

// Flips y from the camera's bottom-up screen to the device's top-down one: at height 720, y 700
// becomes 20. The result is relative to the game area, and the viewport adds the offset of the
// bars. The camera must not be null.
glm::vec2 SceneRenderer::ToDevice(const Camera* camera, const glm::vec3& world) const {
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}

// Falls back to the main camera, which DrawStages sets before it draws any item.
const Camera* SceneRenderer::CameraFor(const Item& item) const {
    const Camera* c = item.canvas ? item.canvas->camera() : nullptr;
    return c ? c : mainCamera_;
}

void SceneRenderer::Collect(SceneObject& object, Canvas* canvas, float alpha, const Camera* camera,
                            uint32_t& seq) {
    if (!object.activeInHierarchy()) return;
    if (auto* c = object.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && !canvas) {
        if (!drawInterface_) return;
        canvas = c;
    }
    if (auto* g = object.GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) alpha *= g->alpha;
    if (alpha > 0.0f) {
        const glm::vec3 camPos = camera->transform().position();
        const glm::vec3 forward = camera->forward();
        for (const auto& comp : object.components()) {
            Component* c = comp.get();
            if (!c->isActiveAndEnabled()) continue;
            Kind kind;
            if (dynamic_cast<SpriteRenderer*>(c))
                kind = Kind::Sprite;
            else if (dynamic_cast<ParticleEmitter*>(c) && drawInterface_)
                kind = Kind::Particles; // a picture taken is the picture without its sparkles
            else if (dynamic_cast<Image*>(c))
                kind = object.GetComponent<TexturePainter>() ? Kind::Painter : Kind::Image;
            else if (dynamic_cast<Text*>(c))
                kind = Kind::Text;
            else if (dynamic_cast<LineGraphic*>(c))
                kind = Kind::Line;
            else
                continue;
            Item item{0.0f, 0, seq++, kind, alpha, c, nullptr};
            bool inCanvas = canvas && kind != Kind::Sprite && kind != Kind::Particles;
            if (inCanvas) {
                item.canvas = canvas;
                item.depth = canvas->planeDistance;
                item.order = canvas->sortingOrder;
            } else {
                item.depth = glm::dot(object.transform().position() - camPos, forward);
                if (kind == Kind::Sprite) item.order = static_cast<SpriteRenderer*>(c)->sortingOrder;
            }
            items_.push_back(item);
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        Collect(*object.GetChild(i), canvas, alpha, camera, seq);
}

glm::ivec2 SceneRenderer::RasterSize(const Component& drawn, float width, float height) {
    const glm::ivec2 exact{Pixels(width), Pixels(height)};
    auto [it, fresh] = drawnSizes_.try_emplace(&drawn, DrawnSize{exact, kSettleFrames, frame_});
    DrawnSize& d = it->second;
    if (!fresh) {
        d.steadyFrames = d.size == exact ? std::min(d.steadyFrames + 1, kSettleFrames) : 0;
        d.size = exact;
        d.frame = frame_;
    }
    sizeMoving_ = d.steadyFrames < kSettleFrames;
    if (!sizeMoving_) return exact;
    return {RasterPixels(width), RasterPixels(height)};
}

// Runs after the frame number has risen but before drawing, so entries from the previous frame
// must be kept: at frame 600 those drawn in 599 stay and those last drawn in 598 go.
void SceneRenderer::ForgetUndrawnSizes() {
    for (auto it = drawnSizes_.begin(); it != drawnSizes_.end();)
        it = it->second.frame + 1 < frame_ ? drawnSizes_.erase(it) : std::next(it);
}

SDL_Texture* SceneRenderer::Art(const std::string& path, int width, int height, Color tint,
                                const glm::vec2 corners[4]) {
    const Color baked = BakedTint(tint);
    // While a size moves (a pop-up growing, the curtain swelling as it fades) a raster of a near
    // size is scaled: no frame of the motion waits for a new one.
    if (sizeMoving_)
        if (SDL_Texture* near = sprites_->FindNear(path, width, height, baked, kNearRasterRatio)) return near;
    if (!spreadOpeningArt) return sprites_->Get(path, width, height, baked);
    if (SDL_Texture* ready = sprites_->Find(path, width, height, baked)) return ready;
    // Art over the whole screen (a backdrop, the curtain) is never held back.
    const glm::ivec2 screen = device_.DrawableSize();
    const auto [lowX, highX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [lowY, highY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const bool wholeScreen =
        lowX <= 0.5f && lowY <= 0.5f && highX >= float(screen.x) - 0.5f && highY >= float(screen.y) - 0.5f;
    const auto start = std::chrono::steady_clock::now();
    SDL_Texture* texture = nullptr;
    if (wholeScreen) {
        texture = sprites_->Get(path, width, height, baked);
    } else if (rasterSeconds_ < frameRasterSeconds &&
               sprites_->Prepare(path, width, height, baked, frameRasterSeconds - rasterSeconds_)) {
        texture = sprites_->Find(path, width, height, baked);
    } else {
        // Until its own is ready, another size of it is scaled, if there is one.
        texture = sprites_->FindNear(path, width, height, baked, kAnyRasterRatio);
    }
    rasterSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return texture;
}

// New art (a stage's first frames, a pop-up that opens) is rasterised a share of each frame at
// most, a band at a time: no frame waits for all of it, and what is not ready shows a frame or two
// later. Under the curtain that opens onto every stage, the backdrop (drawn first) comes first.
void SceneRenderer::TrackOpening() {
    const Stage* shown = &Engine::Get().currentStage();
    if (shown != openingStage_) {
        openingStage_ = shown;
        // What was not ready in time is rasterised as the stage draws it, in each frame's share.
        if (shown->name() == aheadStage_) ahead_.clear(), aheadStage_.clear();
    }
    rasterSeconds_ = 0.0;
}

void SceneRenderer::Render() {
    if (drawEveryFrame) DrawNow();
}

void SceneRenderer::PrepareStage(const std::string& name) {
    if (!spreadOpeningArt || Screen::width() <= 0 || Screen::height() <= 0) return;
    std::unique_ptr<Stage> stage;
    try {
        stage = Stages::Build(name);
    } catch (const LoadError&) {
        return; // its load reports it
    }
    ahead_.clear();
    aheadStage_ = name;
    // World units per pixel of the stage's own camera, the size the game's camera has else.
    float unitsPerPixel = Camera::main() ? Camera::main()->worldUnitsPerPixel() : 0.0f;
    for (const auto& root : stage->roots())
        if (const Camera* camera = root->GetComponentInChildren<Camera>(true);
            camera && camera->sceneObject().CompareTag("MainCamera"))
            unitsPerPixel = 2.0f * camera->orthographicSize / static_cast<float>(Screen::height());
    for (const auto& root : stage->roots())
        CollectAhead(*root, false, unitsPerPixel, true);
    // The largest first (a backdrop, the curtain): what no opening frame could rasterise in time.
    std::sort(ahead_.begin(), ahead_.end(),
              [](const ArtAhead& a, const ArtAhead& b) { return a.size.x * a.size.y < b.size.x * b.size.y; });
    ahead_.erase(std::unique(ahead_.begin(), ahead_.end(),
                             [](const ArtAhead& a, const ArtAhead& b) {
                                 return a.path == b.path && a.size == b.size && a.tint == b.tint;
                             }),
                 ahead_.end());
}

// Walks a stage that is not live: its objects' own active flags and the authored layout say what
// shows and how large. A root canvas is placed as its scaler would place it, one world unit a pixel.
void SceneRenderer::CollectAhead(const SceneObject& object, bool inCanvas, float unitsPerPixel, bool shown) {
    // Of what starts hidden only art over the whole screen (the curtain that opens the stage): the
    // opening never holds that back.
    shown = shown && object.activeSelf();
    auto& self = const_cast<SceneObject&>(object);
    if (const auto* group = object.GetComponent<CanvasGroup>();
        group && group->enabled() && group->alpha <= 0.0f)
        return;
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled() && !inCanvas) {
        const auto* scaler = object.GetComponent<CanvasScaler>();
        const float scale = scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
        const glm::vec2 units = glm::vec2(float(Screen::width()), float(Screen::height())) / scale;
        UiRect::Ensure(self).SetCanvasPlacement(units, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                glm::vec3(scale));
        inCanvas = true;
    }
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        glm::vec2 corners[4];
        Color tint;
        std::string path;
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get());
            sprite && !sprite->sprite.Empty() && unitsPerPixel > 0.0f) {
            const Transform& t = sprite->transform();
            const glm::vec2 h = sprite->size * 0.5f;
            const glm::vec3 world[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({-h.x, h.y, 0}),
                                        t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({h.x, -h.y, 0})};
            for (int i = 0; i < 4; ++i)
                corners[i] = glm::vec2(world[i]) / unitsPerPixel;
            AddAhead(sprite->sprite.path,
                     {Pixels(glm::distance(corners[1], corners[2])),
                      Pixels(glm::distance(corners[0], corners[1]))},
                     BakedTint(sprite->color), shown);
            continue;
        }
        const auto* image = dynamic_cast<const Image*>(component.get());
        UiRect* rect = UiRect::Of(&object);
        if (!inCanvas || !image || !rect || image->sprite.Empty() || image->drawsNothing() ||
            image->color.a <= 0.0f || image->fillAmount <= 0.0f || object.GetComponent<TexturePainter>())
            continue;
        glm::vec3 world[4];
        rect->GetWorldCorners(world);
        for (int i = 0; i < 4; ++i)
            corners[i] = glm::vec2(world[i]);
        const ImagePlace place = PlaceImage(*image, corners);
        AddAhead(image->sprite.path,
                 {Pixels(glm::distance(corners[1], corners[2]) / place.shown.x),
                  Pixels(glm::distance(corners[0], corners[1]) / place.shown.y)},
                 BakedTint(image->color), shown);
    }
    for (int i = 0; i < object.childCount(); ++i)
        CollectAhead(*object.GetChild(i), inCanvas, unitsPerPixel, shown);
}

void SceneRenderer::AddAhead(const std::string& path, glm::ivec2 size, Color tint, bool shown) {
    if (shown || (size.x >= Screen::width() && size.y >= Screen::height()))
        ahead_.push_back({path, size, tint});
}

// A share of each frame goes to the prepared stage's art, the largest first; a picture larger
// than a share carries on in the next frame.
void SceneRenderer::WorkAhead() {
    const auto start = std::chrono::steady_clock::now();
    while (!ahead_.empty()) {
        const double left =
            kAheadSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left <= 0.0) return;
        const ArtAhead& art = ahead_.back();
        if (!sprites_->Prepare(art.path, art.size.x, art.size.y, art.tint, left)) return;
        ahead_.pop_back();
    }
}

void SceneRenderer::DrawNow() {
    glm::ivec2 size = device_.DrawableSize();
    if (device_.IsHeadless() && (size.x != Screen::windowWidth() || size.y != Screen::windowHeight()))
        device_.Resize(Screen::windowWidth(), Screen::windowHeight());
    sprites_->BeginFrame();
    TrackOpening();
    if (++frame_ % 600 == 0) ForgetUndrawnSizes();
    if (frame_ % kReleaseEveryFrames == 0) sprites_->ReleaseUnused(kSpriteIdleFrames);
    items_.clear();
    if (Screen::hasBars()) {
        // The game's area of a supported shape, bars around it.
        device_.Clear(letterbox);
        device_.SetViewport(Screen::offset().x, Screen::offset().y, Screen::width(), Screen::height());
        auto area = RectCorners(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                static_cast<float>(Screen::height()));
        device_.DrawFilledQuad(area.data(), background);
    } else {
        clearPending_ = true;
    }
    DrawStages();
    ClearUnlessCovered(); // nothing was drawn
    if (Screen::hasBars()) device_.ResetViewport();
    WorkAhead();
}

RgbaImage SceneRenderer::CaptureWorld() {
    const bool spread = spreadOpeningArt;
    spreadOpeningArt = false; // every sprite now, not over the next frames
    drawInterface_ = false;
    DrawNow();
    drawInterface_ = true;
    spreadOpeningArt = spread;
    RgbaImage frame = device_.ReadPixels();
    if (frame.Empty() || !Screen::hasBars()) return frame;
    // The game's area of the target (the bars are no part of the picture).
    RgbaImage area;
    area.width = std::min(Screen::width(), frame.width - Screen::offset().x);
    area.height = std::min(Screen::height(), frame.height - Screen::offset().y);
    if (area.width <= 0 || area.height <= 0) return RgbaImage{};
    area.pixels.resize(std::size_t(area.width) * area.height * 4);
    for (int y = 0; y < area.height; ++y)
        std::copy_n(frame.At(Screen::offset().x, Screen::offset().y + y), std::size_t(area.width) * 4,
                    area.At(0, y));
    return area;
}

void SceneRenderer::DrawStages() {
    // Without a main camera the item list stays empty and the frame shows only the background.
    mainCamera_ = Camera::main();
    if (!mainCamera_) return;
    // Comes before Collect, which reads plane distances and orders from the canvases.
    Canvas::SyncAll();
    // One counter runs through both stages, so on a tie the persistent stage is drawn over the
    // current one.
    uint32_t seq = 0;
    Engine& engine = Engine::Get();
    for (Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            Collect(*root, nullptr, 1.0f, mainCamera_, seq);
    // Items with depth and order (5, 2), (10, 0) and (5, 1) are drawn as (10, 0), (5, 1), (5, 2).
    // The sequence number is unique within a frame and settles what remains.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const Item& item : items_)
        Draw(item);
}

void SceneRenderer::ClearUnlessCovered(SDL_Texture* texture, const glm::vec2* corners, const UvRect* uv,
                                       Color tint) {
    if (!clearPending_) return;
    clearPending_ = false;
    const bool covered = corners && uv &&
                         (texture ? device_.CoversTargetOpaquely(texture, corners, *uv, tint)
                                  : device_.CoversTargetWithColour(corners, tint));
    if (!covered) device_.Clear(background);
}

// An image that returns without drawing leaves the clear pending for the next item.
void SceneRenderer::Draw(const Item& item) {
    if (item.kind != Kind::Image) ClearUnlessCovered(); // an image decides when it knows its place
    switch (item.kind) {
    case Kind::Sprite:
        DrawSprite(item);
        break;
    case Kind::Image:
    case Kind::Painter:
        DrawImage(item);
        break;
    case Kind::Text:
        DrawText(item);
        break;
    case Kind::Line:
        DrawLine(item);
        break;
    case Kind::Particles:
        DrawParticles(item);
        break;
    }
}

void SceneRenderer::DrawSprite(const Item& item) {
    auto* r = static_cast<SpriteRenderer*>(item.component);
    if (r->sprite.Empty()) return;
    const Camera* camera = CameraFor(item);
    const Transform& t = r->transform();
    glm::vec2 h = r->size * 0.5f;
    glm::vec2 corners[4] = {ToDevice(camera, t.TransformPoint({-h.x, -h.y, 0})),
                            ToDevice(camera, t.TransformPoint({-h.x, h.y, 0})),
                            ToDevice(camera, t.TransformPoint({h.x, h.y, 0})),
                            ToDevice(camera, t.TransformPoint({h.x, -h.y, 0}))};
    const glm::ivec2 raster =
        RasterSize(*r, glm::distance(corners[1], corners[2]), glm::distance(corners[0], corners[1]));
    const int w = raster.x, hgt = raster.y;
    Color tint = r->color;
    tint.a *= item.alpha;
    // A colour tint is baked into the texture (the software blitter is slow at tinting); alpha stays live.
    SDL_Texture* tex = Art(r->sprite.path, w, hgt, tint, corners);
    if (!tex) return;
    device_.DrawTexturedQuad(tex, corners, {}, Color{1, 1, 1, tint.a}, r->flipX, r->flipY);
}

SceneRenderer::ImagePlace SceneRenderer::PlaceImage(const Image& image, glm::vec2 corners[4]) {
    ImagePlace place;
    if (image.sprite.Empty() || (!image.cropToFill && !image.preserveAspect)) return place;
    const auto natural = sprites_->NaturalSize(image.sprite.path);
    if (!natural || natural->height <= 0) return place;
    if (image.cropToFill) {
        const glm::vec2 box(glm::distance(corners[1], corners[2]), glm::distance(corners[0], corners[1]));
        const Image::VisiblePart part =
            Image::CropToAspect(box, static_cast<float>(natural->Aspect()), image.cropFocus);
        place.uv = UvRect{part.min.x, 1.0f - part.max.y, part.max.x, 1.0f - part.min.y};
        place.shown = part.max - part.min;
        return place;
    }
    float aspect = static_cast<float>(natural->Aspect());
    glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    glm::vec2 ax = (corners[2] - corners[1]) * 0.5f, ay = (corners[1] - corners[0]) * 0.5f;
    float w = glm::length(ax), h = glm::length(ay);
    if (w > 0 && h > 0) {
        glm::vec2 fitted = Image::FitToAspect({w, h}, aspect);
        ax *= fitted.x / w;
        ay *= fitted.y / h;
        corners[0] = centre - ax - ay;
        corners[1] = centre - ax + ay;
        corners[2] = centre + ax + ay;
        corners[3] = centre + ax - ay;
    }
    return place;
}

void SceneRenderer::DrawImage(const Item& item) {
    auto* image = static_cast<Image*>(item.component);
    UiRect* rect = UiRect::Of(&image->sceneObject());
    if (!rect || image->drawsNothing()) return;
    const Camera* camera = CameraFor(item);
    glm::vec3 world[4];
    rect->GetWorldCorners(world);
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = ToDevice(camera, world[i]);
    Color tint = image->color;
    tint.a *= item.alpha;
    if (tint.a <= 0.0f) return;
    if (item.kind == Kind::Painter) {
        auto* painter = image->sceneObject().GetComponent<TexturePainter>();
        const PaintSurface& s = painter->surface();
        if (s.Width() > 0)
            device_.DrawRgbaPixels(static_cast<int>(painter->instanceId()),
                                   reinterpret_cast<const uint8_t*>(s.Data()), s.Width(), s.Height(),
                                   painter->version(), corners, tint);
        return;
    }
    const auto [uv, shown] = PlaceImage(*image, corners);
    // A cropped sprite is rasterised whole, at the size it covers.
    const glm::ivec2 raster = RasterSize(*image, glm::distance(corners[1], corners[2]) / shown.x,
                                         glm::distance(corners[0], corners[1]) / shown.y);
    const int w = raster.x, h = raster.y;
    // A plain colour has no texture: the device paints it.
    SDL_Texture* tex = nullptr;
    Color live = tint;
    if (!image->sprite.Empty()) {
        tex = Art(image->sprite.path, w, h, tint, corners);
        live = Color{1, 1, 1, tint.a};
        if (!tex) return;
    }
    float amount = image->fillAmount;
    if (amount >= 1.0f) {
        ClearUnlessCovered(tex, corners, &uv, live);
        if (tex)
            device_.DrawTexturedQuad(tex, corners, uv, live);
        else
            device_.DrawFilledQuad(corners, live);
        return;
    }
    if (amount <= 0.0f) return;
    ClearUnlessCovered();
    ImageFill fill;
    fill.method = image->fillMethod == Image::FillMethod::Horizontal ? FillMethod::Horizontal
                  : image->fillMethod == Image::FillMethod::Vertical ? FillMethod::Vertical
                                                                     : FillMethod::Radial360;
    fill.origin = image->fillOrigin;
    fill.amount = amount;
    fill.clockwise = image->fillClockwise;
    device_.DrawTexturedQuadFilled(tex, corners, uv, live, false, false, fill);
}

// Shared by drawing and by TextLayout, so the reported place is worked out in the same way as the
// drawn one.
std::optional<SceneRenderer::PlacedText> SceneRenderer::LayOutText(const Text& text, const Camera* camera) {
    UiRect* rect = UiRect::Of(&text.sceneObject());
    if (!rect || text.text.empty() || !camera) return std::nullopt;
    glm::vec3 world[4];
    rect->GetWorldCorners(world);
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = ToDevice(camera, world[i]);
    float localHeight = rect->rect().height;
    float pixelHeight = glm::distance(c[0], c[1]);
    // Device pixels per local unit: a rectangle 50 high that covers 100 pixels gives 2, and a font
    // size of 20 becomes 40. A rectangle without height uses 1.
    float scale = localHeight > 0.0f ? pixelHeight / localHeight : 1.0f;
    PlacedText out;
    out.pixelSize = Pixels(static_cast<float>(text.fontSize) * scale);
    // Zero is kept apart because Pixels would turn it into an outline one pixel wide.
    const int outline = text.outlineWidth > 0.0f ? Pixels(text.outlineWidth * scale) : 0;
    // The upright box around the four corners; the text is laid out in it without rotation.
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    out.box = SDL_FRect{minX, minY, maxX - minX, maxY - minY};
    if (text.bestFit)
        out.pixelSize = texts_->FitPixelSize(
            text.text, TextStyle::Bold, out.pixelSize, Pixels(static_cast<float>(text.minFontSize) * scale),
            static_cast<int>(out.box.w), static_cast<int>(out.box.h), text.wrap, outline);
    out.rendered = texts_->Get(text.text, out.pixelSize, TextStyle::Bold, text.wrap ? Pixels(out.box.w) : 0,
                               AlignX(text.alignment), outline);
    if (!out.rendered) return std::nullopt;
    out.placed =
        TextRasterizer::Place(*out.rendered, out.box, AlignX(text.alignment), AlignY(text.alignment));
    return out;
}

// May be called between frames, so it syncs the canvases itself and asks for the current main
// camera instead of the one kept from the last draw.
std::optional<SceneRenderer::PlacedText> SceneRenderer::TextLayout(const Text& text) {
    Canvas::SyncAll();
    const Canvas* canvas = Canvas::RootOf(text.sceneObject());
    const Camera* camera = canvas ? canvas->camera() : nullptr;
    return LayOutText(text, camera ? camera : Camera::main());
}

void SceneRenderer::DrawText(const Item& item) {
    auto* text = static_cast<Text*>(item.component);
    const auto laid = LayOutText(*text, CameraFor(item));
    if (!laid) return;
    Color tint = text->color;
    tint.a *= item.alpha;
    auto quad = RectCorners(laid->placed.x, laid->placed.y, laid->placed.w, laid->placed.h);
    // The outline goes first, in the same quad, so the letters lie on top of it. It fades with the
    // canvas group too.
    if (laid->rendered->outline) {
        Color rim = text->outlineColor;
        rim.a *= item.alpha;
        device_.DrawTexturedQuad(laid->rendered->outline, quad.data(), {}, rim);
    }
    device_.DrawTexturedQuad(laid->rendered->texture, quad.data(), {}, tint);
}

void SceneRenderer::DrawLine(const Item& item) {
    auto* line = static_cast<LineGraphic*>(item.component);
    if (line->points.size() < 2) return;
    const Camera* camera = CameraFor(item);
    const Transform& t = line->transform();
    // Kept between frames, so a line that is drawn every frame (a finger's) allocates nothing.
    std::vector<glm::vec2>& points = linePoints_;
    points.clear();
    for (const glm::vec2& p : line->points)
        points.push_back(ToDevice(camera, t.TransformPoint({p, 0.0f})));
    if (line->closed) points.push_back(points.front());
    glm::vec2 unit =
        ToDevice(camera, t.TransformPoint({1, 0, 0})) - ToDevice(camera, t.TransformPoint({0, 0, 0}));
    Color tint = line->color;
    tint.a *= item.alpha;
    device_.DrawThickLine(points, std::max(1.0f, line->width * glm::length(unit)), tint, LineJoin::Round);
}

// An emitter is a single item, so all its particles are drawn together at the emitter's depth.
void SceneRenderer::DrawParticles(const Item& item) {
    auto* emitter = static_cast<ParticleEmitter*>(item.component);
    const Camera* camera = CameraFor(item);
    float perPixel = camera->worldUnitsPerPixel();
    for (const Particle& p : emitter->particles()) {
        Color tint = p.color;
        tint.a *= item.alpha;
        if (tint.a <= 0.0f) continue;
        glm::vec2 centre = ToDevice(camera, p.position);
        // From world units to pixels: a size of 0.5 at 0.01 units per pixel is 50.
        float size = p.size / perPixel;
        if (emitter->sprite.Empty()) {
            device_.DrawCircle(centre, size * 0.5f, tint);
            continue;
        }
        // Stepped sizes let particles of similar size share a texture. The tint is left to the
        // draw, as baking it would need a texture for each colour.
        SDL_Texture* tex = sprites_->Get(emitter->sprite.path, RasterPixels(size), RasterPixels(size));
        if (!tex) continue;
        auto quad = RectCorners(centre.x - size * 0.5f, centre.y - size * 0.5f, size, size);
        device_.DrawTexturedQuad(tex, quad.data(), {}, tint);
    }
}

} // namespace platform
