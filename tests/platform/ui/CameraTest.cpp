/*
 * Checks the conversion between screen pixels and world points at several window sizes, and which
 * camera counts as the main one as tags, activity and lifetime change.
 */
#include "UiTestSupport.h"

using namespace platform;
using testing_support::UiTest;

class CameraTest : public UiTest {};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    struct Case {
        int width, height;
        glm::vec3 screen, world;
    };
    // The view is 5 units high each way from the middle, and its width follows the aspect: 5 *
    // 1920 / 1080 is about 8.89. Screen z is the distance from the camera at z -10, so 100 becomes
    // world z 90.
    const Case cases[] = {
        {1920, 1080, {960, 540, 10}, {0, 0, 0}},
        {1920, 1080, {0, 0, 0}, {-5.0f * 1920 / 1080, -5, -10}},
        {1920, 1080, {1920, 1080, 100}, {5.0f * 1920 / 1080, 5, 90}},
        {1024, 768, {1024, 384, 10}, {5.0f * 1024 / 768, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.screen.x);
        Screen::SetSize(c.width, c.height);
        const glm::vec3 w = Camera::main()->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        const glm::vec3 back = Camera::main()->WorldToScreenPoint(w);
        // Looser than the world check: at 108 pixels a unit, an error of 0.0001 units is already
        // about 0.01 pixels.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4f);
        EXPECT_FLOAT_EQ(Camera::main()->aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
    }
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), camera);
    // The tag is changed on a living camera, so each call has to look at the present state and not
    // at a remembered answer.
    camera->sceneObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject* other = SceneObject::Create("Other Camera");
    other->tag = "MainCamera";
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), second);
    SceneObject::DestroyImmediate(other);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->sceneObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), camera);
    camera->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
