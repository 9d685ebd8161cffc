#include "Harness.h"

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/Stages.h"
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <map>
#include <unistd.h>

using namespace platform;
using testing::HasSubstr;

namespace {

class ScriptRunnerTest : public testing_support::EngineTest {
protected:
    // The locate hook answers (10, 20) for any object, so a tap by name needs no camera or layout.
    // The hooks capture the fixture, so the runner must not outlive the test.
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
        {"rub A", "play.txt:1: rub takes 2 to 3 argument(s), got 1"},
        {"rub A soon", "play.txt:1: rub expects a number of seconds, got \"soon\""},
        {"rub 1 2 3 4", "play.txt:1: rub takes 2 to 3 argument(s), got 4"},
        {"wait 1\ntap ${where}", "play.txt:2: the variable ${where} has no value"},
        {"# vars: baby\nwait 1", "play.txt:1: \"# vars:\" expects name=value, got \"baby\""},
        {"# vars: =x\nwait 1", "play.txt:1: \"# vars:\" expects name=value, got \"=x\""},
        {"# vars: t=soon\nwait ${t}", "play.txt:2: wait expects a number of seconds, got \"soon\""},
        {"screenshots maybe", "play.txt:1: screenshots expects on or off, got \"maybe\""},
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
    // Unquoted text keeps its spaces and colon, and quotes around text are dropped. For wait-log a
    // number at the end is split off as the time limit, so "Paint initialized 2.5" gives the text
    // "Paint initialized" and the argument "2.5", still a string.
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

TEST_F(ScriptRunnerTest, VariablesComeFromTheRunElseFromTheFirstVarsLine) {
    const char* script = "# vars: baby=BabyGirl wait=0.5\n"
                         "# vars: baby=BabyBoy wait=0.25\n"
                         "tap Canvas/Content/${baby} # a comment with ${nothing}\n"
                         "wait ${wait}\n"
                         "expect-log ${baby} and ${baby}, $baby, ${unclosed\n";
    struct Case {
        std::map<std::string, std::string> given;
        const char* path;
        const char* wait;
        const char* text;
    };
    const Case cases[] = {
        {{}, "Canvas/Content/BabyGirl", "0.5", "BabyGirl and BabyGirl, $baby, ${unclosed"},
        {{{"baby", "BabyBoy"}}, "Canvas/Content/BabyBoy", "0.5", "BabyBoy and BabyBoy, $baby, ${unclosed"},
        {{{"baby", "X"}, {"wait", "2"}}, "Canvas/Content/X", "2", "X and X, $baby, ${unclosed"},
    };
    for (const Case& c : cases) {
        ScriptRunner::Hooks hooks;
        hooks.variables = c.given;
        ScriptRunner runner(hooks);
        std::string error;
        ASSERT_TRUE(runner.Parse(script, "play.txt", error)) << error;
        ASSERT_EQ(runner.commands().size(), 3u);
        EXPECT_EQ(runner.commands()[0].args.at(0), c.path);
        EXPECT_EQ(runner.commands()[1].args.at(0), c.wait);
        EXPECT_EQ(runner.commands()[2].args.at(0), c.text);
    }
}

TEST_F(ScriptRunnerTest, RubGlidesToItsTargetAndGoesBackAndForthOverIt) {
    struct Trace : Component {
        std::vector<glm::vec2> at;
        std::vector<bool> held;
        void OnFrame() override {
            at.push_back(Input::pointerPosition());
            held.push_back(Input::GetPointer());
        }
    };
    auto* trace = SceneObject::Create("T")->AddComponent<Trace>();
    SceneObject::Create("Anything");
    Input::SetPointerPosition({100, 100});
    ScriptRunner runner = Runner(); // every path is at (10, 20)
    std::string error;
    ASSERT_TRUE(runner.Parse("rub 400 300 0.5\nrub Anything 0.1\n", "p.txt", error)) << error;
    ASSERT_TRUE(runner.Run(error)) << error;
    // 6 frames of glide and 30 of rubbing, then 6 and 6 more.
    ASSERT_EQ(trace->at.size(), 48u);
    EXPECT_EQ(trace->at[5], glm::vec2(400, 300)) << "the glide ends on the target";
    EXPECT_GT(trace->at[2].x, 100.0f);
    EXPECT_LT(trace->at[2].x, 400.0f);
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 6; i < 36; ++i) {
        minX = std::min(minX, trace->at[i].x);
        maxX = std::max(maxX, trace->at[i].x);
        EXPECT_LE(std::abs(trace->at[i].y - 300.0f), 8.0f);
        EXPECT_NE(trace->at[i], trace->at[i - 1]) << "it moves every frame, so a rub counts, at " << i;
    }
    EXPECT_EQ(minX, 376.0f);
    EXPECT_EQ(maxX, 424.0f);
    EXPECT_EQ(trace->at[41], glm::vec2(10, 20)) << "the second rub's target is the path's centre";
    EXPECT_TRUE(std::all_of(trace->held.begin(), trace->held.end(), [](bool h) { return h; }))
        << "the pointer is held throughout";
    Step();
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 20)) << "it comes to rest on the target";
    EXPECT_TRUE(Input::GetPointer()) << "rub leaves the pointer pressed; release lets go";
}

