#include "levels/CareLevelStageTest.h"
#include "support/ScreenShapes.h"

#include "levels/BirthdayLevelManager.h"
#include "levels/Cake.h"
#include "minigames/SelectItem/DataHolder.h"
#include "platform/Assets.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <gmock/gmock.h>
#include <string>

using namespace testing_support;
using game::BirthdayLevelManager;
using platform::SceneObject;

namespace {

const std::string kC = "Canvas/Content/";
const char* const kCategories[] = {"Hats", "Cakes", "Glasses", "Balloons", "Decorations"};

class BirthdayLevelTest : public CareLevelStageTest {
protected:
    BirthdayLevelManager* Load() {
        EXPECT_TRUE(platform::Stages::Load("Gameplay_Birthday"));
        Step(2);
        SceneObject* o = SceneObject::Find("BirthdayLevel");
        level = o ? o->GetComponent<BirthdayLevelManager>() : nullptr;
        return level;
    }
    static SceneObject* At(const std::string& path) { return SceneObject::FindPath(kC + path, true); }
    // What a press of the category button does.
    void OpenCategory(int category) {
        platform::EventSystem::SetSelected(At(std::string("Categories/Category") + kCategories[category]));
        level->SelectCategory();
    }
    // What a press of choice `k` of the open category does.
    void Choose(int category, int k) {
        platform::EventSystem::SetSelected(
            At(std::string("Panels/Panel") + kCategories[category] + "/Choice" + std::to_string(k)));
        level->CheckIfCategoryIsDone();
    }
    static SceneObject* CakeHolder() { return At("Party/Accessories/CakeHolder"); }
    static platform::Image* Balloon() {
        return At("Party/Accessories/BalloonHolder/Balloon")->GetComponent<platform::Image>();
    }
    static int Sounds(const char* clip) {
        int n = 0;
        for (const auto& e : platform::Engine::Get().GetSystem<platform::AudioSystem>()->events())
            if (e.kind == platform::AudioEventKind::Play && e.clip.find(clip) != std::string::npos) ++n;
        return n;
    }
    BirthdayLevelManager* level = nullptr;
};

TEST_F(BirthdayLevelTest, WideScreensShrinkThePartyFromOnePointSixAndMoreFromTwo) {
    struct Case {
        int width;
        float scale;
    };
    for (const Case c : {Case{1440, 1.0f}, Case{1620, 1.0f}, Case{1728, 0.8f}, Case{1836, 0.8f},
                         Case{1920, 0.8f}, Case{2159, 0.8f}, Case{2160, 0.7f}, Case{2520, 0.7f}}) {
        platform::Screen::SetSize(c.width, 1080);
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(At("Party")->transform().localScale(), glm::vec3(c.scale)) << c.width;
    }
}

TEST_F(BirthdayLevelTest, EachCategoryCountsOnceAndTheLastEndsTheLevel) {
    Load();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(At("ButtonNext")->activeSelf());
    OpenCategory(0);
    EXPECT_TRUE(At("Panels/PanelHats")->activeSelf());
    for (int k : {0, 2, 1})
        Choose(0, k);
    EXPECT_EQ(LogCount("currentCategoryIndex 0"), 1);
    EXPECT_EQ(level->actionsDoneInPhaseCount(), 1);
    EXPECT_TRUE(At("Categories/CategoryHats/Done")->activeSelf());
    EXPECT_EQ(At("Party/Accessories/Hat")->GetComponent<platform::Image>()->sprite.path,
              "party_items.svg#hat_1");
    OpenCategory(2);
    EXPECT_FALSE(At("Panels/PanelHats")->activeSelf());
    Choose(2, 2);
    OpenCategory(1);
    Choose(1, 0);
    OpenCategory(3);
    Choose(3, 1); // the first balloon flies away
    StepSeconds(2.1f);
    Choose(3, 1);
    EXPECT_FALSE(level->levelFinishedState());
    OpenCategory(4);
    Choose(4, 2);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Level is done"));
    EXPECT_TRUE(At("ButtonNext")->activeSelf());
    EXPECT_TRUE(At("Misc/Confetti")->activeSelf()); // the last choice still applies
}

TEST_F(BirthdayLevelTest, TheFirstBalloonFliesAwayWithEveryButtonAtRestAndTheSecondStays) {
    Load();
    OpenCategory(3);
    Choose(3, 0);
    EXPECT_FALSE(level->doneCategories()[3]);
    EXPECT_FALSE(LogContains("currentCategoryIndex 3"));
    EXPECT_TRUE(level->balloonFlownAway());
    Step(1);
    EXPECT_EQ(std::string(At("Party/Accessories/BalloonHolder/Balloon")
                              ->GetComponent<platform::AnimationController>()
                              ->GetCurrentState(0)
                              .name),
              "BalloonAway");
    auto* canvasHits = SceneObject::Find("Canvas")->GetComponent<platform::HitTester>();
    EXPECT_FALSE(canvasHits->enabled());
    StepSeconds(1.9f);
    EXPECT_FALSE(canvasHits->enabled());
    EXPECT_TRUE(Balloon()->enabled());
    StepSeconds(0.15f);
    EXPECT_TRUE(canvasHits->enabled());
    EXPECT_FALSE(Balloon()->enabled()); // gone: no balloon is left
    Choose(3, 2);
    EXPECT_TRUE(level->doneCategories()[3]);
    EXPECT_TRUE(Balloon()->enabled());
    EXPECT_EQ(Balloon()->sprite.path, "party_items.svg#balloon_2");
    StepSeconds(2.1f);
    EXPECT_TRUE(Balloon()->enabled()); // the second one stays
}

TEST_F(BirthdayLevelTest, OneCakeStandsHoweverOftenOneIsChosen) {
    Load();
    OpenCategory(1);
    for (int k : {0, 1, 2, 2}) // the last two in one frame
        Choose(1, k);
    Step(1);
    ASSERT_EQ(CakeHolder()->childCount(), 1);
    EXPECT_EQ(CakeHolder()->GetChild(0)->name, "Cake2");
    Choose(1, 0);
    Step(1);
    ASSERT_EQ(CakeHolder()->childCount(), 1);
    EXPECT_EQ(CakeHolder()->GetChild(0)->name, "Cake0");
}

TEST_F(BirthdayLevelTest, CandlesBlowOutOnceAndAShownCakeBurnsAgain) {
    Load();
    OpenCategory(1);
    Choose(1, 1);
    Step(1);
    SceneObject* cakeObject = CakeHolder()->GetChild(0);
    auto* cake = cakeObject->GetComponent<game::Cake>();
    auto flames = cakeObject->GetComponentsInChildren<platform::AnimationController>();
    ASSERT_EQ(flames.size(), 3u);
    for (auto* flame : flames)
        EXPECT_EQ(std::string(flame->GetCurrentState(0).name), "FlameIdle");
    const int before = Sounds("Blower");
    cake->BlowCandles();
    Step(2);
    cake->BlowCandles();
    Step(2);
    EXPECT_TRUE(cake->candlesAreOut());
    for (auto* flame : flames)
        EXPECT_EQ(std::string(flame->GetCurrentState(0).name), "BlowCandle");
    EXPECT_EQ(Sounds("Blower") - before, 3); // one blow: each of the three flames once
    cakeObject->SetActive(false);
    cakeObject->SetActive(true);
    Step(1);
    EXPECT_FALSE(cake->candlesAreOut());
    for (auto* flame : flames)
        EXPECT_EQ(std::string(flame->GetCurrentState(0).name), "FlameIdle");
}

TEST_F(BirthdayLevelTest, TheDiscoBallSwitchesTheMusicAndTheFirstDecorationEntryBringsItBack) {
    Load();
    OpenCategory(4);
    Choose(4, 3);
    level->DiscoBallMusicChange();
    EXPECT_TRUE(At("Misc/DiscoBall")->activeSelf());
    const int music = Sounds("GameplayMusic");
    EXPECT_GE(Sounds("GameplayDisco"), 1);
    Choose(4, 1);
    Choose(4, 0);
    for (const char* decoration : {"Garland", "Confetti", "DiscoBall"})
        EXPECT_FALSE(At(std::string("Misc/") + decoration)->activeSelf()) << decoration;
    EXPECT_EQ(Sounds("GameplayMusic"), music + 1);
}

TEST_F(BirthdayLevelTest, ShortListsAndAMissingCakeAreReportedAndThePartyGoesOn) {
    Load();
    level->hats->items.resize(1);
    level->cakes->items[1].item.objectTemplate.reset();
    OpenCategory(0);
    Choose(0, 2);
    EXPECT_TRUE(LogContains("hats has no entry 2 (it has 1); the choice is not shown"));
    EXPECT_TRUE(level->doneCategories()[0]);
    OpenCategory(1);
    Choose(1, 1);
    EXPECT_TRUE(LogContains("the cake of entry 1 has no template; the cake stays as it is"));
    EXPECT_EQ(CakeHolder()->childCount(), 0);
    EXPECT_TRUE(level->doneCategories()[1]);
}

// A choice shows what it gives: its picture, kept in proportion, fills at least a third of the card's
// picture area in both directions (a long garland squeezed into a card reads as a thin line).
TEST_F(BirthdayLevelTest, EveryChoicePictureIsBigEnoughInItsCardToSeeWhatItIs) {
    ASSERT_NE(Load(), nullptr);
    int looked = 0;
    for (const char* category : kCategories) {
        SceneObject* panel = At(std::string("Panels/Panel") + category);
        ASSERT_NE(panel, nullptr) << category;
        for (int k = 0; k < panel->childCount(); ++k) {
            SceneObject* choice = panel->GetChild(k);
            SceneObject* picture = choice->FindChild("ItemImage");
            auto* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
            if (!image || image->sprite.Empty()) continue;
            SCOPED_TRACE(choice->Path() + " " + image->sprite.path);
            const platform::SpritePath sprite = platform::SpritePath::Parse(image->sprite.path);
            const auto file = platform::Assets::Resolve("sprites/" + sprite.file);
            ASSERT_TRUE(file);
            std::string error;
            auto svg = platform::SvgRasterizer::Open(file->string(), error);
            ASSERT_NE(svg, nullptr) << error;
            const auto bounds = svg->Bounds(sprite.id, error);
            ASSERT_TRUE(bounds) << error;
            const glm::vec2 box = platform::UiRect::Of(picture)->rect().size();
            const glm::vec2 drawn =
                image->preserveAspect
                    ? platform::Image::FitToAspect(box, static_cast<float>(bounds->Aspect()))
                    : box;
            EXPECT_GE(drawn.x, box.x / 3.0f);
            EXPECT_GE(drawn.y, box.y / 3.0f);
            ++looked;
        }
    }
    EXPECT_GE(looked, 10);
}

// The garland hangs along the top of the room: with the banner showing it hangs below it, at every
// screen shape, so the chosen decoration is seen whole.
TEST_F(BirthdayLevelTest, TheGarlandHangsBelowTheBannerAtEveryShape) {
    InstallDefaultAds();
    for (const ScreenShape& shape : kLandscapeShapes) {
        SCOPED_TRACE(shape.name);
        platform::Screen::SetSize(shape.width, shape.height);
        ASSERT_NE(Load(), nullptr);
        StepSeconds(0.6f);
        const float bannerBottom = BannerBottomPixels();
        ASSERT_LT(bannerBottom, static_cast<float>(shape.height)) << "the banner shows";
        SceneObject* garland = At("Misc/Garland");
        ASSERT_NE(garland, nullptr);
        garland->SetActive(true); // as the garland choice does
        Step(1);
        platform::Canvas* canvas = platform::Canvas::RootOf(*garland);
        ASSERT_NE(canvas, nullptr);
        glm::vec3 corners[4];
        platform::UiRect::Of(garland)->GetWorldCorners(corners);
        const float top = canvas->camera()->WorldToScreenPoint(corners[1]).y; // pixels, from the bottom
        EXPECT_LE(top, bannerBottom + 0.5f);
        EXPECT_GE(top, bannerBottom - 40.0f) << "still along the top of the room";
    }
    ForgetAds();
}

TEST_F(BirthdayLevelTest, EveryTapTargetFitsAtEveryScreenShapeWithEveryPanelOpen) {
    TapTargetRules rules;
    rules.prepare = [] {
        SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true);
        SceneObject* panels = SceneObject::FindPath("Canvas/Content/Panels", true);
        for (int i = 0; i < panels->childCount(); ++i) { // they share one place: each is checked, open
            panels->GetChild(i)->SetActive(true);
            panels->GetChild(i)->GetComponent<platform::AnimationController>()->SetBool("IsOpen", true);
        }
    };
    EXPECT_GT(ExpectTapTargetsFit("Gameplay_Birthday", rules), 0);
}

} // namespace
