#include "tutorial/StageTest.h"

#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/FindTheDifference/Difference.h"
#include "minigames/FindTheDifference/FindTheDifferenceData.h"
#include "minigames/FindTheDifference/FindTheDifferenceGameManager.h"
#include "platform/Assets.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <set>

namespace {

using game::Difference;
using game::DifferencePicture;
using game::FindTheDifferenceData;
using game::FindTheDifferenceGameManager;
using platform::SceneObject;

const std::string kPopUp = "Canvas/PopUps/PopUpFindTheDifference";
const std::string kGame = kPopUp + "/AnimationHolder/FindTheDifference";
const std::string kPictures = kGame + "/AnimationHolder/BookHolder/AnimationHolder/";

TEST(FindTheDifferenceContent, EveryPuzzleHasThreeToFiveBigPlacesInsideItsPicturesOnBothSides) {
    auto data = platform::Resources::Load<FindTheDifferenceData>("MiniGames/FindTheDifferenceData");
    ASSERT_TRUE(data);
    ASSERT_GE(data->levels.size(), 4u);
    std::set<std::string> pictures;
    for (const auto& level : data->levels) {
        for (const auto& sprite : {level.picture1, level.picture2}) {
            EXPECT_TRUE(platform::Assets::Resolve("sprites/" + sprite.path)) << sprite.path;
            EXPECT_TRUE(pictures.insert(sprite.path).second) << sprite.path << " is used twice";
        }
        EXPECT_GE(level.differences.size(), 3u) << level.picture1.path;
        EXPECT_LE(level.differences.size(), 5u) << level.picture1.path;
        std::set<DifferencePicture> sides;
        for (const auto& d : level.differences) {
            sides.insert(d.pictureId);
            EXPECT_GE(d.sizeDelta.x, 120.0f) << level.picture1.path;
            EXPECT_GE(d.sizeDelta.y, 120.0f) << level.picture1.path;
            // The place's box lies inside the 720 x 540 picture.
            const glm::vec2 centre = d.anchorMin * glm::vec2(720, 540) + glm::vec2(d.anchoredPosition3D);
            EXPECT_EQ(d.anchorMin, d.anchorMax);
            EXPECT_GE(centre.x - d.sizeDelta.x / 2, 0.0f) << level.picture1.path;
            EXPECT_LE(centre.x + d.sizeDelta.x / 2, 720.5f) << level.picture1.path;
            EXPECT_GE(centre.y - d.sizeDelta.y / 2, 0.0f) << level.picture1.path;
            EXPECT_LE(centre.y + d.sizeDelta.y / 2, 540.5f) << level.picture1.path;
        }
        EXPECT_EQ(sides.size(), 2u) << level.picture1.path << ": places on one picture only";
    }
}

class FindTheDifferenceTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameFindTheDifference");
        Step(2);
        game = Get<FindTheDifferenceGameManager>(kGame);
        ASSERT_NE(game, nullptr);
        StepSeconds(1.5f); // the stage's curtain and the pop-up's opening
        listener = SceneObject::Create("HearDone");
        listener->SetActive(false);
        auto* l = listener->AddComponent<game::GameEventListener_Int>();
        l->gameEvent = game->miniGameDone;
        l->AddListener(listener, "Record", [this](int index) {
            raised.push_back(index);
            fadingOutAtRaise = game->IsRunning("FadeOut");
        });
        listener->SetActive(true);
    }

    static std::vector<SceneObject*> Areas(const char* side) {
        std::vector<SceneObject*> out;
        SceneObject* holder = Object(kPictures + side + "/Differences");
        for (int i = 0; holder && i < holder->childCount(); ++i)
            if (!holder->GetChild(i)->IsDestroyRequested()) out.push_back(holder->GetChild(i));
        return out;
    }
    std::vector<SceneObject*> AllAreas() const {
        std::vector<SceneObject*> all = Areas("LeftPicture"), right = Areas("RightPicture");
        all.insert(all.end(), right.begin(), right.end());
        return all;
    }
    void TapAt(glm::vec2 at) {
        PointerDown(at);
        PointerUp();
    }
    static glm::vec2 CentreOfObject(SceneObject* o) {
        return platform::ScreenCentreOf(*o).value_or(glm::vec2(-1));
    }
    static platform::Image* Circle(SceneObject* area) {
        return area->GetChild(0)->GetComponent<platform::Image>();
    }
    // The puzzle on show, by its left picture.
    int ShownLevel() const {
        const auto& sprite = Get<platform::Image>(kPictures + "LeftPicture")->sprite;
        for (size_t i = 0; i < game->m_data->levels.size(); ++i)
            if (game->m_data->levels[i].picture1 == sprite) return static_cast<int>(i);
        return -1;
    }
    void Reopen() {
        Object(kPopUp)->SetActive(false);
        Object(kPopUp)->SetActive(true);
        StepSeconds(0.5f);
    }
    // A puzzle of its own: `counts[i]` places on the left picture of level i.
    std::shared_ptr<FindTheDifferenceData> Data(std::initializer_list<int> counts) {
        auto data = std::make_shared<FindTheDifferenceData>();
        int n = 0;
        for (int count : counts) {
            game::FindTheDifferenceLevel level;
            level.picture1 = {"learn/diff1_a.svg#level" + std::to_string(n)};
            level.picture2 = {"learn/diff1_b.svg"};
            for (int i = 0; i < count; ++i)
                level.differences.push_back({DifferencePicture::LeftPicture,
                                             {0.0f, 0.0f, 0.0f},
                                             {130.0f, 130.0f},
                                             {0.15f + 0.25f * static_cast<float>(i), 0.5f},
                                             {0.15f + 0.25f * static_cast<float>(i), 0.5f}});
            data->levels.push_back(level);
            ++n;
        }
        return data;
    }

    FindTheDifferenceGameManager* game = nullptr;
    SceneObject* listener = nullptr;
    std::vector<int> raised;
    bool fadingOutAtRaise = true;
};

