/*
 * Checks switches between the studio's modes, by their timing as well as their result. A switch
 * closes the old tools, keeps touches off for a fixed run of frames and then holds the back key
 * for a while longer; gameEnabledNow and switchingModeNow show the two waits. The tests first
 * measure those frames, then disturb a running switch with a second one, a new episode or the back
 * key. The last ones cover which switches an open episode panel holds up and how the menu button
 * works the tools.
 */
#include "StudioTest.h"

using namespace platform;
using namespace game;
using testing_support::StudioTest;

namespace {
// Reads layer 0 of the group's animator, where the tools' Open, Close and Closed states live. The
// group must have an animator, since the pointer is used directly.
std::string StateOf(const Ref<SceneObject>& group) {
    auto* animator = group->GetComponent<AnimationController>();
    return std::string(animator->GetCurrentState(0).name);
}
} // namespace

// Frames from the start of a switch until the picture takes touches again.
TEST_F(StudioTest, AModeSwitchKeepsTouchesOffForItsFrameExactSteps) {
    StartStudio(0);
    OpenPicture();
    // Runs one switch to its very end and returns the frames until touches come back. The group
    // watched is that of the mode being left, and closeFrame keeps the first frame that shows it
    // closing, or -1 if it never does.
    auto framesUntilEnabled = [this](SceneMode from, SceneMode to, int& closeFrame) {
        studio->StartModeSwitch(from, to);
        EXPECT_FALSE(studio->gameEnabledNow());
        EXPECT_TRUE(studio->switchingModeNow());
        int frames = 0;
        closeFrame = -1;
        SceneObject* group =
            (from == SceneMode::Draw ? studio->drawButtonGroup : studio->constructButtonGroup).Get();
        auto* animator = group->GetComponent<AnimationController>();
        // At 60 frames a second the limit is ten seconds, so a stuck switch fails the counts below
        // instead of hanging.
        while (!studio->gameEnabledNow() && frames < 600) {
            Step();
            ++frames;
            if (closeFrame < 0 && animator->GetCurrentState(0).name == "Close") closeFrame = frames;
        }
        int after = 0;
        while (studio->switchingModeNow() && after < 600) {
            Step();
            ++after;
        }
        // 1.1 seconds at 60 frames a second are 66 frames, counted from the frame that gave
        // touches back.
        EXPECT_EQ(after, 66) << "the back key waits another 1.1 seconds";
        return frames;
    };
    int closeToMove = 0, closeToDraw = 0;
    const int toMove = framesUntilEnabled(SceneMode::Draw, SceneMode::Move, closeToMove);
    EXPECT_EQ(studio->mode, SceneMode::Move);
    const int toDraw = framesUntilEnabled(SceneMode::Move, SceneMode::Draw, closeToDraw);
    EXPECT_EQ(studio->mode, SceneMode::Draw);
    // Started between frames: the old tools close at the third end of frame.
    EXPECT_EQ(closeToMove, 3);
    EXPECT_EQ(closeToDraw, 3);
    // Four ends of frame, 1.1 seconds (66 frames, resuming mid-frame), that frame's end and one more;
    // two more ends of frame on the way to drawing.
    EXPECT_EQ(toMove, 4 + 66 + 1);
    // In numbers, 71 frames to Move and 73 to Draw. Together with the 66 frames for the back key a
    // switch takes at most 139, which is why waits of 2.5 seconds (150 frames) are enough
    // elsewhere.
    EXPECT_EQ(toDraw, toMove + 2);
}

TEST_F(StudioTest, TwoSwitchesInterleaveAndTheLaterOneDecides) {
    StartStudio(0);
    OpenPicture();
    studio->StartModeSwitch(SceneMode::Draw, SceneMode::Move);
    // After two frames the first switch has not yet closed its tools, which happens at the third,
    // so the two really overlap.
    Step(2);
    studio->StartModeSwitch(SceneMode::Move, SceneMode::Draw);
    EXPECT_EQ(LogCount("InterfaceModeSwitch "), 3) << "the first switch of the picture and these two";
    StepSeconds(3.0f);
    EXPECT_FALSE(studio->switchingModeNow());
    EXPECT_EQ(studio->mode, SceneMode::Draw);
    EXPECT_TRUE(studio->colorsPanel->activeSelf());
    EXPECT_FALSE(studio->objectsPanel->activeSelf());
    EXPECT_TRUE(studio->gameEnabledNow());
}

