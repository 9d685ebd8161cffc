#include "shell/ShellTest.h"

#include "platform/SceneObject.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "shell/GrownUpGate.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using game::GrownUpGate;
using game::MenuManager;

namespace {

constexpr const char* kGate = "Canvas/PopUps/PopUpGrownUpGate";
constexpr const char* kAddress = "https://example.org/rate";

class GrownUpGateTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The flag is static and the last test turns it off, so it is set again here, after the
        // base set-up.
        GrownUpGate::enabled = true;
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
    }
    // The fixture is loaded under the main menu's stage name, and one frame runs before the
    // manager is handed out.
    MenuManager* Open(const std::string& fixture = "GateStage") {
        LoadStageAs(fixture, "MainScene");
        Step();
        return SceneObject::Find("Canvas")->GetComponent<MenuManager>();
    }
    static GrownUpGate* Gate() { return SceneObject::FindPath(kGate, true)->GetComponent<GrownUpGate>(); }
    static SceneObject* Answer(int slot) {
        return SceneObject::FindPath(
            std::string(kGate) + "/AnimationHolder/Body/Answers/Answer" + std::to_string(slot), true);
    }
    // Returns the first slot whose text matches the value, or with `right` false the first that
    // does not. For 7 among "5", "7", "9" that is slot 1 or slot 0; -1 means no slot fits.
    static int SlotOf(int value, bool right) {
        for (int slot = 0; slot < 3; ++slot) {
            const std::string text = Answer(slot)->FindChild("Text")->GetComponent<Text>()->text;
            if ((text == std::to_string(value)) == right) return slot;
        }
        return -1;
    }

public:
    using ShellTest::PressKey;
    // These are public because the case table's lambdas call them through a GrownUpGateTest
    // reference, which protected access would refuse.
    void Hold(SceneObject* object, float seconds) { PressFor(object, seconds); }
};

TEST_F(GrownUpGateTest, TheRightAnswerHeldThreeSecondsOpensTheAddress) {
    MenuManager* menus = Open();
    menus->OpenURL(kAddress);
    StepSeconds(0.6f);
    EXPECT_TRUE(LogContains("Grown-up gate opened"));
    EXPECT_TRUE(SceneObject::FindPath(kGate, true)->activeSelf());
    EXPECT_TRUE(Device::openedURLs().empty());
    const int answer = Gate()->rightAnswer();
    const std::string question =
        SceneObject::FindPath(std::string(kGate) + "/AnimationHolder/Body/Question", true)
            ->GetComponent<Text>()
            ->text;
    EXPECT_NE(question.find("for three seconds"), std::string::npos) << question;
    // The extra 0.1 s carries the hold past the threshold. The address is already open at that
    // point, while the gate object needs further time before it is inactive.
    Hold(Answer(SlotOf(answer, true)), GrownUpGate::kHoldSeconds + 0.1f);
    EXPECT_TRUE(LogContains("Grown-up gate passed"));
    EXPECT_EQ(Device::openedURLs(), std::vector<std::string>{kAddress});
    StepSeconds(1.3f);
    EXPECT_FALSE(SceneObject::FindPath(kGate, true)->activeSelf());
}

