/*
 * Checks how animation controller files are read, and what is reported when they are wrong. Good
 * data is loaded by name and its parsed fields are compared. Broken data goes through two routes:
 * a direct load returns null and logs the cause, while building an object that refers to the file
 * throws a LoadError carrying both places.
 */
#include "AnimationTestTypes.h"
#include "Harness.h"

#include "platform/DataLoader.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationController.h"

#include <nlohmann/json.hpp>

namespace {

using namespace platform;

class AnimationControllerAssetTest : public testing_support::EngineTest {};

TEST_F(AnimationControllerAssetTest, ReadsTheFormat) {
    auto asset = Resources::Load<AnimationControllerAsset>("TestMover");
    ASSERT_NE(asset, nullptr);
    // Sizes are asserted before indexing, so a short list ends the test instead of being read past
    // its end.
    ASSERT_EQ(asset->parameters.size(), 3u);
    EXPECT_EQ(asset->parameters[0].type, AnimationParameterType::Trigger);
    EXPECT_EQ(asset->parameters[1].defaultInt, 3);
    ASSERT_EQ(asset->layers.size(), 2u);
    const AnimationLayer& base = asset->layers[0];
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "Idle");
    // -1 means that the layer has no default state; defaultState is otherwise an index into
    // `states`, as used above.
    EXPECT_EQ(asset->layers[1].defaultState, -1);
    const AnimationTransition& toIdle = base.transitions[2];
    EXPECT_TRUE(toIdle.hasExitTime); // implied by an exit time
    // No single source state: `from` is an index too, and -1 points at none.
    EXPECT_EQ(base.transitions[3].from, -1);
    const AnimationClip& slide = asset->clips[0];
    // The keys of this track hold two numbers each, x and y.
    EXPECT_EQ(slide.tracks[0].valueCount, 2);
    ASSERT_EQ(slide.events.size(), 3u);
    EXPECT_EQ(slide.events[0].method, "Quarter"); // sorted by time
    EXPECT_EQ(slide.events[2].arg.kind, Value::Kind::String);
    EXPECT_EQ(asset->clips[2].tracks[0].property, AnimatedProperties::Find("active"));
}

TEST_F(AnimationControllerAssetTest, BrokenFilesNameTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* error;
    };
    // Each message gives the file, the path of the bad value inside the JSON, and the reason.
    // Indices count from 0, so /parameters/1 is the second parameter.
    const Case cases[] = {
        {"BrokenParameterType",
         "animations/BrokenParameterType.json: /parameters/1/type: unknown parameter type \"vector\""},
        {"BrokenTransitionTarget", "animations/BrokenTransitionTarget.json: /layers/0/transitions/0/to: no "
                                   "state named \"Nowhere\" in layer "
                                   "\"Base\""},
        {"BrokenTrackProperty",
         "animations/BrokenTrackProperty.json: /clips/0/tracks/0/property: unknown property "
         "\"wobble\""},
        {"BrokenConditionMode",
         "animations/BrokenConditionMode.json: /layers/0/transitions/0/conditions/0/mode: "
         "unknown mode \"greater\" for a bool or trigger parameter"},
        {"BrokenKeyValue",
         "animations/BrokenKeyValue.json: /clips/0/tracks/0/keys/1/v: expected an array of 2 or 3 numbers"},
    };
    for (const Case& k : cases) {
        // Otherwise a message left from an earlier case could satisfy the check.
        Log::ClearCapture();
        EXPECT_EQ(Resources::Load<AnimationControllerAsset>(k.file), nullptr) << k.file;
        EXPECT_TRUE(LogContains(k.error))
            << k.file << "\n got: " << (LogTexts().empty() ? "" : LogTexts().back());
    }
}

TEST_F(AnimationControllerAssetTest, ComponentFieldLoadsFromTheAnimationsFolder) {
    // The context supplies the file name used in error messages; the JSON itself is given inline.
    LoadContext ok("stages/Inline.json");
    auto object = DataLoader::BuildObject(nlohmann::json::parse(R"({"name": "Door", "components": [
            {"type": "AnimationController", "controller": {"asset": "TestDoor"}, "speed": 2}]})"),
                                          ok);
    auto* c = object->GetComponent<AnimationController>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->controller, nullptr);
    EXPECT_EQ(c->controller->path(), "TestDoor");
    EXPECT_FLOAT_EQ(c->speed, 2.0f);

    LoadContext broken("stages/Inline.json");
    try {
        DataLoader::BuildObject(nlohmann::json::parse(R"({"name": "Door", "components": [
            {"type": "AnimationController", "controller": {"asset": "BrokenTransitionTarget"}}]})"),
                                broken);
        // Reached only if nothing was thrown. A controller that cannot be loaded must stop the
        // object from being built, not leave it with an empty field.
        FAIL() << "expected a LoadError";
    } catch (const LoadError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("stages/Inline.json: /components/0/controller: animation controller "
                            "\"BrokenTransitionTarget\" did not load"),
                  std::string::npos)
            << what;
        // The inner cause is kept as well, so the message leads from the stage to the faulty line
        // of the controller file.
        EXPECT_NE(what.find("/layers/0/transitions/0/to"), std::string::npos) << what;
    }
}

} // namespace