TEST_F(StudioTest, ChoosingAnEpisodeStopsARunningSwitch) {
    StartStudio(0);
    OpenPicture();
    studio->StartModeSwitch(SceneMode::Draw, SceneMode::Move);
    Step(2);
    studio->GoToEpisodes();
    studio->SelectEpisode(1);
    EXPECT_FALSE(studio->IsRunning("InterfaceModeSwitch"));
    StepSeconds(4.0f);
    EXPECT_TRUE(studio->switchingModeNow()) << "a stopped switch leaves the flags until the next one ends";
    EXPECT_FALSE(studio->gameEnabledNow());
    EXPECT_EQ(studio->mode, SceneMode::Draw) << "the stopped switch never reached Move";
    // Starts a full switch to Draw, and its end is what clears both flags left by the stopped one.
    studio->DelayChangeMode();
    StepSeconds(2.5f);
    EXPECT_FALSE(studio->switchingModeNow());
    EXPECT_TRUE(studio->gameEnabledNow());
}

TEST_F(StudioTest, TheBackKeyWaitsForASwitchAndClosesAnOpenDialog) {
    StartStudio(0);
    OpenPicture();
    studio->StartModeSwitch(SceneMode::Move, SceneMode::Draw);
    // The key is down for one frame and up for the next, which makes a single press.
    Input::SetKeyPressed(Key::Back, true);
    Step();
    Input::SetKeyPressed(Key::Back, false);
    Step();
    EXPECT_FALSE(LogContains("BACK - ")) << "nothing during a switch";
    StepSeconds(2.5f);
    SceneObject* dialog = SceneObject::FindPath("Canvas/PopUps/PopUpDialog", true);
    SceneObject::Find("Canvas")->GetComponent<MenuManager>()->ShowPopUpDialog("Watch Video", "?");
    Step();
    Input::SetKeyPressed(Key::Back, true);
    Step();
    Input::SetKeyPressed(Key::Back, false);
    Step();
    EXPECT_FALSE(LogContains("BACK - TO EPISODES")) << "the dialog closes first";
    StepSeconds(1.3f);
    EXPECT_FALSE(dialog->activeSelf());
    // The same press must not be used twice: it closed the dialog and left the picture open.
    EXPECT_FALSE(studio->episodePanelOpen);
}

TEST_F(StudioTest, DrawAndConstructSwitchesWaitForTheEpisodePanel) {
    StartStudio(0);
    studio->SelectScene(1);
    ASSERT_TRUE(studio->episodePanelOpen);
    // Both calls are dropped while the panel is open. DelayChangeMode is not held back by it and
    // logs its switch within the call, before a frame is stepped.
    studio->SwitchToDrawMode();
    studio->SwitchToConstructMode();
    EXPECT_FALSE(LogContains("InterfaceModeSwitch"));
    studio->DelayChangeMode();
    EXPECT_TRUE(LogContains("InterfaceModeSwitch Move Draw"));
}

TEST_F(StudioTest, ASwitchToConstructKeepsTheMode) {
    StartStudio(0);
    OpenPicture();
    studio->StartModeSwitch(SceneMode::Draw, SceneMode::Construct);
    StepSeconds(2.5f);
    // Only the panels change; the mode stays what it was. SwitchToConstructMode is different and
    // ends in Move.
    EXPECT_EQ(studio->mode, SceneMode::Draw);
    EXPECT_TRUE(studio->objectsPanel->activeSelf());
    EXPECT_EQ(StateOf(studio->constructButtonGroup), "Closed");
}

TEST_F(StudioTest, TheMenuButtonOpensAndClosesTheCurrentModesTools) {
    StartStudio(0);
    OpenPicture();
    SceneObject* menu =
        SceneObject::FindPath("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder/MenuButton", true);
    auto* controller = menu->GetComponent<MenuButtonController>();
    // Click flips state between 0 and 1 and acts on the draw tools because Draw is the current
    // mode. One frame after closing, the group is in Close, the movement, and not yet in Closed.
    controller->Click();
    Step();
    EXPECT_EQ(controller->state, 1);
    EXPECT_TRUE(studio->buttonGroupOpen);
    EXPECT_EQ(StateOf(studio->drawButtonGroup), "Open");
    controller->Click();
    Step();
    EXPECT_EQ(controller->state, 0);
    EXPECT_FALSE(studio->buttonGroupOpen);
    EXPECT_EQ(StateOf(studio->drawButtonGroup), "Close");
}