TEST_F(FindTheDifferenceTest, BuildsOneInvisibleAreaWithAHiddenCircleForEveryPlaceOfThePuzzleShown) {
    const int level = ShownLevel();
    ASSERT_GE(level, 0);
    const auto& records = game->m_data->levels[static_cast<size_t>(level)].differences;
    EXPECT_EQ(game->toFindCount(), static_cast<int>(records.size()));
    EXPECT_EQ(game->foundCount(), 0);
    std::vector<SceneObject*> left = Areas("LeftPicture"), right = Areas("RightPicture");
    ASSERT_EQ(left.size() + right.size(), records.size());
    size_t l = 0, r = 0;
    for (const auto& record : records) {
        SceneObject* area = record.pictureId == DifferencePicture::LeftPicture ? left[l++] : right[r++];
        EXPECT_EQ(area->name, "Diff");
        auto* rect = platform::UiRect::Of(area);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin(), record.anchorMin);
        EXPECT_EQ(rect->anchorMax(), record.anchorMax);
        EXPECT_EQ(rect->sizeDelta(), record.sizeDelta);
        EXPECT_EQ(rect->anchoredPosition3D(), record.anchoredPosition3D);
        EXPECT_EQ(area->GetComponent<platform::Image>()->color, (platform::Color{1, 1, 1, 0}));
        EXPECT_TRUE(area->GetComponent<Difference>()->enabled());
        ASSERT_EQ(area->childCount(), 1);
        SceneObject* circle = area->GetChild(0);
        EXPECT_EQ(circle->name, "Diff");
        EXPECT_EQ(circle->GetComponent<platform::Image>()->sprite, game->selectorCircleSprite);
        EXPECT_TRUE(circle->GetComponent<platform::Image>()->preserveAspect);
        EXPECT_FALSE(circle->GetComponent<platform::Image>()->enabled());
        // The circle covers its area.
        EXPECT_NEAR(glm::distance(CentreOfObject(circle), CentreOfObject(area)), 0.0f, 0.5f);
    }
}

