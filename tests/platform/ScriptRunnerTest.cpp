#include "Harness.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/Stages.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::HasSubstr;

namespace {

class ScriptRunnerTest : public testing_support::EngineTest {
protected:
    ScriptRunner Runner() {
        ScriptRunner::Hooks hooks;
        hooks.stepFrame = [this] { Step(); };
        hooks.locate = [](SceneObject&) { return std::optional<glm::vec2>(glm::vec2(10, 20)); };
        return ScriptRunner(hooks);
    }
};

struct BadLine {
    const char* text;
    const char* error;
};

TEST_F(ScriptRunnerTest, BadLinesFailAtOnceNamingTheLine) {
    const BadLine cases[] = {
        {"wait 1\njump 3", "play.txt:2: unknown command \"jump\""},
        {"# a comment\n\nwait soon", "play.txt:3: wait expects a number of seconds, got \"soon\""},
        {"frames -2", "play.txt:1: frames expects a whole number"},
        {"key z", "play.txt:1: unknown key \"z\""},
        {"move 10", "play.txt:1: move takes 2 argument(s), got 1"},
        {"tap", "play.txt:1: tap takes 1 to 2 argument(s), got 0"},
        {"expect-text Canvas/Title", "play.txt:1: expect-text takes 2 argument(s), got 1"},
        {"drag A B soon", "play.txt:1: drag expects a number of seconds"},
        {"wait-log", "play.txt:1: wait-log takes 1 to 2 argument(s), got 0"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptRunner runner = Runner();
        std::string error;
        EXPECT_FALSE(runner.Parse(c.text, "play.txt", error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST_F(ScriptRunnerTest, TextArgumentsKeepTheRestOfTheLine) {
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Parse("expect-log Music is allready playing: GameplayMusic\n"
                             "expect-text Canvas/Title \"Exit Game\"\n"
                             "wait-log Paint initialized 2.5\n",
                             "play.txt", error))
        << error;
    const auto& c = runner.commands();
    EXPECT_EQ(c[0].args.at(0), "Music is allready playing: GameplayMusic");
    EXPECT_EQ(c[1].args.at(0), "Canvas/Title");
    EXPECT_EQ(c[1].args.at(1), "Exit Game");
    EXPECT_EQ(c[2].args.at(0), "Paint initialized");
    EXPECT_EQ(c[2].args.at(1), "2.5");
}

TEST_F(ScriptRunnerTest, ExpectationsReadTheLogInOrder) {
    ScriptRunner runner = Runner();
    std::string error;
    Log::Info("first");
    Log::Info("second");
    ASSERT_TRUE(runner.Parse("expect-log second\nexpect-no-log first\nframes 2\n", "p", error)) << error;
    EXPECT_TRUE(runner.Run(error)) << error << " (a matched line moves the mark past older lines)";
    EXPECT_EQ(Engine::Get().frameCount(), 2u);

    ScriptRunner failing = Runner();
    ASSERT_TRUE(failing.Parse("frames 1\nexpect-log never said\n", "p.txt", error));
    EXPECT_FALSE(failing.Run(error));
    EXPECT_THAT(error,
                HasSubstr("p.txt:2: expect-log failed: expected a log line containing \"never said\""));
    EXPECT_THAT(error, HasSubstr("last lines of the log:"));
    EXPECT_THAT(error, HasSubstr("I second"));
}

TEST_F(ScriptRunnerTest, WaitLogGivesUpAfterItsTime) {
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Parse("wait-log nothing 0.5\n", "p.txt", error));
    EXPECT_FALSE(runner.Run(error));
    EXPECT_THAT(error, HasSubstr("within 0.5 s"));
    EXPECT_NEAR(Engine::Get().time(), 0.5, 0.02);
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOverTwoFrames) {
    struct Watcher : Component {
        std::vector<std::string> seen;
        void OnFrame() override {
            if (Input::GetPointerDown()) seen.push_back("down");
            if (Input::GetPointerUp()) seen.push_back("up");
        }
    };
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    auto* w = SceneObject::Create("W")->AddComponent<Watcher>();
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Parse("tap A\ntap 5 6\nkey back\nexpect-active A\nexpect-inactive "
                             "B/Deep\nexpect-stage CoreRefs\nquit\nframes 100",
                             "p.txt", error))
        << error;
    EXPECT_TRUE(runner.Run(error)) << error;
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(5, 6));
    EXPECT_TRUE(runner.quitByScript());
    EXPECT_LT(Engine::Get().frameCount(), 20u) << "nothing runs after quit";

    Engine::Get().Reset(); // a new run: the game has not quit
    ScriptRunner missing = Runner();
    ASSERT_TRUE(missing.Parse("tap Nowhere/Else", "p.txt", error));
    EXPECT_FALSE(missing.Run(error));
    EXPECT_THAT(error, HasSubstr("no object at \"Nowhere/Else\""));
}

} // namespace
