#include "LevelTest.h"

#include "interaction/InteractionTest.h"
#include "levels/BabyCharacter.h"
#include "levels/CareLevelManager.h"
#include "platform/Transform.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/Image.h"
#include "shell/DayOrder.h"
#include "shell/GlobalVariables.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

using FirstPhase = game::CareLevelManager::LevelSetUp::FirstPhase;

// A care level of one phase with two scripted actions, set up as the test asks. It records its
// handler's calls, and the moment its baby was placed relative to the first phase's binding.
class TestCareLevel : public game::CareLevelManager {
public:
    LevelSetUp setUp;
    bool ownLevelDone = false;
    std::vector<std::string> calls;

    void OnCreate() override {
        SetUpLevel(setUp);
        calls.push_back(baby() ? "baby placed" : "no baby");
    }
    void SetPhase(int phaseToSet) override {
        calls.push_back("SetPhase " + std::to_string(phaseToSet) + (baby() ? " with baby" : " before baby"));
        static constexpr std::array<PhaseScript<TestCareLevel>, 1> kScripts{{
            {"PhaseOneActions", &TestCareLevel::PhaseOneActions},
        }};
        BindPhaseScript(this, phaseToSet, kScripts);
    }
    void PhaseOneActions(int a) {
        calls.push_back("action " + std::to_string(a));
        if (a == 0) ShowThought(1);
        if (a == 1) HideThought();
    }
    void LevelDone() override {
        if (ownLevelDone)
            calls.push_back("own level done");
        else
            CareLevelManager::LevelDone();
    }
    void Later(float seconds, std::string what) {
        After(seconds, [this, what] { calls.push_back(what); });
    }
    void Play(std::string_view state) { Baby(state); }
    void Think(int index) { ShowThought(index); }
};

class CareLevelTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        platform::Engine::Get().AddSystem(std::make_unique<platform::AnimationSystem>());
        game::GlobalVariables::selectedCharacter = "TestBaby";
    }
    TestCareLevel* MakeLevel(TestCareLevel::LevelSetUp setUp = {}, bool withHolder = true) {
        platform::SceneObject* o = MakeInactive("Level");
        auto* level = o->AddComponent<TestCareLevel>();
        level->setUp = setUp;
        level->levelConfig = MakePhases({2});
        if (withHolder) level->characterHolder = &platform::SceneObject::Create("Holder")->transform();
        level->buttonNext = platform::SceneObject::Create("ButtonNext");
        level->buttonHome = platform::SceneObject::Create("ButtonHome");
        level->buttonHome->SetActive(false);
        level->thoughts = {platform::Sprite{"green_circle.svg"}, platform::Sprite{"red_square.svg"}};
        o->SetActive(true);
        return level;
    }
    static std::string Thought(TestCareLevel* level) { return level->Character()->thought->sprite.path; }
};

