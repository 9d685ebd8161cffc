// Cost of the software render backend alone: 200 cached sprites on a 1280 x 720 headless target.
#include "SourcePaths.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteCache.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdlib>

namespace {

using namespace platform;

constexpr int spriteCount = 200;
constexpr int spriteSide = 96;
const char* const spriteFiles[] = {"red_square.svg", "green_circle.svg", "half_red_square.svg",
                                   "two_ids.svg#right"};

struct Scene {
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SpriteCache> sprites;
};

Scene MakeScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Scene scene;
    std::string error;
    scene.device = RenderDevice::CreateHeadless(1280, 720, error);
    if (!scene.device) {
        state.SkipWithError(error.c_str());
        return scene;
    }
    scene.sprites = std::make_unique<SpriteCache>(
        scene.device->Renderer(), std::vector<std::string>{FAIRYTALE_ASSETS_DIR "/../tests/fixtures/sprites"},
        [&state](const std::string& e) { state.SkipWithError(e.c_str()); });
    return scene;
}

// Tints by benchmark argument: SDL's software blitter has a fast path only for untinted opaque
// drawing, so these show what a tint and a fade cost; argument 3 bakes tint 1 into the texture.
const Color tints[] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.9f}};

// Spreads the sprites over the screen on a fixed pattern; `angle` turns each around its centre.
void DrawSprites(Scene& scene, float angle, Color tint, bool bake) {
    scene.sprites->BeginFrame();
    scene.device->Clear(Color{0.9f, 0.95f, 1.0f, 1.0f});
    for (int i = 0; i < spriteCount; ++i) {
        const glm::vec2 centre{float((i * 97) % 1280), float((i * 53) % 720)};
        const float a = angle * float(i % 7);
        const glm::vec2 x = glm::vec2{std::cos(a), std::sin(a)} * (spriteSide * 0.5f);
        const glm::vec2 y{-x.y, x.x};
        const glm::vec2 corners[4] = {centre - x + y, centre - x - y, centre + x - y, centre + x + y};
        SDL_Texture* texture = bake ? scene.sprites->Get(spriteFiles[i % 4], spriteSide, spriteSide, tint)
                                    : scene.sprites->Get(spriteFiles[i % 4], spriteSide, spriteSide);
        scene.device->DrawTexturedQuad(texture, corners, {}, bake ? Color{} : tint);
    }
    scene.device->Present(); // runs the queued draws
}

void BM_RenderBackendSprites(benchmark::State& state) {
    Scene scene = MakeScene(state);
    if (!scene.device) return;
    const bool bake = state.range(0) == 3;
    const Color tint = tints[bake ? 1 : state.range(0)];
    DrawSprites(scene, 0.0f, tint, bake); // rasterise once, outside the timing
    for (auto _ : state)
        DrawSprites(scene, 0.0f, tint, bake);
    state.SetItemsProcessed(state.iterations() * spriteCount);
}
BENCHMARK(BM_RenderBackendSprites)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The same sprites turned, which takes SDL's triangle path instead of rectangle blits.
void BM_RenderBackendSpritesRotated(benchmark::State& state) {
    Scene scene = MakeScene(state);
    if (!scene.device) return;
    const Color tint = tints[state.range(0)];
    DrawSprites(scene, 0.3f, tint, false);
    for (auto _ : state)
        DrawSprites(scene, 0.3f, tint, false);
    state.SetItemsProcessed(state.iterations() * spriteCount);
}
BENCHMARK(BM_RenderBackendSpritesRotated)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
