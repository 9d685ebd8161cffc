#include "platform/render/SpriteCache.h"
#include "SourcePaths.h"
#include "platform/render/RenderDevice.h"
#include "support/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The macro must expand to a string literal, since it is joined to the next one at compile time.
const std::string fixtureSprites = FAIRYTALE_TEST_FIXTURES "/sprites";

class SpriteCacheTest : public testing_support::HeadlessDeviceTest<64, 64> {
protected:
    // The callback holds a pointer to the fixture and the cache uses the device's renderer, so a
    // cache must not outlive either. Tests keep it in a local variable, which is destroyed first.
    std::unique_ptr<SpriteCache> MakeCache(std::vector<std::string> roots, SpriteCache::Limits limits = {}) {
        return std::make_unique<SpriteCache>(
            device->Renderer(), std::move(roots), [this](const std::string& e) { errors.push_back(e); },
            limits);
    }

    // Red channel at the centre after drawing the texture over the whole black target.
    int DrawnRed(SDL_Texture* texture) {
        device->Clear(Color{0, 0, 0, 1});
        device->DrawTexturedQuad(texture, RectCorners(0, 0, 64, 64).data());
        // At returns a pointer into the image, and the image is a temporary, so the byte has to be
        // read within this one expression.
        return device->ReadPixels().At(32, 32)[0];
    }

    // Holds reports in the order they arrive, from all caches the test has made.
    std::vector<std::string> errors;
};

TEST_F(SpriteCacheTest, MissingFileIsReportedOnceAndDrawsNothing) {
    auto cache = MakeCache({fixtureSprites});
    // Three lookups in each of four frames make twelve failures. They yield one report because it
    // is tied to the file, not to the id, size or kind of query.
    for (int frame = 0; frame < 4; ++frame) {
        cache->BeginFrame();
        SDL_Texture* texture = cache->Get("nowhere.svg", 32, 32);
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(DrawnRed(texture), 0);
        EXPECT_FALSE(cache->Get("nowhere.svg#part", 16, 16)); // same file: no new report
        EXPECT_FALSE(cache->NaturalSize("nowhere.svg"));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere.svg"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(fixtureSprites), std::string::npos) << "names where it looked: " << errors[0];
}

TEST_F(SpriteCacheTest, BadFileAndUnknownIdAreEachReportedOnce) {
    auto cache = MakeCache({fixtureSprites});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(cache->Get("broken.svg", 10, 10));
        // The width changes on each round, so a new size of a failed id must not bring a new
        // report.
        EXPECT_FALSE(cache->Get("two_ids.svg#middle", 10 + i, 10));
    }
    EXPECT_TRUE(cache->Get("two_ids.svg#left", 10, 10)) << "a good id of the same file still works";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken.svg"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'middle'"), std::string::npos) << errors[1];
}

TEST_F(SpriteCacheTest, SearchesRootsInOrder) {
    const fs::path overrideRoot = fs::temp_directory_path() / "sprite_cache_test_root";
    fs::create_directories(overrideRoot);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a cache reads it. Its blue square has no red, whereas the fixture of the same name
    // draws 255, so DrawnRed tells which folder won.
    std::ofstream(overrideRoot / "red_square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#0000ff"/></svg>)";
    auto overrideFirst = MakeCache({overrideRoot.string(), fixtureSprites});
    EXPECT_EQ(DrawnRed(overrideFirst->Get("red_square.svg", 8, 8)), 0) << "the earlier folder's blue square";
    auto fixturesFirst = MakeCache({fixtureSprites, overrideRoot.string()});
    EXPECT_EQ(DrawnRed(fixturesFirst->Get("red_square.svg", 8, 8)), 255);
    auto fallThrough = MakeCache({"/no/such/folder", fixtureSprites});
    EXPECT_EQ(DrawnRed(fallThrough->Get("red_square.svg", 8, 8)), 255);
    fs::remove_all(overrideRoot);
    EXPECT_TRUE(errors.empty());
}

