// The studio's pictures, palettes, placeable objects and icons, checked file by file so that a
// broken picture fails here with its file and place rather than on a child's screen.

#include "Harness.h"
#include "content/StudioContentCheck.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "studio/ColorizeDefault.h"
#include "studio/ComplexDrawable.h"
#include "studio/SceneObjects.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr int kScenes = 7, kEpisodesPerScene = 6;

class StudioContentTest : public testing_support::EngineTest {};

// The game's own content, seen as the game sees it: without the test fixtures in front.
class StudioGameContentTest : public StudioContentTest {
protected:
    void SetUp() override {
        StudioContentTest::SetUp();
        platform::Assets::SetRoots({FAIRYTALE_ASSETS_DIR});
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "\n  " + l;
    return out;
}

TEST_F(StudioGameContentTest, EveryEpisodeIsAWholePictureToPuzzleAndColour) {
    for (int scene = 1; scene <= kScenes; ++scene)
        for (int episode = 1; episode <= kEpisodesPerScene; ++episode) {
            const auto problems = studio_content::CheckEpisode(scene, episode);
            EXPECT_THAT(problems, IsEmpty())
                << "scene " << scene << " episode " << episode << Joined(problems);
        }
}

TEST_F(StudioGameContentTest, EverySceneHasAPaletteOfDistinctColoursAndItsObjects) {
    for (int scene = 1; scene <= kScenes; ++scene) {
        const auto problems = studio_content::CheckSceneObjects(scene);
        EXPECT_THAT(problems, IsEmpty()) << "scene " << scene << Joined(problems);
    }
}

// Episode 5 of every scene is the locked one: its template and its button's icon are there
// like the others', so the picture opens once a video has unlocked it.
TEST_F(StudioGameContentTest, EverySceneAndEpisodeButtonHasItsIconTheLockedOneToo) {
    for (int scene = 1; scene <= kScenes; ++scene) {
        const auto problems = studio_content::CheckIcons(scene, kEpisodesPerScene);
        EXPECT_THAT(problems, IsEmpty()) << "scene " << scene << Joined(problems);
        ASSERT_TRUE(
            platform::Assets::Resolve("sprites/studio/icons/Scene" + std::to_string(scene) + "Episode5.svg"));
        ASSERT_TRUE(
            platform::Assets::Resolve("resources/episodes/Scene" + std::to_string(scene) + "Episode5.json"));
    }
}

// The same files read by the studio's own types, as the studio reads them when a child opens them:
// nothing is refused, every reference of a region that paints others finds its part, and the
// counts the file check saw are what the game sees.
TEST_F(StudioGameContentTest, EveryTemplateAndAssetLoadsAsTheStudioReadsIt) {
    using namespace platform;
    for (int scene = 1; scene <= kScenes; ++scene) {
        auto objects = Resources::Load<game::SceneObjects>(game::SceneObjects::PathOf(scene));
        ASSERT_TRUE(objects) << "scene " << scene;
        ASSERT_TRUE(objects->colorPalette) << "scene " << scene;
        std::string problem;
        EXPECT_TRUE(objects->colorPalette->IsUsable(problem)) << "scene " << scene << ": " << problem;
        EXPECT_GE(objects->objects.size(), size_t(studio_content::kMinObjects));
        for (const auto& entry : objects->objects) {
            ASSERT_TRUE(entry.obj && entry.obj->root()) << "scene " << scene;
            EXPECT_GE(entry.obj->root()->childCount(), 2) << entry.obj->root()->name;
        }
        for (int episode = 1; episode <= kEpisodesPerScene; ++episode) {
            const std::string path =
                "episodes/Scene" + std::to_string(scene) + "Episode" + std::to_string(episode);
            auto episodeTemplate = Resources::Load<Template>(path);
            ASSERT_TRUE(episodeTemplate && episodeTemplate->root()) << path;
            const SceneObject& root = *episodeTemplate->root();
            int regions = 0, complex = 0, colorize = 0;
            for (SpriteRenderer* r : root.GetComponentsInChildren<SpriteRenderer>(true)) {
                SceneObject& part = r->sceneObject();
                if (part.name == "Slot") continue;
                ++regions;
                EXPECT_TRUE(part.GetComponent<PolygonCollider>()) << path << " " << part.name;
                if (auto* c = part.GetComponent<game::ComplexDrawable>()) {
                    ++complex;
                    for (const auto& target : c->objects)
                        EXPECT_TRUE(target.Get())
                            << path << " " << part.name << " paints a part that is not there";
                }
                colorize += part.GetComponent<game::ColorizeDefault>() ? 1 : 0;
            }
            EXPECT_GE(regions, studio_content::kMinColourable + 1) << path << " (the sky and the regions)";
            EXPECT_GE(complex, 1) << path;
            EXPECT_GE(colorize, 1) << path;
        }
    }
    EXPECT_FALSE(LogContains("error")) << "a file was refused";
}

// The fixture picture breaks one rule per part; each is reported with the file and the place.
TEST_F(StudioContentTest, ABrokenPictureIsReportedWithItsFileAndPlace) {
    const auto problems = studio_content::CheckEpisode(9, 1);
    const std::string all = Joined(problems);
    const char* expected[] = {
        "resources/episodes/Scene9Episode1.json: /children/0/children/1 (Grass): tag \"Lawn\" is none of",
        "/children/0/children/2 (Hut): size does not match the sprite's box",
        "no element with id 'NoSuchDoor'",
        "(Roof): ComplexDrawable lists 'AnimationHolder/Chimney', which is no part of the picture",
        "(Roof): its collider is not the shape of its sprite",
        "/children/1/children/0 (Sun): child 2 must be an inactive \"Slot\"",
        "5 regions to colour, fewer than 8",
        "1 puzzle pieces, not 3 to 6",
        "no part with its own colour (ColorizeDefault)",
        "no part plays \"OnClick\"",
    };
    for (const char* e : expected)
        EXPECT_THAT(all, HasSubstr(e));
    // the parts that are right are not reported
    EXPECT_THAT(all, testing::Not(HasSubstr("(Sky)")));
    EXPECT_THAT(all, testing::Not(HasSubstr("(Roof): size")));
    EXPECT_THAT(all, testing::Not(HasSubstr("(Sun)/Body/Picture: its collider")));
}

TEST_F(StudioContentTest, ABrokenPaletteAndObjectListAreReported) {
    const std::string all = Joined(studio_content::CheckSceneObjects(9));
    EXPECT_THAT(all, HasSubstr("resources/SceneObjectsConfig/Palette9.json: 2 colours, fewer than 8"));
    EXPECT_THAT(all, HasSubstr("/colors/0 and /colors/1 look alike"));
    EXPECT_THAT(all, HasSubstr("/defaultColorIndex: not an index into the colours"));
    EXPECT_THAT(all, HasSubstr("SceneObjects9.json: /objects: fewer than 8 placeable objects"));
    EXPECT_THAT(
        all, HasSubstr("StudioObjects/Scene9/Lump.json: child 1 must be \"Front\" whose first child holds"));
}

TEST_F(StudioContentTest, AMissingSceneIsReportedNotCrashedOn) {
    EXPECT_THAT(Joined(studio_content::CheckEpisode(8, 1)),
                HasSubstr("resources/episodes/Scene8Episode1.json: missing"));
    EXPECT_THAT(Joined(studio_content::CheckSceneObjects(8)),
                HasSubstr("resources/SceneObjectsConfig/SceneObjects8.json: missing"));
}

TEST_F(StudioContentTest, ColoursAChildTellsApartAreFarApartAndLookAlikesAreNot) {
    using studio_content::ColourDifference;
    EXPECT_GT(ColourDifference({1, 0, 0}, {0, 0, 1}), 100);
    EXPECT_GT(ColourDifference({0.25, 0.68, 0.29}, {0.18, 0.49, 0.27}), 15); // green and dark green
    EXPECT_LT(ColourDifference({1, 0, 0}, {0.996, 0.004, 0.004}), 2);
    EXPECT_LT(ColourDifference({1, 1, 1}, {0.98, 0.98, 0.98}), 15);
}

} // namespace
