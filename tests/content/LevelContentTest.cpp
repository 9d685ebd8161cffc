#include "Harness.h"
#include "LevelContentCheck.h"

#include "platform/Stages.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

using level_content::LevelTable;

// Every level manager of every stage the game ships, with its phases item by item (the letters
// are explained in LevelContentCheck.h: B button, D draggable item, P pop-up, C the level's own
// code). A new level adds its rows here; a stage with a manager and no row fails the test below.
const LevelTable kLevels[] = {
    {"Gameplay_Lunch", "LunchLevel", {"BPDBPDD", "DD", "BPDD", "BDD"}},
    {"Gameplay_Lunch", "Canvas/PopUps/PopUpCooking/AnimationHolder/Cooking", {"BDDBDD"}},
    {"Gameplay_Lunch", "Canvas/PopUps/PopUpMilk/AnimationHolder/PrepareMilk", {"DDDD"}},
    {"Gameplay_Birthday", "BirthdayLevel", {"CCCCC"}},
    {"Gameplay_Playground", "PlaygroundLevel", {"DP", "DP", "DP", "DP", "DP", "DDDD"}},
    {"Gameplay_Playroom", "PlayroomLevel", {"DBPD"}},
    {"Gameplay_Bathroom", "BathroomLevel", {"DDBDD", "DDDBD", "DP"}},
    {"Gameplay_Sleep", "SleepLevel", {"DP", "DDPBPD", "DDPBP"}},
    // The cards open the games; each game's index comes back on the channel to the manager's own code.
    {"Gameplay_Learn", "LearnLevel", {"CCCCC"}},
};

class LevelContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Assets::SetRoots({FAIRYTALE_ASSETS_DIR}); // the game's own stages, no fixtures
    }
};

TEST_F(LevelContentTest, EveryLevelOfTheGameMatchesItsTable) {
    level_content::Checker checker;
    for (const LevelTable& level : kLevels)
        checker.Check(level);
    EXPECT_THAT(checker.problems, ::testing::IsEmpty());
}

TEST_F(LevelContentTest, EveryLevelManagerOfAShippedStageHasARow) {
    int managers = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(FAIRYTALE_ASSETS_DIR) / "stages")) {
        const std::string stage = file.path().stem().string();
        std::unique_ptr<platform::Stage> built = platform::Stages::Build(stage);
        ASSERT_TRUE(built) << stage;
        for (const auto& root : built->roots())
            for (auto* manager : root->GetComponentsInChildren<game::LevelManagerBase>(true)) {
                ++managers;
                const std::string path = manager->sceneObject().Path();
                const bool listed =
                    std::any_of(std::begin(kLevels), std::end(kLevels),
                                [&](const LevelTable& l) { return l.stage == stage && l.manager == path; });
                EXPECT_TRUE(listed) << stage << ": the level manager at \"" << path
                                    << "\" has no row in kLevels";
            }
    }
    EXPECT_GE(managers, static_cast<int>(std::size(kLevels)));
}

class LevelContentCheckTest : public testing_support::EngineTest {};

TEST_F(LevelContentCheckTest, EachFaultOfABrokenLevelIsNamed) {
    level_content::Checker checker;
    checker.Check({"LevelContentBroken", "Level", {"BBB", "PP", "D"}});
    const std::string at = "LevelContentBroken: Level: ";
    EXPECT_THAT(checker.problems,
                ::testing::UnorderedElementsAre(
                    at + "levelConfig has 2 phases, the table 3",
                    at + "item 1 of phase 0 (ButtonMute): its click does not reach ActionDoneInPhase",
                    at + "item 2 of phase 0 (DragGood) should be a button",
                    at + "item 0 of phase 1 (PopUpQuiet): no listener turns its game's done channel into "
                         "ActionDoneInPhase",
                    at + "the next button does not call MenuManager.LoadNextLevel"));
}

TEST_F(LevelContentCheckTest, ACountOrALetterOutOfPlaceIsNamed) {
    struct Case {
        std::vector<std::string> phases;
        std::string problem;
    };
    const Case cases[] = {
        {{"BBDX", "PP"}, "phase 0 has 3 items, the table 4"},
        {{"BBX", "PP"}, "item 2 of phase 0: the table's letter 'X' is none of B, D, P, C"},
        {{"BBD", "DP"}, "item 0 of phase 1 (PopUpQuiet) should be a draggable item"},
        {{"PBD", "CP"}, "item 0 of phase 0 (ButtonGood) should be a pop-up (with a Menu)"},
    };
    for (const Case& c : cases) {
        level_content::Checker checker;
        checker.Check({"LevelContentBroken", "Level", c.phases});
        EXPECT_THAT(checker.problems, ::testing::Contains("LevelContentBroken: Level: " + c.problem));
    }
}

TEST_F(LevelContentCheckTest, AMissingStageOrManagerIsNamed) {
    level_content::Checker checker;
    checker.Check({"NoSuchStage", "Level", {"B"}});
    checker.Check({"LevelContentBroken", "Nobody", {"B"}});
    EXPECT_THAT(checker.problems,
                ::testing::ElementsAre("NoSuchStage: the stage file cannot be read",
                                       "LevelContentBroken: no level manager at \"Nobody\""));
}

} // namespace
