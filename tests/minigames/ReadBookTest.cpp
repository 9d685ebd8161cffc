#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "minigames/ReadBook/MiniGameReadBook.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using game::MiniGameReadBook;
using platform::SceneObject;

const std::string kPopUp = "Canvas/PopUps/PopUpReadBook";
const std::string kBook = kPopUp + "/AnimationHolder/Book";

class ReadBookTest : public testing_support::StageTest {
protected:
    // Loads the fixture whose book opens as it starts; `pages` (when given) keeps that many of the
    // book's pages.
    MiniGameReadBook* Open(int pages = -1) {
        EXPECT_TRUE(platform::Stages::Load("MiniGameReadBook"));
        platform::Engine::Get().SwitchStageNow();
        auto* book = Get<MiniGameReadBook>(kBook);
        if (book && pages >= 0) book->pages.resize(static_cast<size_t>(pages));
        SceneObject* counter = SceneObject::Create("CountDone");
        counter->SetActive(false);
        auto* listener = counter->AddComponent<game::GameEventListener>();
        listener->gameEvent = platform::Resources::Load<game::GameEvent>("MiniGames/ReadBookDone");
        listener->AddListener(counter, "Count", [this] { ++raised; });
        counter->SetActive(true);
        StepSeconds(1.0f);
        return book;
    }
    static std::string Left() { return Get<platform::Text>(kBook + "/TextLeft")->text; }
    static std::string Picture() { return Get<platform::Image>(kBook + "/Picture")->sprite.path; }
    void Press() { Tap(kBook + "/ButtonNextPage"); }

    int raised = 0;
};

TEST_F(ReadBookTest, ThePageChangesHalfwayThroughTheTurnAndTheNextPressCountsAfterOneAndAHalfSeconds) {
    MiniGameReadBook* book = Open();
    ASSERT_NE(book, nullptr);
    ASSERT_GE(book->pages.size(), 5u); // the bedtime story
    EXPECT_EQ(Left(), book->pages[0].textLeft);
    EXPECT_EQ(Picture(), "book.svg#page1");
    Press();
    EXPECT_EQ(StateOf(kBook), "NextPage");
    StepSeconds(0.45f);
    EXPECT_EQ(Left(), book->pages[0].textLeft); // not yet
    StepSeconds(0.1f);
    EXPECT_EQ(Left(), book->pages[1].textLeft);
    EXPECT_EQ(Picture(), "book.svg#page2");
    StepSeconds(0.8f); // 1.35 s after the press: still turning, a press is ignored
    Press();
    StepSeconds(0.1f);
    EXPECT_EQ(book->currentPage(), 1);
    Press(); // 1.5 s after the first: counts
    EXPECT_EQ(book->currentPage(), 2);
    Press(); // a quick double press turns one page
    StepSeconds(1.6f);
    EXPECT_EQ(book->currentPage(), 2);
    EXPECT_EQ(Left(), book->pages[2].textLeft);
    EXPECT_EQ(raised, 0);
}

TEST_F(ReadBookTest, TheLastPressFinishesTheBookOnceAndItStaysReadForTheStage) {
    struct Case {
        int pages;
        int turns; // page-turn animations before the finishing press
    };
    for (const Case c : {Case{3, 2}, Case{1, 0}, Case{6, 5}}) {
        raised = 0;
        MiniGameReadBook* book = Open(c.pages);
        ASSERT_NE(book, nullptr);
        for (int i = 0; i < c.turns; ++i) {
            Press();
            EXPECT_EQ(StateOf(kBook), "NextPage") << c.pages;
            StepSeconds(1.6f);
        }
        EXPECT_EQ(raised, 0) << c.pages;
        EXPECT_EQ(StateOf(kBook), "BookIdle");
        Press();
        EXPECT_EQ(StateOf(kBook), "BookIdle") << c.pages; // finishing turns no page
        EXPECT_EQ(raised, 1) << c.pages;
        const std::string last = Left();
        Press(); // while the pop-up closes
        StepSeconds(1.3f);
        EXPECT_EQ(raised, 1) << c.pages;
        EXPECT_FALSE(Object(kPopUp)->activeSelf()) << c.pages;
        EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
        // Opened again in the same stage: the last page, and no press counts.
        Tap("Canvas/Content/ButtonOpen");
        StepSeconds(1.0f);
        Press();
        StepSeconds(1.6f);
        EXPECT_EQ(Left(), last);
        EXPECT_EQ(raised, 1) << c.pages;
    }
}

TEST_F(ReadBookTest, ABookWithoutPagesSaysSoAndFinishesOnTheFirstPress) {
    Open(0);
    EXPECT_TRUE(LogContains("MiniGameReadBook on " + kBook + ": the book has no pages"));
    Press();
    EXPECT_EQ(raised, 1);
}

TEST_F(ReadBookTest, WithoutItsChannelTheEndIsNamedAndTheBookStillCloses) {
    MiniGameReadBook* book = Open(1);
    ASSERT_NE(book, nullptr);
    book->actionDoneInPhase = nullptr;
    Press();
    EXPECT_TRUE(
        LogContains("MiniGameReadBook on " + kBook + ": actionDoneInPhase is not set; nobody hears the end"));
    EXPECT_EQ(raised, 0);
    StepSeconds(1.3f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf()); // the child is not left in the book
}

} // namespace
