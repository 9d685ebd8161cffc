#pragma once

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TextRasterizer.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace platform {

class Camera;
class Canvas;
class Component;
class RenderDevice;
class SceneObject;
class SpriteCache;
class Image;
class Text;

// Draws every visible sprite, image, text, line, particle and painter surface of the loaded
// stages in phase 8: back to front by distance from the camera and, inside a canvas, in
// hierarchy order (a later sibling over an earlier one). Canvas-group alpha multiplies down
// the tree; inactive objects and disabled components draw nothing.
class SceneRenderer : public EngineSystem {
public:
    explicit SceneRenderer(RenderDevice& device);
    ~SceneRenderer() override;

    void Render() override;
    // Rasterises the art stage `name` shows when it opens, a share of every frame from now on, so
    // that its first frames find it ready: the sizes come from its layout at the current screen
    // size, before any of its code has run. Only while spreadOpeningArt (frames a child watches);
    // a stage that cannot be built is left to its load to report.
    void PrepareStage(const std::string& name) override;
    // Art still to be rasterised ahead for a prepared stage (tests and stats).
    size_t artAhead() const { return ahead_.size(); }
    // Draws the current state of the stages now (screenshots of a headless run use it).
    void DrawNow();
    // The loaded stages' world alone (its sprites: no interface, no particles) drawn now and read back,
    // the game's area only (without the bars of an odd window); the next frame draws everything
    // again. Empty when the frame cannot be read.
    RgbaImage CaptureWorld();
    // Headless runs with nobody watching draw only when asked (DrawNow); a window draws every frame.
    bool drawEveryFrame = true;
    // Art new to a frame (a stage's opening, a pop-up that opens) is rasterised a share of each frame,
    // rather than all in the frame that first shows it (a window's play; off where a frame must show
    // everything at once, as a screenshot).
    bool spreadOpeningArt = false;
    // The share of a frame that rasterises art new to it, in seconds (art over the whole screen is
    // never held back); at least a band of one picture is drawn in every frame that wants one.
    double frameRasterSeconds = 0.004;

    Color background{0.55f, 0.78f, 0.93f, 1.0f};
    // The bars around the game when the window's shape is outside the supported range.
    Color letterbox{0.0f, 0.0f, 0.0f, 1.0f};
    RenderDevice& device() { return device_; }
    SpriteCache& sprites() { return *sprites_; }
    TextRasterizer& texts() { return *texts_; }
    // Where a text goes on the game's screen (pixels from its top-left, y down): the box of its
    // rectangle, the pixel size it is drawn at (after any best fit) and the rectangle the letters
    // and their outline cover. Nothing for an empty text or one without a rect.
    struct PlacedText {
        SDL_FRect box{};
        SDL_FRect placed{};
        int pixelSize = 0;
        const TextRasterizer::Rendered* rendered = nullptr;
    };
    std::optional<PlacedText> TextLayout(const Text& text);
    // How many items the last frame drew (tests and stats).
    size_t drawnLastFrame() const { return items_.size(); }

private:
    enum class Kind : uint8_t { Sprite, Image, Text, Line, Particles, Painter };
    struct Item {
        float depth;  // distance in front of the camera: larger is drawn first
        int order;    // sorting order, then
        uint32_t seq; // hierarchy order
        Kind kind;
        float alpha; // canvas-group alpha above it
        Component* component;
        Canvas* canvas; // the root canvas of interface items
    };

    // A sprite the next stage will draw, at the pixel size and with the tint it will be drawn.
    struct ArtAhead {
        std::string path;
        glm::ivec2 size;
        Color tint;
    };
    void CollectAhead(const SceneObject& object, bool inCanvas, float unitsPerPixel, bool shown);
    void AddAhead(const std::string& path, glm::ivec2 size, Color tint, bool shown);
    void WorkAhead();
    // Where an image's sprite is drawn: `corners` fitted to its aspect (preserveAspect) and the part
    // of it that shows (cropToFill, as uv and as a share of its size).
    struct ImagePlace {
        UvRect uv;
        glm::vec2 shown{1.0f};
    };
    ImagePlace PlaceImage(const Image& image, glm::vec2 corners[4]);
    void DrawStages();
    // The clear of a frame waits for its first drawing: art that covers the whole screen
    // opaquely (a background) makes it needless.
    void ClearUnlessCovered(SDL_Texture* texture = nullptr, const glm::vec2* corners = nullptr,
                            const UvRect* uv = nullptr, Color tint = {});
    void Collect(SceneObject& object, Canvas* canvas, float alpha, const Camera* camera, uint32_t& seq);
    void Draw(const Item& item);
    void DrawSprite(const Item& item);
    void DrawImage(const Item& item);
    void DrawText(const Item& item);
    std::optional<PlacedText> LayOutText(const Text& text, const Camera* camera);
    void DrawLine(const Item& item);
    void DrawParticles(const Item& item);
    const Camera* CameraFor(const Item& item) const;
    // The pixel size to rasterise art at for a drawn size: that size itself while it holds still
    // (drawn by an unscaled blit), steps of about 6% for a while after it changed (a pulsing or
    // growing sprite is not rasterised anew every frame; the draw scales the rest).
    glm::ivec2 RasterSize(const Component& drawn, float width, float height);
    void ForgetUndrawnSizes();
    // The texture of a sprite (a colour tint baked in); nullptr when it failed, or when its
    // rasterising waits for a later frame and no other size of it is there to scale meanwhile.
    SDL_Texture* Art(const std::string& path, int width, int height, Color tint, const glm::vec2 corners[4]);
    void TrackOpening();
    glm::vec2 ToDevice(const Camera* camera, const glm::vec3& world) const;

    RenderDevice& device_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRasterizer> texts_;
    std::vector<Item> items_;
    std::vector<glm::vec2> linePoints_; // the device points of the line being drawn
    struct DrawnSize {
        glm::ivec2 size;
        int steadyFrames; // frames the size has held, up to kSettleFrames
        uint64_t frame;   // the last frame it was drawn in
    };
    static constexpr int kSettleFrames = 30;
    // Art no frame has drawn for three seconds (a closed pop-up, the stage before) gives its
    // memory back; looked for once a second.
    static constexpr int kReleaseEveryFrames = 60;
    static constexpr int kSpriteIdleFrames = 180;
    static constexpr float kNearRasterRatio = 1.25f;
    static constexpr float kAnyRasterRatio = 1e6f;
    bool sizeMoving_ = false; // the size RasterSize saw last is changing
    const Stage* openingStage_ = nullptr;
    double rasterSeconds_ = 0.0; // spent so far this frame
    std::unordered_map<const Component*, DrawnSize> drawnSizes_;
    std::vector<ArtAhead> ahead_;                  // the largest last, done first
    std::string aheadStage_;                       // the stage it is for
    static constexpr double kAheadSeconds = 0.004; // of each frame
    uint64_t frame_ = 0;
    bool clearPending_ = false;
    bool drawInterface_ = true; // off while CaptureWorld draws (particles go with it)
    const Camera* mainCamera_ = nullptr;
};

} // namespace platform