TEST_F(GrownUpGateTest, AnythingElseClosesTheGateAndOpensNothing) {
    struct Case {
        const char* what;
        std::function<void(GrownUpGateTest&)> act;
    };
    const Case cases[] = {
        {"a short tap on the right answer",
         [](GrownUpGateTest& t) { t.Hold(Answer(SlotOf(Gate()->rightAnswer(), true)), 0.5f); }},
        {"a wrong answer held to the end",
         [](GrownUpGateTest& t) {
             t.Hold(Answer(SlotOf(Gate()->rightAnswer(), false)), GrownUpGate::kHoldSeconds + 0.1f);
         }},
        {"the close button",
         [](GrownUpGateTest& t) {
             t.Hold(SceneObject::FindPath(std::string(kGate) + "/AnimationHolder/Body/ButtonExit", true),
                    0.1f);
         }},
        {"the back key", [](GrownUpGateTest& t) { t.PressKey(Key::Back); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one log, so without this a refusal logged by an earlier case would
        // satisfy the check in a later one.
        Log::ClearCapture();
        MenuManager* menus = Open();
        menus->OpenURL(kAddress);
        StepSeconds(0.6f);
        c.act(*this);
        EXPECT_TRUE(LogContains("Grown-up gate refused"));
        EXPECT_FALSE(Gate()->isOpen());
        // Waiting longer than a whole hold shows that a refused gate does not pass later on, and
        // gives it time to close.
        StepSeconds(GrownUpGate::kHoldSeconds + 1.3f);
        EXPECT_FALSE(LogContains("Grown-up gate passed"));
        EXPECT_TRUE(Device::openedURLs().empty());
        EXPECT_FALSE(SceneObject::FindPath(kGate, true)->activeSelf());
    }
}

TEST_F(GrownUpGateTest, ThePrivacyPolicyWaitsForTheGateToo) {
    // The privacy link needs an ads manager to be present; without one the call opens nothing,
    // gate or no gate.
    InstallFakeAds();
    MenuManager* menus = Open();
    menus->OpenPrivacyPolicyLink();
    StepSeconds(0.6f);
    EXPECT_TRUE(Device::openedURLs().empty());
    EXPECT_TRUE(Gate()->isOpen());
    Hold(Answer(SlotOf(Gate()->rightAnswer(), true)), GrownUpGate::kHoldSeconds + 0.1f);
    EXPECT_EQ(Device::openedURLs(), std::vector<std::string>{"https://example.org/privacy"});
}

// A missing gate counts as a refusal, so a stage built without one cannot be a way round it.
TEST_F(GrownUpGateTest, WithoutAGateOnTheStageTheAddressStaysClosed) {
    MenuManager* menus = Open("ShellCanvas");
    menus->OpenURL(kAddress);
    EXPECT_TRUE(Device::openedURLs().empty());
    EXPECT_TRUE(LogContains("the address stays closed"));
}

TEST_F(GrownUpGateTest, SwitchedOffItOpensAtOnce) {
    GrownUpGate::enabled = false;
    MenuManager* menus = Open();
    menus->OpenURL(kAddress);
    EXPECT_EQ(Device::openedURLs(), std::vector<std::string>{kAddress});
    // The prefix covers the opened, passed and refused messages alike, so the gate must not have
    // taken part at all.
    EXPECT_FALSE(LogContains("Grown-up gate"));
}

TEST_F(GrownUpGateTest, AnAddressThatCannotBeOpenedIsToldOnScreen) {
    // The opener is a real program here: a missing one, one that fails (no browser), one that works.
    struct Case {
        const char* opener;
        bool told;
    };
    GrownUpGate::enabled = false;
    for (const Case& c :
         {Case{"/nonexistent/fairytale-opener", true}, Case{"false", true}, Case{"true", false}}) {
        SCOPED_TRACE(c.opener);
        MenuManager* menus = Open();
        Log::ClearCapture();
        Device::SetLaunchURLs(true);
        Device::SetURLOpener(c.opener);
        menus->OpenURL(kAddress);
        Device::SetLaunchURLs(false);
        Device::SetURLOpener("xdg-open");
        SceneObject* message = SceneObject::FindPath("Canvas/PopUps/PopUpMessage", true);
        ASSERT_NE(message, nullptr);
        // The opener's end is heard on its own time: wait for it in real time, a frame at a time.
        for (int i = 0; i < 200 && !message->activeSelf(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(message->activeSelf(), c.told);
        if (c.told) {
            EXPECT_EQ(SceneObject::FindPath(
                          "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader")
                          ->GetComponent<Text>()
                          ->text,
                      "Can't open the page");
            EXPECT_EQ(SceneObject::FindPath(
                          "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader")
                          ->GetComponent<Text>()
                          ->text,
                      std::string("No web browser could open ") + kAddress);
            EXPECT_TRUE(LogContains("OpenURL"));
        }
    }
}

} // namespace
