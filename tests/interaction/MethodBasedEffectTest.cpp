/*
 * Checks a table that pairs the members of an enum with functions, and the item effect that picks
 * its behaviour through such a table. The first tests use the table directly, with functions of
 * their own, to pin its error messages and the difference between the selected function and the
 * mode. The later ones create the component on an inactive object, activate it, and read the log
 * or count the changes of an image's alpha per fixed step.
 */
#include "InteractionTest.h"

#include "interaction/EnumeratedDelegate.h"
#include "interaction/ItemEffect_MethodBased.h"
#include "platform/ui/Image.h"

#include <functional>

using namespace platform;
using namespace game;

namespace {

class MethodBasedEffectTest : public testing_support::InteractionTest {};

using Table = EnumeratedDelegate<BasicEffectType, std::function<void()>>;

// Turns a thrown std::runtime_error into its message and a normal return into "", so one table can
// hold failing and passing cases. Other exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(MethodBasedEffectTest, TheTableChecksItsFunctionsAndItsSelection) {
    std::vector<std::function<void()>> six(6, [] {});
    std::vector<std::function<void()>> five(5, [] {});
    struct Case {
        std::function<void()> make;
        std::string error;
    };
    // The enum has six members, so 5 is the last valid start and 9 is refused. An empty list gets
    // its own message, not the count mismatch, so emptiness is checked first. The int case
    // compiles and fails only when the table is constructed.
    const Case cases[] = {
        {[&] { Table t(five); }, "Must have same number of functions as enum values!"},
        {[&] { Table t(std::vector<std::function<void()>>{}); }, "Empty arrays not allowed!"},
        {[&] { Table t(six, 9); }, "'9' is not a valid member of the enum 'BasicEffectType'!"},
        {[&] {
             Table t(six);
             t.SetFunctionByName("Sideways");
         },
         "Couldn't find an enum state representing given name: Sideways"},
        {[&] { EnumeratedDelegate<int, std::function<void()>> t; },
         "First argument of EnumeratedDelegate must be an enum!"},
        {[&] { Table t(six, 5); }, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ErrorOf(k.make), k.error);
}

TEST_F(MethodBasedEffectTest, SelectingByNameLeavesTheModeAlone) {
    int called = -1;
    std::vector<std::function<void()>> fns;
    // Each function captures its own copy of i, so the value left in called tells which member's
    // function ran.
    for (int i = 0; i < 6; ++i)
        fns.push_back([&called, i] { called = i; });
    // Starts at member 2, FadeIn. Selecting FadeOut by name then makes the current function record
    // 3, while CurrentMode still answers FadeIn.
    Table t(fns, 2);
    EXPECT_EQ(t.CurrentMode(), BasicEffectType::FadeIn);
    EXPECT_EQ(t.Count(), 6);
    t.SetFunctionByName("FadeOut");
    t.CurrentFunction()();
    EXPECT_EQ(called, 3);
    EXPECT_EQ(t.CurrentMode(), BasicEffectType::FadeIn);
    EXPECT_TRUE(LogContains("Setting function to 'FadeOut'"));
}

TEST_F(MethodBasedEffectTest, CreationSelectsTheFirstMemberThenTheAuthoredType) {
    SceneObject* o = MakeInactive("Fader");
    o->AddComponent<Image>();
    // The type is set while the object is inactive, because creation, which reads it, runs on
    // activation.
    o->AddComponent<ItemEffect_MethodBased>()->effectType = BasicEffectType::FadeIn;
    o->SetActive(true);
    const auto lines = LogTexts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Setting function to 'ItemEffect_MethodBased.ScaleIn'");
    EXPECT_EQ(lines[1], "Setting function to 'ItemEffect_MethodBased.FadeIn'");
}

TEST_F(MethodBasedEffectTest, OnlyTheFadesChangeAnything) {
    struct Case {
        BasicEffectType type;
        float startAlpha;
        int additions; // fixed-step changes of the first image's alpha, 0.01 each
    };
    // From 0 a fade in takes 101 steps (a hundred float additions of 0.01 stay below 1); from 1 none.
    const Case cases[] = {
        {BasicEffectType::ScaleIn, 0.0f, 0},      {BasicEffectType::ScaleOut, 0.0f, 0},
        {BasicEffectType::EnableObject, 0.0f, 0}, {BasicEffectType::DisableObject, 1.0f, 0},
        {BasicEffectType::FadeIn, 0.0f, 101},     {BasicEffectType::FadeIn, 1.0f, 0},
        {BasicEffectType::FadeOut, 0.5f, 51}}; // fifty float steps of 0.01 leave a rest above 0
    for (const Case& k : cases) {
        SceneObject* o = MakeInactive("Fader");
        auto* image = o->AddComponent<Image>();
        image->color.a = k.startAlpha;
        o->AddComponent<ItemEffect_MethodBased>()->effectType = k.type;
        o->SetActive(true);
        Step();
        const glm::vec3 scale = o->transform().localScale();
        o->GetComponent<ItemEffect_MethodBased>()->ExecuteEffect();
        int changes = 0;
        float last = image->color.a;
        // 150 steps outlast the longest fade of 101, so a fade that failed to stop would show up
        // as extra changes.
        for (int i = 0; i < 150; ++i) {
            FixedSteps(1);
            // Counting step by step, and not comparing the two ends, catches a fade that jumps to
            // its target in a single step.
            changes += image->color.a != last ? 1 : 0;
            last = image->color.a;
        }
        EXPECT_EQ(changes, k.additions) << EnumName(k.type) << " from " << k.startAlpha;
        EXPECT_EQ(o->transform().localScale(), scale);
        // Holds for DisableObject as well: that type leaves the object active.
        EXPECT_TRUE(o->activeSelf());
        // Removes the object within the same pass, so no earlier effect is still running while the
        // next case steps.
        SceneObject::DestroyImmediate(o);
    }
}

} // namespace
