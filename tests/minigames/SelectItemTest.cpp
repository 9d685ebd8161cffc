#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "minigames/SelectItem/DataHolder.h"
#include "minigames/SelectItem/PopUpSelectItem.h"
#include "platform/Format.h"
#include "platform/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/UiRect.h"
#include "shell/GlobalVariables.h"

#include <memory>

namespace {

using game::PopUpSelectItem;
using platform::SceneObject;

const std::string kPopUp = "Canvas/PopUps/PopUpBathToys";
const std::string kList = kPopUp + "/AnimationHolder/List/Content/";

class SelectItemTest : public testing_support::StageTest {
protected:
    void TearDown() override {
        game::GlobalVariables::selectedCharacter.clear();
        StageTest::TearDown();
    }
    PopUpSelectItem* Open(const std::string& baby) {
        game::GlobalVariables::selectedCharacter = baby;
        LoadStage("MiniGameSelectItem");
        StepSeconds(1.0f);
        return Get<PopUpSelectItem>(kPopUp);
    }
    static std::string Picture() {
        return Get<platform::Image>(kPopUp + "/AnimationHolder/Frame/Picture")->sprite.path;
    }
    static bool Locked(const std::string& choice) {
        return Object(kList + choice + "/LockedHolder")->activeSelf();
    }
    static bool Marked(const std::string& choice) {
        return Object(kList + choice + "/SelectedImage")->activeSelf();
    }