TEST_F(FindTheDifferenceTest,
       EachPlaceCountsOnceAndOnlyOnItsOwnPictureAndTheLastRaisesTheIndexBeforeTheFade) {
    std::vector<SceneObject*> areas = AllAreas();
    ASSERT_GE(areas.size(), 3u);
    const glm::vec2 pictureOffset = CentreOfObject(Object(kPictures + "RightPicture")) -
                                    CentreOfObject(Object(kPictures + "LeftPicture"));
    for (size_t i = 0; i < areas.size(); ++i) {
        SceneObject* area = areas[i];
        const bool onLeft = area->parent()->parent()->name == "LeftPicture";
        // The same spot on the other picture has nothing to find.
        TapAt(CentreOfObject(area) + (onLeft ? pictureOffset : -pictureOffset));
        EXPECT_EQ(game->foundCount(), static_cast<int>(i)) << "the other picture counted";
        EXPECT_FALSE(Circle(area)->enabled());
        TapAt(CentreOfObject(area));
        EXPECT_EQ(game->foundCount(), static_cast<int>(i + 1));
        EXPECT_TRUE(Circle(area)->enabled());
        EXPECT_EQ(Circle(area)->color, (platform::Color{1, 1, 1, 1}));
        EXPECT_FALSE(area->GetComponent<Difference>()->enabled());
        if (i + 1 < areas.size()) {
            TapAt(CentreOfObject(area)); // found already
            EXPECT_EQ(game->foundCount(), static_cast<int>(i + 1)) << "a found place counted twice";
            EXPECT_TRUE(raised.empty());
            EXPECT_TRUE(Object(kGame + "/ButtonExit")->activeSelf());
        }
    }
    ASSERT_EQ(raised, std::vector<int>{game->miniGameIndex});
    EXPECT_FALSE(fadingOutAtRaise) << "the fade started before the channel was raised";
    EXPECT_EQ(LogCount("Finished find the difference miniGame"), 1);
    EXPECT_FALSE(Object(kGame + "/ButtonExit")->activeSelf());
    EXPECT_TRUE(game->IsRunning("FadeOut"));
    StepSeconds(0.5f);
    const float alpha = Get<platform::CanvasGroup>(kGame)->alpha;
    EXPECT_LT(alpha, 0.8f);
    StepSeconds(0.2f);
    EXPECT_LT(Get<platform::CanvasGroup>(kGame)->alpha, alpha);
    StepSeconds(0.8f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf()) << "the pop-up did not close";
    EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
}

TEST_F(FindTheDifferenceTest, TheHintFlashesEveryPlaceLeftAndASecondHintStartsEveryFlashAgain) {
    std::vector<SceneObject*> areas = AllAreas();
    TapAt(CentreOfObject(areas[0]));
    game->Help();
    Step(1);
    EXPECT_TRUE(Circle(areas[0])->enabled());
    EXPECT_EQ(Circle(areas[0])->color.a, 1.0f) << "a found place's circle stays whole";
    for (size_t i = 1; i < areas.size(); ++i) {
        EXPECT_TRUE(Circle(areas[i])->enabled()) << i;
        EXPECT_LT(Circle(areas[i])->color.a, 1.0f);
    }
    StepSeconds(0.4f);
    const float faded = Circle(areas[1])->color.a;
    EXPECT_LT(faded, 0.7f);
    game->Help();
    Step(1);
    EXPECT_GT(Circle(areas[1])->color.a, faded + 0.2f) << "the second hint did not start the flash again";
    // Found while flashing: the circle goes whole at once and stays.
    TapAt(CentreOfObject(areas[1]));
    Step(2);
    EXPECT_EQ(Circle(areas[1])->color.a, 1.0f);
    StepSeconds(1.0f);
    EXPECT_TRUE(Circle(areas[1])->enabled());
    EXPECT_EQ(Circle(areas[1])->color.a, 1.0f);
    for (size_t i = 2; i < areas.size(); ++i)
        EXPECT_FALSE(Circle(areas[i])->enabled()) << i;
}

