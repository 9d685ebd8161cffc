// Clip tracks on interface elements: image alpha and fill, canvas-group alpha.
#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace {

using namespace platform;

class AnimatedUiPropertiesTest : public testing_support::EngineTest {};

TEST_F(AnimatedUiPropertiesTest, FadesAndFillsInterfaceElements) {
    // The controller is advanced by this system, which the test has to add itself.
    Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
    auto asset = std::make_shared<AnimationControllerAsset>();
    LoadContext ctx("animations/Inline.json");
    // The third track has no path, so it acts on the controller's own object, here the panel with
    // the CanvasGroup; "Icon" is looked up below it.
    ASSERT_TRUE(asset->ReadCustom(nlohmann::json::parse(R"({
        "type": "AnimationControllerAsset",
        "clips": [{"name": "Fade", "length": 1, "tracks": [
            {"path": "Icon", "property": "imageAlpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
            {"path": "Icon", "property": "fillAmount", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
            {"property": "groupAlpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 0.5}]}]}],
        "layers": [{"name": "Base", "defaultState": "Fade", "states": [{"name": "Fade", "clip": "Fade"}]}]})"),
                                  ctx));
    SceneObject* panel = SceneObject::Create("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = SceneObject::Create("Icon", panel)->AddComponent<Image>();
    // The panel is inactive while the controller is added, so its asset is in place before the
    // component starts.
    panel->SetActive(false);
    panel->AddComponent<AnimationController>()->controller = asset;
    panel->SetActive(true);
    // Enters the state at time 0, so that the half second below is measured from the start of the
    // clip.
    Step(1);
    StepSeconds(0.5f);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.02f);
    // Halfway from 0 to 0.5 is 0.25; the other two tracks run over a full unit and stand at 0.5.
    // The tolerances allow for about a frame.
    EXPECT_NEAR(group->alpha, 0.25f, 0.01f);
    EXPECT_EQ(image->color.r, 1.0f); // only alpha is animated
}

} // namespace
