// Every studio picture and scene asset as the studio itself loads them: through the engine's
// types, cloned into a stage, with the structure the studio's code relies on.
#include "Harness.h"

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/physics/Collider.h"
#include "studio/ColorizeDefault.h"
#include "studio/ComplexDrawable.h"
#include "studio/SceneController.h"
#include "studio/SceneObjects.h"

using namespace platform;
using namespace game;

// Works on the bare engine without starting the studio, so a failure here points to an asset and
// not to the studio's flow.
class StudioContentLoadTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp, so this list is the one in force when the tests load.
        Assets::SetRoots({FAIRYTALE_ASSETS_DIR}); // the game's own content only
    }
};

TEST_F(StudioContentLoadTest, EveryPictureLoadsWithItsRegionsAndPieces) {
    // Seven scenes of six episodes make 42 pictures. The bounds are fixed here, so a further scene
    // or episode is only covered once they are raised.
    for (int scene = 1; scene <= 7; ++scene) {
        for (int episode = 1; episode <= 6; ++episode) {
            const std::string path =
                "episodes/Scene" + std::to_string(scene) + "Episode" + std::to_string(episode);
            SCOPED_TRACE(path);
            auto picture = Resources::Load<Template>(path);
            // ASSERT leaves the whole test, so a missing picture also ends the check of those
            // after it; the EXPECT lines let the loop go on.
            ASSERT_TRUE(picture && picture->root());
            SceneObject* clone = SceneObject::Instantiate(*picture->root());
            ASSERT_TRUE(clone->FindChild("AnimationHolder"));
            int regions = 0;
            // Each collider adds one if it has either tag and nothing otherwise, so untagged
            // colliders don't help to reach the minimum of eight.
            for (Collider* c : clone->GetComponentsInChildren<Collider>(true))
                regions += c->CompareTag("Drawable") || c->CompareTag("Background") ? 1 : 0;
            EXPECT_GE(regions, 8);
            EXPECT_FALSE(clone->GetComponentsInChildren<ComplexDrawable>(true).empty());
            EXPECT_FALSE(clone->GetComponentsInChildren<ColorizeDefault>(true).empty());
            // The lists hold references that can be empty after cloning, so they are checked on
            // the clone, as the studio uses them.
            for (ComplexDrawable* complex : clone->GetComponentsInChildren<ComplexDrawable>(true))
                for (const auto& part : complex->objects)
                    EXPECT_TRUE(part) << complex->sceneObject().name << " lists a part that is not there";
            SceneObject* pieces = clone->FindChild("PuzzlePieces");
            ASSERT_TRUE(pieces);
            EXPECT_GE(pieces->childCount(), 3);
            EXPECT_LE(pieces->childCount(), 6);
            for (int i = 0; i < pieces->childCount(); ++i) {
                SceneObject* piece = pieces->GetChild(i);
                SCOPED_TRACE(piece->name);
                // Asserted before GetChild(0): the body is found by its position as first child,
                // the slot by its name.
                ASSERT_GE(piece->childCount(), 3) << "body, front holder, slot";
                EXPECT_TRUE(piece->GetChild(0)->GetComponentInChildren<Collider>(true))
                    << "the body is tapped";
                ASSERT_TRUE(piece->FindChild("Slot"));
                // The slot has to be stored switched off, since it is the outline shown while a
                // puzzle waits for the piece.
                EXPECT_FALSE(piece->FindChild("Slot")->activeSelf());
            }
            // Removed at once because no frame is stepped in this loop; an ordinary Destroy would
            // let the clones pile up.
            SceneObject::DestroyImmediate(clone);
        }
    }
}

TEST_F(StudioContentLoadTest, EverySceneHasAUsablePaletteAndItsObjects) {
    for (int scene = 1; scene <= 7; ++scene) {
        SCOPED_TRACE(scene);
        auto objects = Resources::Load<SceneObjects>(SceneObjects::PathOf(scene));
        ASSERT_TRUE(objects);
        ASSERT_TRUE(objects->colorPalette);
        // IsUsable fills in the reason, which is printed only if the check fails.
        std::string problem;
        EXPECT_TRUE(objects->colorPalette->IsUsable(problem)) << problem;
        EXPECT_GE(objects->colorPalette->colors.size(), 8u);
        EXPECT_LE(objects->colorPalette->colors.size(), 12u) << "one row of colours";
        EXPECT_GE(objects->objects.size(), 8u);
        for (const ObjectWithScale& entry : objects->objects) {
            ASSERT_TRUE(entry.obj && entry.obj->root());
            // The order matters as well as the count: mirroring an object turns child 0, the body,
            // and leaves child 1, the front holder, as it is.
            EXPECT_GE(entry.obj->root()->childCount(), 2) << entry.obj->path() << ": body and front holder";
        }
    }
}