TEST_F(ScriptRunnerTest, ExpectationsReadTheLogInOrder) {
    ScriptRunner runner = Runner();
    std::string error;
    Log::Info("first");
    Log::Info("second");
    // Lines logged before the run can be matched too. Matching "second" moves the mark past both
    // lines, so "first" no longer counts for expect-no-log. The frame count of 2 below shows that
    // the two expectations used no frames themselves.
    ASSERT_TRUE(runner.Parse("expect-log second\nexpect-no-log first\nframes 2\n", "p", error)) << error;
    EXPECT_TRUE(runner.Run(error)) << error << " (a matched line moves the mark past older lines)";
    EXPECT_EQ(Engine::Get().frameCount(), 2u);

    // Shares the log with the runner above, which is why the quoted tail can still show "second".
    ScriptRunner failing = Runner();
    ASSERT_TRUE(failing.Parse("frames 1\nexpect-log never said\n", "p.txt", error));
    EXPECT_FALSE(failing.Run(error));
    EXPECT_THAT(error,
                HasSubstr("p.txt:2: expect-log failed: expected a log line containing \"never said\""));
    EXPECT_THAT(error, HasSubstr("last lines of the log:"));
    EXPECT_THAT(error, HasSubstr("I second"));
}

TEST_F(ScriptRunnerTest, ScreenshotsOffLetsTheScreenshotLinesAfterItPassUntilOn) {
    std::vector<std::string> written;
    ScriptRunner::Hooks hooks;
    hooks.stepFrame = [this] { Step(); };
    hooks.screenshot = [&written](const std::string& file, std::string&) {
        written.push_back(file);
        return true;
    };
    ScriptRunner runner(hooks);
    std::string error;
    ASSERT_TRUE(runner.Parse("screenshot a.png\nscreenshots off\nscreenshot b.png\nscreenshots on\n"
                             "screenshot c.png\n",
                             "p.txt", error))
        << error;
    EXPECT_TRUE(runner.Run(error)) << error;
    EXPECT_THAT(written, testing::ElementsAre("a.png", "c.png"));
}