// A link among the sprites that leads out of the sprite folders is refused with a line saying so,
// never opened.
TEST_F(SpriteCacheTest, ALinkOutOfTheSpriteFoldersIsRefused) {
    const fs::path root = fs::temp_directory_path() / "sprite_cache_link_root";
    fs::remove_all(root);
    fs::create_directories(root);
    fs::create_symlink("/etc/passwd", root / "evil.svg");
    fs::create_symlink(fs::path(fixtureSprites) / "red_square.svg", root / "fine.svg");
    auto cache = MakeCache({root.string(), fixtureSprites});
    EXPECT_FALSE(cache->Get("evil.svg", 8, 8));
    EXPECT_EQ(DrawnRed(cache->Get("fine.svg", 8, 8)), 255)
        << "a link into the other sprite folder is followed";
    fs::remove_all(root);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sprite file 'evil.svg': " + (root / "evil.svg").string() +
                             " leads to /etc/passwd, outside the asset folders; it is not read"),
              std::string::npos)
        << errors[0];
}

TEST_F(SpriteCacheTest, NewSizesReuseTheParsedFileAndOldSizesAreDropped) {
    // The byte cap of 1 GiB is far out of reach here, which leaves age as the reason for dropping
    // textures.
    auto cache = MakeCache({fixtureSprites}, SpriteCache::Limits{1u << 30, 2});
    SDL_Texture* first = nullptr;
    for (int size = 10; size < 15; ++size) {
        cache->BeginFrame();
        SDL_Texture* texture = cache->Get("red_square.svg", size, size);
        ASSERT_TRUE(texture);
        if (!first) first = texture;
        EXPECT_EQ(cache->Get("red_square.svg", size, size), texture) << "cached at " << size;
    }
    EXPECT_EQ(cache->FilesParsed(), 1);
    // Of the sizes 10 to 14, the last frame used 14 and the one before it 13. Size 12, last used
    // two frames back, is already gone.
    EXPECT_EQ(cache->TextureCount(), 2u);
    // Four bytes per pixel: (169 + 196) * 4 = 1460.
    EXPECT_EQ(cache->TextureBytes(), std::size_t(13 * 13 + 14 * 14) * 4);
}

TEST_F(SpriteCacheTest, MemoryCapEvictsLeastRecentlyUsedButNotThisFramesTextures) {
    const std::size_t one = 16 * 16 * 4;
    // Room for two textures of 1024 bytes each. The age limit of 3 is not reached in two frames,
    // so the cap does the evicting.
    auto cache = MakeCache({fixtureSprites}, SpriteCache::Limits{2 * one, 3});
    cache->BeginFrame();
    SDL_Texture* red = cache->Get("red_square.svg", 16, 16);
    ASSERT_TRUE(cache->Get("white_square.svg", 16, 16));
    ASSERT_TRUE(cache->Get("green_circle.svg", 16, 16));
    // That is 3072 bytes against a cap of 2048: pointers already returned this frame may still be
    // drawn, so the cap gives way.
    EXPECT_EQ(cache->TextureCount(), 3u) << "all three were handed out this frame";

    cache->BeginFrame();
    // Asking for red again makes it recent, leaving white and green as the ones to evict when the
    // next texture arrives.
    EXPECT_EQ(cache->Get("red_square.svg", 16, 16), red);
    ASSERT_TRUE(cache->Get("half_red_square.svg", 16, 16));
    EXPECT_LE(cache->TextureBytes(), 2 * one);
    EXPECT_EQ(cache->Get("red_square.svg", 16, 16), red) << "recently used: kept";
    EXPECT_EQ(DrawnRed(red), 255);
    EXPECT_EQ(cache->FilesParsed(), 4);
}

// Textures no frame has used for a while go, and with them the files nothing drew from since;
// what is still drawn, and the file it comes from, stays; a failed file is not reported again.
TEST_F(SpriteCacheTest, ReleasesWhatNoRecentFrameUsed) {
    auto cache = MakeCache({fixtureSprites});
    cache->BeginFrame();
    SDL_Texture* kept = cache->Get("two_ids.svg#left", 16, 16);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(cache->Get("red_square.svg", 16, 16));
    ASSERT_TRUE(cache->Get("white_square.svg", 16, 16));
    ASSERT_TRUE(cache->NaturalSize("green_circle.svg"));
    EXPECT_FALSE(cache->Get("broken.svg", 16, 16));
    EXPECT_EQ(cache->DocumentCount(), 4u);
    for (int frame = 0; frame < 10; ++frame) {
        cache->BeginFrame();
        ASSERT_EQ(cache->Get("two_ids.svg#left", 16, 16), kept);
        cache->ReleaseUnused(20);
    }
    EXPECT_EQ(cache->TextureCount(), 3u) << "nothing has been idle long enough yet";
    for (int frame = 0; frame < 15; ++frame) {
        cache->BeginFrame();
        ASSERT_EQ(cache->Get("two_ids.svg#left", 16, 16), kept);
        cache->ReleaseUnused(20);
    }
    EXPECT_EQ(cache->TextureCount(), 1u);
    EXPECT_EQ(cache->TextureBytes(), std::size_t(16 * 16 * 4));
    EXPECT_EQ(cache->DocumentCount(), 1u) << "only the file of the texture still drawn";
    EXPECT_EQ(DrawnRed(kept), DrawnRed(cache->Get("two_ids.svg#left", 16, 16)));
    // Asked for again, a released file is parsed again; the failed one stays failed, unreported.
    EXPECT_EQ(DrawnRed(cache->Get("red_square.svg", 16, 16)), 255);
    EXPECT_EQ(cache->FilesParsed(), 6);
    EXPECT_FALSE(cache->Get("broken.svg", 16, 16));
    EXPECT_EQ(errors.size(), 1u);
}