    // A pop-up built in code: a content holder with `padding` above and below and `spacing`
    // between the buttons, the list "ContentData/<prefix>Boy".
    PopUpSelectItem* Build(const std::string& prefix, float padding, float spacing) {
        SceneObject* root = SceneObject::Create("PopUp");
        root->SetActive(false);
        SceneObject* content = SceneObject::Create("Content", root);
        platform::UiRect::Ensure(*content);
        auto* layout = content->AddComponent<platform::ListLayout>();
        layout->paddingTop = layout->paddingBottom = padding;
        layout->spacing = spacing;
        auto* popUp = root->AddComponent<PopUpSelectItem>();
        popUp->ItemsNamePrefix = prefix;
        popUp->contentHolder = &content->transform();
        popUp->itemTemplate = platform::Resources::Load<platform::Template>("MiniGames/SelectItemChoice");
        root->SetActive(true);
        return popUp;
    }
};

TEST_F(SelectItemTest, TheChosenCharactersListIsBuiltWithItsNamesPicturesAndLocks) {
    struct Case {
        const char* baby;
        const char* prefix;
        const char* firstPicture;
    };
    for (const Case c : {Case{"BabyGirl", "BathToysGirl", "bath_choices.svg#duck_pink"},
                         Case{"BabyBoy", "BathToysBoy", "bath_choices.svg#duck_yellow"},
                         Case{"", "BathToysBoy", "bath_choices.svg#duck_yellow"}}) {
        platform::Log::ClearCapture();
        PopUpSelectItem* popUp = Open(c.baby);
        ASSERT_NE(popUp, nullptr) << c.baby;
        EXPECT_EQ(popUp->ItemsNamePrefix, c.prefix);
        SceneObject* content = Object(kList.substr(0, kList.size() - 1));
        ASSERT_EQ(content->childCount(), 5) << c.baby;
        for (int i = 0; i < 5; ++i) {
            const std::string name = std::string(c.prefix) + "_" + std::to_string(i);
            EXPECT_EQ(content->GetChild(i)->name, name);
            EXPECT_EQ(Locked(name), i >= 3) << name; // the last two wait for a video
            EXPECT_EQ(Get<platform::Image>(kList + name + "/ItemImage")->sprite.path,
                      popUp->data()->items[static_cast<size_t>(i)].item.sprite.path);
        }
        EXPECT_EQ(Get<platform::Image>(kList + c.prefix + "_0/ItemImage")->sprite.path, c.firstPicture);
        EXPECT_EQ(popUp->lastCreated(), content->GetChild(4));
        EXPECT_TRUE(LogContains("Content height 790"));
    }
}

TEST_F(SelectItemTest, TheContentIsThreeHundredWideAndAsHighAsItsButtonsSpacingAndMargins) {
    struct Case {
        const char* prefix;
        float padding, spacing, height;
        int buttons;
    };
    for (const Case c : {Case{"FourChoices", 20, 10, 680, 4}, Case{"FourChoices", 0, 0, 600, 4},
                         Case{"NoSuchList", 20, 10, 40, 0}}) {
        platform::Log::ClearCapture();
        PopUpSelectItem* popUp = Build(c.prefix, c.padding, c.spacing);
        auto* rect = dynamic_cast<platform::UiRect*>(popUp->contentHolder.Get());
        EXPECT_EQ(rect->sizeDelta(), glm::vec2(300.0f, c.height)) << c.prefix;
        EXPECT_EQ(popUp->contentHolder->childCount(), c.buttons);
        EXPECT_EQ(LogCount("Content height " + platform::FormatFloat(c.height)), 1);
        platform::SceneObject::DestroyImmediate(&popUp->sceneObject());
    }
    // The missing list is named once, with the full path the pop-up looked for.
    EXPECT_EQ(LogCount("\"ContentData/NoSuchListBoy\""), 1);
}

TEST_F(SelectItemTest, AChoiceShowsOnTheFrameAndConfirmingRaisesTheChannelOnceAndCloses) {
    Open("BabyGirl");
    SceneObject* counter = SceneObject::Create("CountDone");
    counter->SetActive(false);
    auto* listener = counter->AddComponent<game::GameEventListener>();
    listener->gameEvent = platform::Resources::Load<game::GameEvent>("MiniGames/SelectItemDone");
    int raised = 0;
    listener->AddListener(counter, "Count", [&raised] { ++raised; });
    counter->SetActive(true);
    EXPECT_EQ(Picture(), "select_items.svg#choice_none");
    Tap(kList + "BathToysGirl_2");
    EXPECT_EQ(Picture(), "bath_choices.svg#whale_pink");
    EXPECT_TRUE(Marked("BathToysGirl_2"));
    Tap(kList + "BathToysGirl_0");
    EXPECT_EQ(Picture(), "bath_choices.svg#duck_pink");
    EXPECT_TRUE(Marked("BathToysGirl_0"));
    EXPECT_FALSE(Marked("BathToysGirl_2"));
    // A locked choice is covered by its lock: tapping it offers the video, the picture stays.
    Tap(kList + "BathToysGirl_4");
    EXPECT_EQ(Picture(), "bath_choices.svg#duck_pink");
    EXPECT_TRUE(LogContains("BathToysGirl_4: no ads manager to offer a video"));
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    Tap(kPopUp + "/AnimationHolder/ButtonDone"); // a second tap while it closes
    StepSeconds(1.3f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    EXPECT_EQ(Picture(), "bath_choices.svg#duck_pink"); // the choice stays
}

TEST_F(SelectItemTest, WithoutItsChannelTheEndIsNamedAndThePopUpStillCloses) {
    PopUpSelectItem* popUp = Open("BabyGirl");
    ASSERT_NE(popUp, nullptr);
    popUp->actionDoneInPhase = nullptr;
    Tap(kList + "BathToysGirl_1");
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    EXPECT_TRUE(
        LogContains("PopUpSelectItem on " + kPopUp + ": actionDoneInPhase is not set; nobody hears the end"));
    StepSeconds(1.3f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    EXPECT_FALSE(Object("Canvas/Content/DoneMark")->activeSelf()); // nobody heard it
}

TEST_F(SelectItemTest, TheLevelsPreselectionMarksTheFirstChoiceAndOptionallyShowsIt) {
    PopUpSelectItem* popUp = Open("BabyBoy");
    popUp->MarkFirstChoice(false);
    EXPECT_TRUE(Marked("BathToysBoy_0"));
    EXPECT_EQ(Picture(), "select_items.svg#choice_none");
    popUp->MarkFirstChoice(true);
    EXPECT_EQ(Picture(), "bath_choices.svg#duck_yellow");
    // An empty list has nothing to preselect, and says so.
    PopUpSelectItem* empty = Build("NoSuchList", 20, 10);
    empty->MarkFirstChoice(true);
    EXPECT_TRUE(LogContains("no choice to preselect"));
}

} // namespace