TEST_F(ScriptRunnerTest, WaitLogGivesUpAfterItsTime) {
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Parse("wait-log nothing 0.5\n", "p.txt", error));
    EXPECT_FALSE(runner.Run(error));
    EXPECT_THAT(error, HasSubstr("within 0.5 s"));
    // The limit is engine time; 0.02 s leaves room for about one frame of overshoot at 60 frames a
    // second.
    EXPECT_NEAR(Engine::Get().time(), 0.5, 0.02);
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOverTwoFrames) {
    // Notes the pointer's press and release edges as a component sees them during its frame.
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
    // The first tap goes through the locate hook, the second gives its point as two numbers.
    // Because quit ends the script, "frames 100" must not run, which the bound of 20 frames
    // checks.
    ASSERT_TRUE(runner.Parse("tap A\ntap 5 6\nkey back\nexpect-active A\nexpect-inactive "
                             "B/Deep\nexpect-stage CoreRefs\nquit\nframes 100",
                             "p.txt", error))
        << error;
    EXPECT_TRUE(runner.Run(error)) << error;
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down", "up", "down", "up"}));
    // The pointer stays where the last tap put it; the back key does not move it.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(5, 6));
    EXPECT_TRUE(runner.quitByScript());
    EXPECT_LT(Engine::Get().frameCount(), 20u) << "nothing runs after quit";

    Engine::Get().Reset(); // a new run: the game has not quit
    ScriptRunner missing = Runner();
    // Parse accepts a path to an object that does not exist, since objects are looked up only when
    // the command runs.
    ASSERT_TRUE(missing.Parse("tap Nowhere/Else", "p.txt", error));
    EXPECT_FALSE(missing.Run(error));
    EXPECT_THAT(error, HasSubstr("no object at \"Nowhere/Else\""));
}

TEST_F(ScriptRunnerTest, InterruptStopsEveryWaitingCommand) {
    // The run is interrupted (a signal) after a few frames, whatever the command waits for.
    const char* scripts[] = {"wait 1e30",        "frames 2000000000",   "wait-log never 1e30",
                             "expect-quit 1e30", "drag 0 0 10 10 1e30", "monkey 1e30 3"};
    for (const char* text : scripts) {
        SCOPED_TRACE(text);
        // The count must restart for each script: left at 30 or more from the previous one, it
        // would interrupt the next command at once.
        Engine::Get().Reset();
        uint64_t stopAt = 30;
        ScriptRunner::Hooks hooks;
        hooks.stepFrame = [this] { Step(); };
        hooks.interrupted = [&] { return Engine::Get().frameCount() >= stopAt; };
        ScriptRunner runner(hooks);
        std::string error;
        ASSERT_TRUE(runner.Parse(std::string(text) + "\nframes 1\n", "p.txt", error)) << error;
        EXPECT_FALSE(runner.Run(error));
        EXPECT_THAT(error, HasSubstr("p.txt:1: interrupted during"));
        EXPECT_LE(Engine::Get().frameCount(), stopAt + 3);
    }
}

TEST_F(ScriptRunnerTest, VeryLongDragMovesSlowlyInsteadOfJumping) {
    ScriptRunner::Hooks hooks;
    hooks.stepFrame = [this] {
        Step();
        // Ends a drag that would otherwise take 1e9 seconds.
        if (Engine::Get().frameCount() == 50) Engine::Get().Quit();
    };
    ScriptRunner runner(hooks);
    std::string error;
    ASSERT_TRUE(runner.Parse("drag 0 0 1000 1000 1e9\n", "p.txt", error)) << error;
    // The result is ignored because only the pointer's position matters here. At 60 frames a
    // second the drag has 6e10 steps, more than 32 bits can hold, so 49 steps should move x by
    // roughly 1000 * 49 / 6e10, under a millionth of a unit.
    runner.Run(error);
    glm::vec2 at = Input::pointerPosition();
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LT(at.x, 1.0f) << "49 steps of 60 billion have moved it a tiny bit";
}