// A moving size borrows the nearest raster of the same sprite and tint within the ratio, and
// rasterises nothing; Find hands out only the exact size.
TEST_F(SpriteCacheTest, FindsTheNearestRasterWithinARatio) {
    auto cache = MakeCache({fixtureSprites});
    SDL_Texture* small = cache->Get("red_square.svg", 40, 40);
    SDL_Texture* large = cache->Get("red_square.svg", 60, 60);
    SDL_Texture* blue = cache->Get("red_square.svg", 50, 50, Color{0, 0, 1, 1});
    ASSERT_TRUE(small && large && blue);
    const struct {
        int width, height;
        Color tint;
        SDL_Texture* expected;
        const char* what;
    } cases[] = {
        {44, 44, Color{}, small, "nearer the smaller"},
        {56, 58, Color{}, large, "nearer the larger"},
        {50, 50, Color{0, 0, 1, 1}, blue, "the same tint only"},
        {40, 70, Color{}, nullptr, "one side beyond the ratio"},
        {30, 30, Color{}, nullptr, "smaller than any within the ratio"},
        {40, 40, Color{0, 1, 0, 1}, nullptr, "no raster of that tint"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache->FindNear("red_square.svg", c.width, c.height, c.tint, 1.25f), c.expected) << c.what;
    EXPECT_EQ(cache->Find("red_square.svg", 44, 44), nullptr);
    EXPECT_EQ(cache->Find("red_square.svg", 40, 40), small);
    EXPECT_EQ(cache->TextureCount(), 3u) << "looking rasterises nothing";
}

TEST_F(SpriteCacheTest, BakedTintMatchesADrawTimeTint) {
    auto cache = MakeCache({fixtureSprites});
    const Color tints[] = {{1, 0.5f, 0, 1}, {0.2f, 1, 1, 0.5f}, {1, 1, 1, 1}};
    for (const Color& tint : tints) {
        device->Clear(Color{0, 0, 0, 1});
        // The left half is tinted while drawing and the right half uses a texture with the tint
        // baked in. The pixels compared, (16, 16) and (48, 16), are the centres of the two.
        device->DrawTexturedQuad(cache->Get("green_circle.svg", 32, 32), RectCorners(0, 0, 32, 32).data(), {},
                                 tint);
        device->DrawTexturedQuad(cache->Get("green_circle.svg", 32, 32, tint),
                                 RectCorners(32, 0, 32, 32).data());
        const RgbaImage frame = device->ReadPixels();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(frame.At(16, 16)[c], frame.At(48, 16)[c], 1) << "channel " << c;
    }
    EXPECT_EQ(cache->Get("green_circle.svg", 32, 32, Color{}), cache->Get("green_circle.svg", 32, 32));
    // The untinted texture and two tinted ones. The white tint shares the untinted texture, as the
    // default colour does.
    EXPECT_EQ(cache->TextureCount(), 3u);
    EXPECT_EQ(cache->FilesParsed(), 1);
}

// Opaque art is copied rather than blended, which must not change what is seen: a translucent
// tint still fades it, and translucent art still lets the background through.
TEST_F(SpriteCacheTest, OpaqueAndTranslucentArtOverWhite) {
    struct Case {
        const char* sprite;
        float alpha;
        int green; // at the centre, over white
    };
    // Green is what the white ground still contributes: half-red art at half alpha covers a
    // quarter, leaving 255 * 0.75 = 191. Red stays 255 throughout, as both sprite and ground are
    // full in it.
    const Case cases[] = {
        {"red_square.svg", 1.0f, 0},        {"red_square.svg", 0.5f, 128},      {"red_square.svg", 0.0f, 255},
        {"half_red_square.svg", 1.0f, 128}, {"half_red_square.svg", 0.5f, 191},
    };
    auto cache = MakeCache({fixtureSprites});
    for (const Case& c : cases) {
        device->Clear(Color{1, 1, 1, 1});
        SDL_Texture* texture = cache->Get(c.sprite, 64, 64);
        ASSERT_TRUE(texture) << c.sprite;
        // Alpha is applied at draw time, so one cached texture has to serve both the opaque and
        // the faded case.
        device->DrawTexturedQuad(texture, RectCorners(0, 0, 64, 64).data(), {}, Color{1, 1, 1, c.alpha});
        const RgbaImage frame = device->ReadPixels();
        EXPECT_NEAR(frame.At(32, 32)[0], 255, 3) << c.sprite << " at alpha " << c.alpha;
        EXPECT_NEAR(frame.At(32, 32)[1], c.green, 2) << c.sprite << " at alpha " << c.alpha;
        EXPECT_NEAR(frame.At(32, 32)[2], c.green, 2) << c.sprite << " at alpha " << c.alpha;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteCacheTest, NaturalSizeOfFileAndElement) {
    auto cache = MakeCache({fixtureSprites});
    const auto file = cache->NaturalSize("green_circle.svg");
    ASSERT_TRUE(file);
    EXPECT_DOUBLE_EQ(file->width, 40.0);
    const auto element = cache->NaturalSize("two_ids.svg#right");
    ASSERT_TRUE(element);
    EXPECT_NEAR(element->Aspect(), 2.0, 1e-6);
    // An empty size gives no texture and no report. The file is not even parsed, as the count of
    // two below shows.
    EXPECT_FALSE(cache->Get("red_square.svg", 0, 10));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(cache->FilesParsed(), 2);
}

// A picture prepared ahead is rasterised band by band over several calls, and is not handed out
// before it is whole; a Get in the middle carries on from the bands already drawn.
TEST_F(SpriteCacheTest, PreparedArtIsRasterisedInBandsAndHandedOutWhole) {
    auto cache = MakeCache({fixtureSprites});
    // 2048 pixels wide: bands of 128 rows, three for 300 rows. No time: one band a call.
    EXPECT_FALSE(cache->Prepare("red_square.svg", 2048, 300, Color{}, 0.0));
    EXPECT_FALSE(cache->Find("red_square.svg", 2048, 300)) << "a third of it is drawn";
    EXPECT_FALSE(cache->Prepare("red_square.svg", 2048, 300, Color{}, 0.0));
    EXPECT_TRUE(cache->Prepare("red_square.svg", 2048, 300, Color{}, 0.0));
    SDL_Texture* prepared = cache->Find("red_square.svg", 2048, 300);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(DrawnRed(prepared), 255);
    EXPECT_TRUE(cache->Prepare("red_square.svg", 2048, 300, Color{}, 0.0)) << "ready: nothing more to do";
    EXPECT_EQ(cache->TextureCount(), 1u);

    const Color blue{0, 0, 1, 1};
    EXPECT_FALSE(cache->Prepare("white_square.svg", 2048, 300, blue, 0.0));
    SDL_Texture* finished = cache->Get("white_square.svg", 2048, 300, blue);
    ASSERT_TRUE(finished);
    device->Clear(Color{0, 0, 0, 1});
    device->DrawTexturedQuad(finished, RectCorners(0, 0, 64, 64).data());
    const RgbaImage frame = device->ReadPixels();
    for (int y : {2, 32, 62}) // the first band's rows and the two drawn by the Get
        EXPECT_EQ(frame.At(32, y)[2], 255) << "row " << y;
    EXPECT_EQ(cache->Find("white_square.svg", 2048, 300, blue), finished);
    EXPECT_EQ(cache->FilesParsed(), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteCacheTest, PreparingAMissingSpriteReportsItOnceAndIsDone) {
    auto cache = MakeCache({fixtureSprites});
    EXPECT_TRUE(cache->Prepare("nowhere.svg", 32, 32, Color{}, 1.0));
    EXPECT_TRUE(cache->Prepare("two_ids.svg#middle", 32, 32, Color{}, 1.0));
    EXPECT_FALSE(cache->Get("nowhere.svg", 32, 32));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(cache->TextureCount(), 0u);
}

} // namespace
} // namespace platform
