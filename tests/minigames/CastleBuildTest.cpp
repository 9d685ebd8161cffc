#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "minigames/CastleBuild/PopUpCastleBuild.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace {

using game::PopUpCastleBuild;

const std::string kPopUp = "Canvas/PopUps/PopUpCastleBuild";
const std::string kGame = kPopUp + "/AnimationHolder/CastleBuild";
const std::string kCastle = kGame + "/Castle/";
const char* const kTabs[] = {"TabWalls", "TabTowers", "TabRoofs", "TabDecorations"};
const char* const kPanels[] = {"PanelWalls", "PanelTowers", "PanelRoofs", "PanelDecorations"};

class CastleBuildTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameCastleBuild");
        StepSeconds(0.6f); // the pop-up has opened
        castle = Get<PopUpCastleBuild>(kGame);
        ASSERT_NE(castle, nullptr);
        platform::SceneObject* counter = platform::SceneObject::Create("CountDone");
        counter->SetActive(false);
        auto* listener = counter->AddComponent<game::GameEventListener>();
        listener->gameEvent = castle->actionDoneInPhase;
        listener->AddListener(counter, "Count", [this] { ++raised; });
        counter->SetActive(true);
    }
    static std::string Sprite(const std::string& part) {
        auto* image = Get<platform::Image>(kCastle + part);
        return image ? image->sprite.path : "<no image>";
    }
    static std::string Choice(int category, int choice) {
        return kGame + "/Categories/" + kPanels[category] + "/Choice" + std::to_string(choice);
    }
    static std::string ChoiceSprite(int category, int choice) {
        return Get<platform::Image>(Choice(category, choice) + "/ItemImage")->sprite.path;
    }
    std::vector<bool> OpenPanels() const {
        std::vector<bool> open;
        for (const char* panel : kPanels)
            open.push_back(Object(kGame + "/Categories/" + panel)->activeSelf());
        return open;
    }
    void TapTab(int category) { Tap(kGame + "/Tabs/" + kTabs[category]); }

    PopUpCastleBuild* castle = nullptr;
    int raised = 0;
};

TEST_F(CastleBuildTest, AChoiceBeforeAnyTabChangesTheWalls) {
    EXPECT_EQ(castle->currentCategory(), 0);
    EXPECT_EQ(OpenPanels(), (std::vector<bool>{true, false, false, false}));
    const std::string before = Sprite("TowerLeft");
    Tap(Choice(0, 2));
    EXPECT_EQ(Sprite("Base"), ChoiceSprite(0, 2));
    EXPECT_EQ(Sprite("TowerLeft"), before);
}

TEST_F(CastleBuildTest, EachTabOpensItsPanelAndItsChoicesDressTheirPart) {
    struct Case {
        int category;
        std::vector<std::string> parts; // every image the category's choice goes onto
    };
    const std::vector<Case> cases{
        {1, {"TowerLeft", "TowerRight"}},
        {2, {"RoofLeft", "RoofRight"}},
        {3, {"Decoration"}},
        {0, {"Base"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kTabs[c.category]);
        TapTab(c.category);
        EXPECT_EQ(castle->currentCategory(), c.category);
        std::vector<bool> expected(4, false);
        expected[size_t(c.category)] = true;
        EXPECT_EQ(OpenPanels(), expected);
        for (int choice : {1, 2}) {
            const std::vector<std::string> others = {Sprite("Base"), Sprite("TowerLeft"), Sprite("RoofLeft"),
                                                     Sprite("Decoration")};
            Tap(Choice(c.category, choice));
            for (const std::string& part : c.parts)
                EXPECT_EQ(Sprite(part), ChoiceSprite(c.category, choice)) << part;
            // The parts of the other categories keep what they showed.
            const char* firsts[] = {"Base", "TowerLeft", "RoofLeft", "Decoration"};
            for (int other = 0; other < 4; ++other)
                if (other != c.category) {
                    EXPECT_EQ(Sprite(firsts[other]), others[size_t(other)]) << firsts[other];
                }
        }
    }
    EXPECT_EQ(raised, 0);
}

TEST_F(CastleBuildTest, DoneRaisesOnceClosesAndTheCastleIsKeptWhenOpenedAgain) {
    TapTab(1);
    Tap(Choice(1, 2));
    TapTab(3);
    Tap(Choice(3, 1));
    Tap(kGame + "/ButtonDone");
    EXPECT_EQ(raised, 1);
    StepSeconds(1.3f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    Tap("Canvas/Content/ButtonOpen");
    StepSeconds(0.6f);
    ASSERT_TRUE(Object(kPopUp)->activeSelf());
    EXPECT_EQ(Sprite("TowerRight"), ChoiceSprite(1, 2));
    EXPECT_EQ(Sprite("Decoration"), ChoiceSprite(3, 1));
    EXPECT_EQ(castle->currentCategory(), 3); // the category last opened stays open
    EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
}

TEST_F(CastleBuildTest, EveryTabAndChoiceAnswersWithAClick) {
    auto* audio = platform::Engine::Get().GetSystem<platform::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    auto clicks = [&] {
        int n = 0;
        for (const platform::AudioEvent& e : audio->events())
            if (e.kind == platform::AudioEventKind::Play && e.clip.find("ButtonClick") != std::string::npos)
                ++n;
        return n;
    };
    for (const std::string& path : {kGame + "/Tabs/TabRoofs", Choice(2, 1)}) {
        const int before = clicks();
        Tap(path);
        EXPECT_EQ(clicks(), before + 1) << path;
    }
}

TEST_F(CastleBuildTest, ContentFaultsAreReportedAndNothingBreaks) {
    // A choice without its picture, a category with no panel, and no channel to raise.
    platform::SceneObject::Destroy(Object(Choice(0, 1) + "/ItemImage"));
    Step(1);
    const std::string base = Sprite("Base");
    Tap(Choice(0, 1));
    EXPECT_EQ(Sprite("Base"), base);
    EXPECT_TRUE(LogContains("Choice1: the choice has no \"ItemImage\" with an Image; the castle stays"));

    platform::SceneObject::Destroy(Object(kGame + "/Categories/PanelDecorations"));
    Step(1);
    TapTab(3);
    EXPECT_TRUE(LogContains("there is no category panel 3 under"));
    for (int category = 0; category < 3; ++category)
        EXPECT_FALSE(Object(kGame + "/Categories/" + kPanels[category])->activeSelf()) << category;

    castle->actionDoneInPhase = nullptr;
    Tap(kGame + "/ButtonDone");
    EXPECT_TRUE(LogContains("actionDoneInPhase is not set; nobody hears the castle is done"));
    StepSeconds(1.3f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf()); // it still closes: the child is not stuck in it
}

} // namespace
