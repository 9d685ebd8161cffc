/*
 * Loads one stage written in the short forms of the data format and checks that it yields ordinary
 * objects. The stage builds on a base, fills template parameters, overrides fields and uses the
 * short form of a stretched rect. Every test loads it and then steps once, because the switch to a
 * new stage takes place during the step.
 */
#include "Harness.h"
#include "Recorder.h"

#include "platform/Assets.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/ui/UiRect.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace platform;
using testing_support::Recorder;

namespace {

class CompactFormatTest : public testing_support::EngineTest {};

// Returns null when the path finds no object or the object has too few Recorders. Passing true
// lets the search reach inactive objects, and index picks among several Recorders on one object.
Recorder* RecorderAt(const char* path, size_t index = 0) {
    SceneObject* o = SceneObject::FindPath(path, true);
    if (!o) return nullptr;
    std::vector<Recorder*> all;
    o->GetComponents(all);
    return index < all.size() ? all[index] : nullptr;
}

TEST_F(CompactFormatTest, StageBaseComesFirstAndItsReferencesFollowTheCopies) {
    ASSERT_TRUE(Stages::Load("CoreCompact"));
    Step();
    const auto& roots = Engine::Get().currentStage().roots();
    // Main and Board come from the base and keep its order; the stage's own object follows them.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->name, "Main");
    EXPECT_EQ(roots[1]->name, "Board");
    EXPECT_EQ(roots[2]->name, "Own");
    Recorder* board = RecorderAt("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->other.Get(), roots[0].get()) << "a reference between two objects of the base";
    // Loading the stage again gives fresh copies, not the base's own objects.
    ASSERT_TRUE(Stages::Load("CoreCompact"));
    Step();
    EXPECT_EQ(RecorderAt("Board")->other.Get(), Engine::Get().currentStage().roots()[0].get());
}

TEST_F(CompactFormatTest, OverridesOfTheBaseAndTemplateParameters) {
    ASSERT_TRUE(Stages::Load("CoreCompact"));
    Step();
    Recorder* first = RecorderAt("Board/Slot/First");
    // Index 1 is the second Recorder on the same object, filled from the same parameter.
    Recorder* firstSecond = RecorderAt("Board/Slot/First", 1);
    Recorder* second = RecorderAt("Board/Slot/Labelled");
    ASSERT_TRUE(first && firstSecond && second);
    EXPECT_EQ(first->label, "one");
    EXPECT_EQ(firstSecond->label, "one") << "a parameter used twice";
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->label, "two");
    EXPECT_EQ(second->number, 2);
    // The template's references are paths of the stage that uses it.
    EXPECT_EQ(first->other.Get(), SceneObject::FindPath("Main"));
    EXPECT_EQ(RecorderAt("Own")->other.Get(), &first->sceneObject());
}

TEST_F(CompactFormatTest, FillIsTheLongFormOfAFullStretchRect) {
    ASSERT_TRUE(Stages::Load("CoreCompact"));
    Step();
    // The cast gives null for an object with a plain transform, so it also proves that the short
    // form made a rect.
    auto* slot = dynamic_cast<UiRect*>(&SceneObject::FindPath("Board/Slot")->transform());
    ASSERT_NE(slot, nullptr);
    // Anchors at the parent's opposite corners with no size difference and no offset give exactly
    // the parent's rect.
    EXPECT_EQ(slot->anchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(slot->anchorMax(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(slot->sizeDelta(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(slot->anchoredPosition(), glm::vec2(0.0f, 0.0f));
}

} // namespace