TEST_F(ScriptRunnerTest, ExpectSoundReadsTheRecordOfPlaysSinceTheLastCheck) {
    AudioSystem* audio = AudioSystem::Install(true);
    // One play carries two names, the clip "Tone1s" and the given source, and a script may ask for
    // either.
    auto play = [&](const char* source) { audio->Start(audio->Clip("Tone1s"), source, 1.0f, false, false); };
    struct Case {
        const char* script;
        bool holds;
        const char* error;
    };
    const Case cases[] = {
        {"expect-sound Tone1s", true, ""}, // by its clip, or by the object that played it
        {"expect-sound ButtonClick", true, ""},
        {"expect-sound ButtonClick\nexpect-no-sound ButtonClick", true, ""},
        {"expect-sound ButtonClick\nexpect-sound ButtonClick", false,
         "p.txt:2: expect-sound failed: expected the sound \"ButtonClick\" to have played since the last "
         "check"},
        {"expect-no-sound ButtonClick", false, "expected no sound \"ButtonClick\" since the last check"},
        {"expect-sound BabyLaugh", false, "expected the sound \"BabyLaugh\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Clearing comes before the play, so a case sees exactly one sound and none from the case
        // before.
        audio->recording()->Clear();
        play("ButtonClick");
        ScriptRunner runner = Runner();
        std::string error;
        ASSERT_TRUE(runner.Parse(c.script, "p.txt", error)) << error;
        EXPECT_EQ(runner.Run(error), c.holds) << error;
        if (!c.holds) {
            EXPECT_THAT(error, HasSubstr(c.error));
        }
    }
}

// Over a long run the log and the sound record let their oldest entries go, those before the
// script's marks first; what a script can ask about (since its last match, since its last check)
// stays, numbered as before.
TEST_F(ScriptRunnerTest, ALongRunKeepsTheLogAndTheSoundsBoundedAndWhatScriptsAskAbout) {
    struct Chatter : Component {
        int frame = 0;
        std::function<void(int)> play;
        void OnFrame() override {
            ++frame;
            for (int i = 0; i < 10000; ++i)
                Log::Info(fmt::format("chatter {}.{}", frame, i));
            for (int i = 0; i < 5000; ++i)
                play(i);
        }
    };
    AudioSystem* audio = AudioSystem::Install(true);
    auto* chatter = SceneObject::Create("Chatter")->AddComponent<Chatter>();
    chatter->play = [audio, chatter](int i) {
        const bool marked = i == 4999 && (chatter->frame == 8 || chatter->frame == 10);
        audio->Start(audio->Clip("Tone1s"), marked ? "Even" : "Odd", 1.0f, false, false);
    };
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Parse("frames 8\n"
                             "expect-log chatter 8.9999\n"
                             "expect-no-log chatter 8.\n"
                             "expect-sound Even\n"
                             "frames 1\n"
                             "expect-no-sound Even\n"
                             "expect-log chatter 9.0\n"
                             "expect-log chatter 9.9999\n"
                             "frames 1\n"
                             "expect-sound Even\n",
                             "p.txt", error))
        << error;
    EXPECT_TRUE(runner.Run(error)) << error;
    EXPECT_LE(Log::Captured().size(), 2 * Log::kCaptureLimit);
    EXPECT_GE(Log::CapturedBase() + Log::Captured().size(), 100000u) << "every line is counted";
    EXPECT_EQ(Log::Captured().back().text, "chatter 10.9999");
    RecordingBackend* record = audio->recording();
    EXPECT_LE(record->events().size(), 2 * RecordingBackend::kEventLimit);
    EXPECT_EQ(record->firstEvent() + record->events().size(), 50000u);
}

// Scripts that include others, written into a folder of their own.
class ScriptIncludeTest : public ScriptRunnerTest {
protected:
    void SetUp() override {
        ScriptRunnerTest::SetUp();
        folder = std::filesystem::temp_directory_path() / fmt::format("fairytale-include-{}", ::getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "steps");
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ScriptRunnerTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }
    std::filesystem::path folder;
};

TEST_F(ScriptIncludeTest, IncludedLinesTakeTheirPlaceWithTheSameVariables) {
    // Paths are relative to the including file; the included file's "# vars:" gives nothing.
    Write("steps/level.txt", "# vars: baby=Nobody\ntap Canvas/${baby}\ninclude done.txt\nwait 2\n");
    Write("steps/done.txt", "expect-log ${baby} is done\n");
    const std::string day = Write("day.txt", "# vars: baby=BabyBoy\nwait 1\ninclude steps/level.txt\n"
                                             "include steps/level.txt\nquit\n");
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Load(day, error)) << error;
    struct Expected {
        const char* name;
        const char* arg;
        const char* file;
        int line;
        std::string includedFrom;
    };
    const std::string level = (folder / "steps/level.txt").string();
    const std::string done = (folder / "steps/done.txt").string();
    const Expected expected[] = {
        {"wait", "1", "day.txt", 2, ""},
        {"tap", "Canvas/BabyBoy", "steps/level.txt", 2, day + ":3"},
        {"expect-log", "BabyBoy is done", "steps/done.txt", 1, level + ":3, " + day + ":3"},
        {"wait", "2", "steps/level.txt", 4, day + ":3"},
        {"tap", "Canvas/BabyBoy", "steps/level.txt", 2, day + ":4"},
        {"expect-log", "BabyBoy is done", "steps/done.txt", 1, level + ":3, " + day + ":4"},
        {"wait", "2", "steps/level.txt", 4, day + ":4"},
        {"quit", nullptr, "day.txt", 5, ""},
    };
    const auto& commands = runner.commands();
    ASSERT_EQ(commands.size(), std::size(expected));
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].name, expected[i].name);
        if (expected[i].arg) {
            EXPECT_EQ(commands[i].args.at(0), expected[i].arg);
        }
        EXPECT_EQ(commands[i].file, (folder / expected[i].file).string());
        EXPECT_EQ(commands[i].line, expected[i].line);
        EXPECT_EQ(commands[i].includedFrom, expected[i].includedFrom);
    }
}