TEST_F(CareLevelTest, SetUpHidesNextShowsHomeAndPlacesTheChosenBabyAtTheHolder) {
    TestCareLevel* level = MakeLevel();
    EXPECT_FALSE(level->buttonNext->activeSelf());
    EXPECT_TRUE(level->buttonHome->activeSelf());
    ASSERT_NE(level->baby(), nullptr);
    EXPECT_EQ(level->baby()->name, "TestBaby");
    EXPECT_EQ(level->baby()->transform().parent(), level->characterHolder.Get());
    EXPECT_EQ(level->baby()->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(level->baby()->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(CareLevelTest, TheFirstPhaseIsBoundWhereTheLevelSays) {
    struct Case {
        FirstPhase firstPhase;
        std::vector<std::string> calls;
        bool phaseChangesBound;
    };
    const std::vector<Case> cases = {
        {FirstPhase::BeforeBaby, {"SetPhase 0 before baby", "baby placed"}, true},
        {FirstPhase::AfterBaby, {"SetPhase 0 with baby", "baby placed"}, true},
        {FirstPhase::None, {"baby placed"}, false},
    };
    for (const Case& c : cases) {
        TestCareLevel::LevelSetUp setUp;
        setUp.firstPhase = c.firstPhase;
        TestCareLevel* level = MakeLevel(setUp);
        EXPECT_EQ(level->calls, c.calls) << static_cast<int>(c.firstPhase);
        level->calls.clear();
        level->ActionDoneInPhase();
        level->ActionDoneInPhase(); // the phase, and so the level, is done
        const std::vector<std::string> bound = {"action 0", "action 1", "SetPhase 1 with baby"};
        const std::vector<std::string> unbound = {};
        EXPECT_EQ(level->calls, c.phaseChangesBound ? bound : unbound) << static_cast<int>(c.firstPhase);
        EXPECT_TRUE(level->buttonNext->activeSelf()) << "LevelDone is bound in every form";
        platform::SceneObject::DestroyImmediate(&level->sceneObject());
    }
}

TEST_F(CareLevelTest, TheBabyTakesTheLevelsScaleAndClothes) {
    TestCareLevel* plain = MakeLevel();
    auto* character = plain->Character();
    ASSERT_NE(character, nullptr);
    const bool shirtAsAuthored = character->shirt[0]->activeSelf();
    const bool flowerAsAuthored = character->flower->activeSelf();

    TestCareLevel::LevelSetUp setUp;
    setUp.babyScale = 0.8f;
    setUp.clothes = game::BabyClothesStyle::Naked;
    TestCareLevel* level = MakeLevel(setUp);
    EXPECT_EQ(level->baby()->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
    EXPECT_FALSE(level->Character()->shirt[0]->activeSelf());
    EXPECT_TRUE(level->Character()->flower->activeSelf());
    // Without clothes the baby stays as its template dresses it.
    EXPECT_EQ(character->shirt[0]->activeSelf(), shirtAsAuthored);
    EXPECT_EQ(character->flower->activeSelf(), flowerAsAuthored);
}

TEST_F(CareLevelTest, TheCommonLevelDoneShowsNextHidesHomeAndSaysSo) {
    TestCareLevel* level = MakeLevel();
    level->ActionDoneInPhase();
    EXPECT_FALSE(LogContains("Level is done"));
    level->ActionDoneInPhase();
    EXPECT_EQ(LogCount("Level is done"), 1);
    EXPECT_TRUE(level->buttonNext->activeSelf());
    EXPECT_FALSE(level->buttonHome->activeSelf());
}

TEST_F(CareLevelTest, ALevelsOwnLevelDoneReplacesTheCommonOne) {
    platform::SceneObject* o = MakeInactive("Level");
    auto* level = o->AddComponent<TestCareLevel>();
    level->ownLevelDone = true;
    level->levelConfig = MakePhases({1});
    level->buttonNext = platform::SceneObject::Create("ButtonNext");
    o->SetActive(true);
    level->ActionDoneInPhase();
    EXPECT_EQ(level->calls.back(), "own level done");
    EXPECT_FALSE(LogContains("Level is done"));
    EXPECT_FALSE(level->buttonNext->activeSelf());
}

TEST_F(CareLevelTest, ThoughtsComeFromTheLevelsListAndABadIndexIsNamed) {
    TestCareLevel* level = MakeLevel();
    level->Think(0);
    EXPECT_EQ(Thought(level), "green_circle.svg");
    level->ActionDoneInPhase(); // action 0 shows thought 1
    EXPECT_EQ(Thought(level), "red_square.svg");
    level->ActionDoneInPhase(); // action 1 hides it
    EXPECT_EQ(Thought(level), "");
    for (int bad : {-1, 2}) {
        platform::Log::ClearCapture();
        level->Think(bad);
        EXPECT_TRUE(LogContains("Level on Level: thoughts has no entry " + std::to_string(bad)));
        EXPECT_EQ(Thought(level), "");
    }
}

TEST_F(CareLevelTest, WithoutABabyTheStepsOnTheBabyAreSkippedQuietly) {
    TestCareLevel* level = MakeLevel({}, /*withHolder=*/false);
    EXPECT_EQ(level->baby(), nullptr);
    EXPECT_EQ(level->Character(), nullptr);
    EXPECT_TRUE(LogContains("characterHolder is not set"));
    platform::Log::ClearCapture();
    level->Play("Action_Eat");
    level->Think(0);
    level->ActionDoneInPhase();
    level->ActionDoneInPhase();
    EXPECT_FALSE(LogContains("thoughts has no entry"));
    EXPECT_TRUE(LogContains("Level is done"));
}

TEST_F(CareLevelTest, ALaterStepRunsOnceAfterItsDelayAndLeavesWithTheLevel) {
    TestCareLevel* level = MakeLevel();
    level->calls.clear();
    level->Later(0.5f, "later");
    StepSeconds(0.45f);
    EXPECT_TRUE(level->calls.empty());
    StepSeconds(0.1f);
    EXPECT_THAT(level->calls, ElementsAre("later"));
    StepSeconds(1.0f);
    EXPECT_THAT(level->calls, ElementsAre("later"));

    level->calls.clear();
    level->Later(0.5f, "dropped");
    level->sceneObject().SetActive(false);
    StepSeconds(1.0f);
    level->sceneObject().SetActive(true);
    StepSeconds(1.0f);
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "dropped"), 0);
}

// The day's order, with a folder of stages that holds only the levels a case names.
class DayOrderTest : public EngineTest {
protected:
    void WithStages(const std::vector<std::string>& names) {
        // One folder per process: ctest runs these cases side by side.
        root = std::filesystem::temp_directory_path() / ("fairytale-day-order-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "stages");
        for (const std::string& name : names)
            std::ofstream(root / "stages" / (name + ".json")) << "{}";
        platform::Assets::SetRoots({root});
    }
    void TearDown() override {
        if (!root.empty()) std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(DayOrderTest, EachLevelLeadsToTheNextOneThatExistsElseToTheMainMenu) {
    const std::vector<std::string> all(game::kDayOrder.begin(), game::kDayOrder.end());
    struct Case {
        std::vector<std::string> stages;
        const char* level;
        const char* next;
    };
    const std::vector<Case> cases = {
        {all, "Gameplay_Bathroom", "Gameplay_Lunch"},
        {all, "Gameplay_Lunch", "Gameplay_Playground"},
        {all, "Gameplay_Playground", "Gameplay_Playroom"},
        {all, "Gameplay_Playroom", "Gameplay_Learn"},
        {all, "Gameplay_Learn", "Gameplay_Birthday"},
        {all, "Gameplay_Birthday", "Gameplay_Sleep"},
        {all, "Gameplay_Sleep", "MainScene"},
        // A successor not built yet is not skipped over: the level leads home.
        {{"Gameplay_Lunch", "Gameplay_Playroom", "MainScene"}, "Gameplay_Lunch", "MainScene"},
        {{"Gameplay_Sleep"}, "Gameplay_Sleep", "MainScene"},
        {{}, "Gameplay_Bathroom", "MainScene"},
    };
    for (const Case& c : cases) {
        WithStages(c.stages);
        EXPECT_EQ(game::NextStageOfDay(c.level), c.next)
            << c.level << " with " << c.stages.size() << " stages";
    }
}

TEST_F(DayOrderTest, AMissingSuccessorIsSaidAndAStageOutsideTheDayIsNamed) {
    WithStages({"Gameplay_Lunch"});
    EXPECT_EQ(game::NextStageOfDay("Gameplay_Lunch"), "MainScene");
    EXPECT_TRUE(LogContains("\"Gameplay_Playground\" is not part of the game yet"));
    for (const char* stage : {"Gameplay", "MainScene", "", "gameplay_lunch"}) {
        platform::Log::ClearCapture();
        EXPECT_EQ(game::NextStageOfDay(stage), "MainScene") << stage;
        EXPECT_TRUE(LogContains(std::string("\"") + stage + "\" is not a level of the day")) << stage;
    }
}

TEST_F(DayOrderTest, AStageExistsOnlyAsAFileOfThatName) {
    WithStages({"Gameplay_Lunch"});
    EXPECT_TRUE(game::StageExists("Gameplay_Lunch"));
    for (const char* name : {"Gameplay_Sleep", "", "Gameplay_Lunch.json"})
        EXPECT_FALSE(game::StageExists(name)) << name;
}

} // namespace
