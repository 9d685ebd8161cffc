#include "platform/Input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

// One frame of a run: what the device does before the frame, and what the game and the router
// see in it, written as "D" (down), "H" (held), "U" (up) or "-".
struct Frame {
    const char* action; // "press", "release", "capture", "free", "cancel", "backdown", "backup" or ""
    const char* game;
    const char* router;
};

std::string Seen(bool down, bool held, bool up) {
    if (down) return "D";
    if (up) return "U";
    return held ? "H" : "-";
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, ACaptureOrACancelEndsTheTouchAndHidesTheRestOfIt) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"nothing taken: both views follow the device",
         {{"press", "D", "D"}, {"", "H", "H"}, {"release", "U", "U"}, {"", "-", "-"}}},
        {"a capture in the middle of a touch: the game sees its release, then nothing",
         {{"press", "D", "D"},
          {"capture", "U", "U"},
          {"", "-", "-"},
          {"release", "-", "-"},
          {"press", "-", "D"},
          {"release", "-", "U"},
          {"free", "-", "-"},
          {"press", "D", "D"}}},
        {"a finger still down when the capture ends is ignored until it is lifted",
         {{"capture", "-", "-"},
          {"press", "-", "D"},
          {"free", "-", "U"},
          {"", "-", "-"},
          {"release", "-", "-"},
          {"press", "D", "D"}}},
        {"a cancelled touch ends in both views and its finger is ignored",
         {{"press", "D", "D"},
          {"cancel", "U", "U"},
          {"", "-", "-"},
          {"release", "-", "-"},
          {"press", "D", "D"}}},
        {"a cancel without a touch reports nothing", {{"cancel", "-", "-"}, {"press", "D", "D"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        int n = 0;
        for (const Frame& f : c.frames) {
            const std::string a = f.action;
            if (a == "press") Input::SetPointerPressed(true);
            if (a == "release") Input::SetPointerPressed(false);
            if (a == "capture") Input::SetCaptured(true);
            if (a == "free") Input::SetCaptured(false);
            if (a == "cancel") Input::CancelTouch();
            Input::BeginFrame();
            const Input::PointerView& r = Input::RouterPointer();
            EXPECT_EQ(Seen(Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp()), f.game)
                << "frame " << n;
            EXPECT_EQ(Seen(r.down, r.held, r.up), f.router) << "frame " << n;
            ++n;
        }
    }
}

TEST_F(InputTest, KeysGoToTheCaptorAndNeverReachTheGameLater) {
    // The game acts on the release of the back key (the studio does): a key pressed under a capture
    // must not come out as a release after it.
    struct Case {
        const char* name;
        std::vector<const char*> actions; // per frame
        std::vector<const char*> game;    // the game's view of the back key
        std::vector<bool> captor;         // CapturedKeyDown(Back)
    };
    const std::vector<Case> cases = {
        {"pressed and released under the capture",
         {"capture", "backdown", "backup", "free", ""},
         {"-", "-", "-", "-", "-"},
         {false, true, false, false, false}},
        {"pressed under the capture, released after it",
         {"capture", "backdown", "free", "backup", "backdown"},
         {"-", "-", "-", "-", "D"},
         {false, true, false, false, false}},
        {"no capture: the game has it all",
         {"backdown", "", "backup"},
         {"D", "H", "U"},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        for (size_t i = 0; i < c.actions.size(); ++i) {
            const std::string a = c.actions[i];
            if (a == "capture") Input::SetCaptured(true);
            if (a == "free") Input::SetCaptured(false);
            if (a == "backdown") Input::SetKeyPressed(Key::Back, true);
            if (a == "backup") Input::SetKeyPressed(Key::Back, false);
            Input::BeginFrame();
            EXPECT_EQ(
                Seen(Input::GetKeyDown(Key::Back), Input::GetKey(Key::Back), Input::GetKeyUp(Key::Back)),
                c.game[i])
                << "frame " << i;
            EXPECT_EQ(Input::CapturedKeyDown(Key::Back), c.captor[i]) << "frame " << i;
        }
    }
}

TEST_F(InputTest, ATapBetweenTwoFramesUnderACaptureStillReachesTheRouter) {
    Input::SetCaptured(true);
    Input::BeginFrame();
    Input::SetPointerPressed(true);
    Input::SetPointerPressed(false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::RouterPointer().down);
    EXPECT_FALSE(Input::GetPointerDown());
    Input::BeginFrame();
    EXPECT_TRUE(Input::RouterPointer().up);
    EXPECT_FALSE(Input::GetPointerUp());
}

} // namespace