TEST_F(ScriptIncludeTest, ABadIncludeFailsAtOnceNamingEveryLineOnTheWay) {
    Write("steps/loop_a.txt", "wait 1\ninclude loop_b.txt\n");
    Write("steps/loop_b.txt", "include loop_a.txt\n");
    Write("steps/bad.txt", "wait 1\njump 3\n");
    Write("steps/unknown.txt", "tap ${where}\n");
    Write("steps/outer.txt", "wait 1\n\ninclude bad.txt\n");
    std::filesystem::create_directories(folder / "steps/folder.txt");
    const std::string f = folder.string();
    struct Case {
        const char* script;
        std::string error;
    };
    const Case cases[] = {
        {"wait 1\ninclude steps/missing.txt\n",
         fmt::format("{0}/day.txt:2: include: cannot read \"{0}/steps/missing.txt\"", f)},
        {"include steps/folder.txt\n",
         fmt::format("{0}/day.txt:1: include: cannot read \"{0}/steps/folder.txt\"", f)},
        {"include\n", fmt::format("{}/day.txt:1: include expects a file", f)},
        {"include day.txt\n",
         fmt::format("{0}/day.txt:1: include: \"{0}/day.txt\" is being included already (an include loop)",
                     f)},
        {"include steps/loop_a.txt\n",
         fmt::format("{0}/steps/loop_b.txt:1 (included from {0}/steps/loop_a.txt:2, {0}/day.txt:1): include: "
                     "\"{0}/steps/loop_a.txt\" is being included already (an include loop)",
                     f)},
        {"include steps/outer.txt\n",
         fmt::format("{0}/steps/bad.txt:2 (included from {0}/steps/outer.txt:3, {0}/day.txt:1): unknown "
                     "command \"jump\"",
                     f)},
        {"include steps/unknown.txt\n",
         fmt::format("{0}/steps/unknown.txt:1 (included from {0}/day.txt:1): the variable ${{where}} has no "
                     "value",
                     f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRunner runner = Runner();
        std::string error;
        EXPECT_FALSE(runner.Load(Write("day.txt", c.script), error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_TRUE(runner.commands().empty()) << "nothing of a refused script runs";
    }
}

TEST_F(ScriptIncludeTest, AFailingLineOfAnIncludedFileIsNamedWithTheLineThatIncludedIt) {
    Write("steps/level.txt", "frames 1\nwait-log Level is done 0.5\n");
    const std::string day = Write("day.txt", "frames 1\ninclude steps/level.txt\n");
    ScriptRunner runner = Runner();
    std::string error;
    ASSERT_TRUE(runner.Load(day, error)) << error;
    EXPECT_FALSE(runner.Run(error));
    EXPECT_THAT(error,
                HasSubstr(fmt::format("{}:2 (included from {}:2): wait-log failed: expected a log line "
                                      "containing \"Level is done\" within 0.5 s",
                                      (folder / "steps/level.txt").string(), day)));
}

// expect-no-error looks at every line since the game started, those the script has matched and
// those the log has let go over a long run included; warnings are not errors.
TEST_F(ScriptRunnerTest, ExpectNoErrorSeesEveryErrorLineOfTheRun) {
    struct Sayer : Component {
        int frame = 0;
        int errorAt = -1;
        int chatter = 0;
        void OnFrame() override {
            ++frame;
            for (int i = 0; i < chatter; ++i)
                Log::Info(fmt::format("chatter {}.{}", frame, i));
            if (frame == errorAt) Log::Error("the sky fell");
            Log::Warning("a warning is not an error");
        }
    };
    struct Case {
        const char* script;
        bool logBefore; // an error while starting, before the script's first frame
        int errorAt;
        int chatter;
        const char* failure;
    };
    const Case cases[] = {
        {"frames 5\nexpect-no-error\n", false, -1, 0, nullptr},
        {"expect-no-error\n", true, -1, 0,
         "p.txt:1: expect-no-error failed: expected no error line, got \"before\""},
        {"frames 5\nexpect-no-error\n", false, 3, 0,
         "p.txt:2: expect-no-error failed: expected no error line, got \"the sky fell\" at 0.0"},
        {"frames 5\nexpect-log the sky fell\nexpect-no-error\n", false, 3, 0,
         "p.txt:3: expect-no-error failed"},
        {"frames 1\nexpect-no-error\nframes 4\nexpect-no-error\n", false, 3, 0,
         "p.txt:4: expect-no-error failed"},
        {"wait-log chatter 5.1 1\nexpect-log chatter 5.24999\nframes 2\nexpect-no-error\n", false, 2, 25000,
         "got \"the sky fell\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Engine::Get().Reset();
        Log::ClearCapture();
        if (c.logBefore) Log::Error("before");
        auto* sayer = SceneObject::Create("Sayer")->AddComponent<Sayer>();
        sayer->errorAt = c.errorAt;
        sayer->chatter = c.chatter;
        ScriptRunner runner = Runner();
        std::string error;
        ASSERT_TRUE(runner.Parse(c.script, "p.txt", error)) << error;
        EXPECT_EQ(runner.Run(error), c.failure == nullptr) << error;
        if (c.failure) {
            EXPECT_THAT(error, HasSubstr(c.failure));
        }
        if (c.chatter) {
            EXPECT_GT(Log::CapturedBase(), 0u) << "the error line has been let go by the log";
        }
    }
}

// The monkey's pointer, frame by frame, for one seed on a stage where something always moves.
class MonkeyTest : public ScriptRunnerTest {
protected:
    // Moves a little every frame so that the monkey does not judge the stage stuck.
    struct Spinner : Component {
        void OnFrame() override { sceneObject().transform().SetLocalPosition({angle += 0.01f, 0, 0}); }
        float angle = 0;
    };
    // Positions are compared exactly, so two equal runs must match to the last bit and not just
    // roughly.
    struct Frame {
        bool pressed;
        bool back;
        glm::vec2 at;
        bool operator==(const Frame&) const = default;
    };
    // Runs the script and returns one entry per stepped frame, read after the step. expectHeld is
    // the result Run should give; failure, when passed, receives the error text.
    std::vector<Frame> Play(const std::string& script, bool expectHeld, std::string* failure = nullptr) {
        std::vector<Frame> frames;
        ScriptRunner::Hooks hooks;
        hooks.stepFrame = [&] {
            Step();
            frames.push_back({Input::GetPointer(), Input::GetKeyDown(Key::Back), Input::pointerPosition()});
        };
        ScriptRunner runner(hooks);
        std::string error;
        EXPECT_TRUE(runner.Parse(script, "monkey.txt", error)) << error;
        EXPECT_EQ(runner.Run(error), expectHeld) << error;
        if (failure) *failure = error;
        return frames;
    }
};

TEST_F(MonkeyTest, SameSeedPlaysTheSameOverTheWholeScreen) {
    SceneObject::Create("Spin")->AddComponent<Spinner>();
    std::vector<Frame> first = Play("monkey 60 7", true);
    // Both the engine and the spinner start afresh, so the seed is the only thing that differs
    // between the runs.
    Engine::Get().Reset();
    SceneObject::Create("Spin")->AddComponent<Spinner>();
    std::vector<Frame> again = Play("monkey 60 7", true);
    Engine::Get().Reset();
    SceneObject::Create("Spin")->AddComponent<Spinner>();
    std::vector<Frame> other = Play("monkey 60 8", true);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    size_t pressed = 0, backs = 0, moves = 0;
    // Starts inside out so that the first position sets both corners; starting at zero would make
    // the low checks pass without any tap near the edge.
    glm::vec2 low(1e9f), high(-1e9f);
    for (size_t i = 0; i < first.size(); ++i) {
        pressed += first[i].pressed;
        backs += first[i].back;
        // Counts a drag step: the pointer is down in two frames running and has moved between
        // them. A jump between two separate taps does not count, and i > 0 guards the look back.
        moves += i > 0 && first[i].pressed && first[i - 1].pressed && first[i].at != first[i - 1].at;
        low = glm::min(low, first[i].at);
        high = glm::max(high, first[i].at);
    }
    // 60 seconds at 60 frames each make 3600 frames, give or take two seconds.
    EXPECT_NEAR(static_cast<double>(first.size()), 60.0 * 60.0, 120.0);
    EXPECT_GT(pressed, 0u);
    EXPECT_LT(pressed, first.size());
    EXPECT_GT(backs, 0u);
    EXPECT_GT(moves, 0u) << "no drag";
    // Taps land all over the screen (1920x1080), not in one corner.
    EXPECT_LT(low.x, 400.0f);
    EXPECT_GT(high.x, 1500.0f);
    EXPECT_LT(low.y, 250.0f);
    EXPECT_GT(high.y, 800.0f);
}

TEST_F(MonkeyTest, FailsOnAnErrorLineOrAStuckStage) {
    // Logs its error on frame 90, which is 1.5 s in; the wide tolerance on the time below leaves
    // room for the monkey to notice it later.
    struct Complainer : Component {
        void OnFrame() override {
            if (++frames == 90) Log::Error("the sky fell");
        }
        int frames = 0;
    };
    SceneObject::Create("Spin")->AddComponent<Spinner>();
    SceneObject::Create("Sad")->AddComponent<Complainer>();
    std::string failure;
    Play("monkey 10 1\nquit", false, &failure);
    EXPECT_THAT(
        failure,
        HasSubstr("monkey.txt:1: monkey failed: monkey (seed 1) found an error line: \"the sky fell\""));
    EXPECT_THAT(failure, HasSubstr("its last actions:"));
    EXPECT_NEAR(Engine::Get().time(), 1.5, 0.7);

    Engine::Get().Reset();
    // An object without components never moves, and the monkey's own input does not count as a
    // change. The 45 s asked for outlast the 30 s limit, so the stuck check ends the run first.
    SceneObject::Create("Still");
    std::vector<Frame> frames = Play("monkey 45 2", false, &failure);
    EXPECT_THAT(failure, HasSubstr("is stuck: nothing moved, changed or sounded for 30 s"));
    EXPECT_NEAR(Engine::Get().time(), 30.0, 0.1);
}

TEST_F(MonkeyTest, AGameThatQuitsOpensItsStageAgainAndPlaysOn) {
    // Asks to quit on its 60th frame, about 1 s into the 3 s of play, and moves until then so the
    // stage is not idle.
    struct Quitter : Component {
        void OnFrame() override {
            if (++frames == 60) Engine::Get().Quit();
            sceneObject().transform().SetLocalPosition({static_cast<float>(frames), 0, 0});
        }
        int frames = 0;
    };
    // A stage has to be loaded first, as its name is what the monkey opens again after the quit.
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    SceneObject::Create("Q")->AddComponent<Quitter>();
    Play("monkey 3 4\nexpect-stage CoreRefs", true);
    EXPECT_FALSE(Engine::Get().quitRequested());
    EXPECT_TRUE(LogContains("Monkey: the game quit; opening \"CoreRefs\" again"));
    // Had the quit ended the run, the clock would have stopped near 1 s.
    EXPECT_GE(Engine::Get().time(), 3.0);
}

} // namespace