TEST_F(FindTheDifferenceTest, TheHintStopsAFadeAndAGameCaughtFadingInIsShownWhole) {
    Reopen();
    Object(kPopUp)->SetActive(false);
    Object(kPopUp)->SetActive(true);
    Step(3);
    ASSERT_TRUE(game->IsRunning("FadeIn"));
    game->Help();
    EXPECT_FALSE(game->IsRunning("FadeIn"));
    EXPECT_EQ(Get<platform::CanvasGroup>(kGame)->alpha, 1.0f);
    // Completion fades out; a hint meanwhile stops that fade too.
    for (SceneObject* area : AllAreas())
        TapAt(CentreOfObject(area));
    ASSERT_TRUE(game->IsRunning("FadeOut"));
    StepSeconds(0.2f);
    const float alpha = Get<platform::CanvasGroup>(kGame)->alpha;
    game->Help();
    StepSeconds(0.2f);
    EXPECT_EQ(Get<platform::CanvasGroup>(kGame)->alpha, alpha);
}

TEST_F(FindTheDifferenceTest, EveryLaterOpeningShowsThePuzzleDrawnAtTheOpeningBefore) {
    const int levels = static_cast<int>(game->m_data->levels.size());
    // The first opening showed a random puzzle and put the one after it next.
    EXPECT_EQ(game->nextIndex(), (ShownLevel() + 1) % levels);
    std::set<int> shown;
    for (int i = 0; i < 12; ++i) {
        const int expected = game->nextIndex();
        Reopen();
        EXPECT_EQ(ShownLevel(), expected);
        EXPECT_EQ(game->foundCount(), 0);
        EXPECT_EQ(AllAreas().size(), game->m_data->levels[static_cast<size_t>(expected)].differences.size());
        shown.insert(expected);
    }
    EXPECT_GT(shown.size(), 1u) << "the draw never moved";
}

TEST_F(FindTheDifferenceTest, WithOneLevelEveryOpeningShowsItAndThreePlacesCompleteOnTheThirdTap) {
    game->m_data = Data({3});
    for (int opening = 0; opening < 3; ++opening) {
        Reopen();
        EXPECT_EQ(ShownLevel(), 0);
        std::vector<SceneObject*> areas = AllAreas();
        ASSERT_EQ(areas.size(), 3u);
        raised.clear();
        TapAt(CentreOfObject(areas[0]));
        TapAt(CentreOfObject(areas[0]));
        TapAt(CentreOfObject(areas[1]));
        EXPECT_TRUE(raised.empty());
        TapAt(CentreOfObject(areas[2]));
        EXPECT_EQ(raised.size(), 1u);
        StepSeconds(1.5f); // the pop-up closes
        EXPECT_FALSE(Object(kPopUp)->activeSelf());
    }
}

TEST_F(FindTheDifferenceTest, BadDataIsReportedAndTheChildCanStillLeave) {
    struct Case {
        const char* name;
        std::shared_ptr<FindTheDifferenceData> data;
        const char* log;
    };
    const Case cases[] = {
        {"no levels", std::make_shared<FindTheDifferenceData>(), "has no levels"},
        {"no data", nullptr, "m_data is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->m_data = c.data;
        Reopen();
        EXPECT_TRUE(LogContains(c.log));
        EXPECT_TRUE(Object(kGame + "/ButtonExit")->activeInHierarchy());
        game->Help();
        game->LoadLevel(0);
        EXPECT_TRUE(LogContains("there is no level 0"));
        Tap(kGame + "/ButtonExit");
        StepSeconds(1.5f);
        EXPECT_FALSE(Object(kPopUp)->activeSelf()) << "the exit button did not close the pop-up";
        Object(kPopUp)->SetActive(true);
    }
    // A level without places never completes and never breaks.
    game->m_data = Data({0});
    Reopen();
    EXPECT_EQ(game->toFindCount(), 0);
    game->Help();
    StepSeconds(0.5f);
    EXPECT_TRUE(raised.empty());
}

} // namespace
