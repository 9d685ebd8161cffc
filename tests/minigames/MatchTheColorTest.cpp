#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/MatchTheColor/MatchTheColorGameManager.h"
#include "minigames/MatchTheColor/MatchTheColorItem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineGraphic.h"
#include "tutorial/TutorialController.h"

#include <memory>

namespace {

using game::MatchTheColorGameManager;
using game::MatchTheColorItem;

const std::string kPopUp = "Canvas/PopUps/PopUpMatchTheColor";
const std::string kGame = kPopUp + "/AnimationHolder/Body";
const std::string kBook = kGame + "/AnimationHolder/BookHolder/AnimationHolder/";

std::string Fruit(const std::string& name) {
    return kBook + "Fruits/" + name;
}
std::string Shape(const std::string& name) {
    return kBook + "ColorShape/" + name;
}

class MatchTheColorTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameMatchTheColor");
        Step(2); // the stage opens the pop-up before its first frame
        StepSeconds(1.5f);
        manager = Get<MatchTheColorGameManager>(kGame);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->actionDoneInPhase, nullptr);
        listener = platform::SceneObject::Create("CountDone");
        listener->SetActive(false);
        auto* l = listener->AddComponent<game::GameEventListener>();
        l->gameEvent = manager->actionDoneInPhase;
        int* counter = &done;
        l->AddListener(listener, "Count", [counter] { ++*counter; });
        listener->SetActive(true);
    }
    static MatchTheColorItem* Item(const std::string& path) { return Get<MatchTheColorItem>(path); }
    // Presses on one item, moves over to the other in steps and lets go.
    void DrawLine(const std::string& from, const std::string& to) {
        DragTo(CentreOf(from), CentreOf(to), 12);
        PointerUp();
    }
    // Where the item's line ends, in screen pixels.
    static glm::vec2 LineEndOnScreen(MatchTheColorItem& item) {
        platform::LineGraphic* line = item.line();
        const glm::vec3 world = line->transform().TransformPoint(glm::vec3(item.endPoint(), 0.0f));
        const platform::Camera* camera = platform::Canvas::RootOf(line->sceneObject())->camera();
        return glm::vec2(camera->WorldToScreenPoint(world));
    }

    MatchTheColorGameManager* manager = nullptr;
    platform::SceneObject* listener = nullptr;
    int done = 0;
};

TEST_F(MatchTheColorTest, EachFruitColourIsListedOnceAndEveryItemStartsInPlay) {
    EXPECT_EQ(manager->colorsToMatch(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(manager->Fruits().size(), 4u);
    ASSERT_EQ(manager->Shapes().size(), 4u);
    for (MatchTheColorItem* item : manager->Fruits()) {
        EXPECT_TRUE(item->enabled());
        EXPECT_EQ(item->endPoint(), glm::vec2(0.0f));
    }
    // The opening fade is over and the exit is offered outside the playroom.
    EXPECT_GE(manager->GetComponent<platform::CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(Object(kGame + "/ButtonExit")->activeInHierarchy());
}

TEST_F(MatchTheColorTest, ALineStaysOnlyBetweenItemsOfOneColourInEitherDirection) {
    struct Case {
        std::string from, to;
        bool joins;
    };
    const Case cases[] = {
        {Fruit("Apple"), Shape("Star"), false},   // red onto yellow
        {Fruit("Apple"), Fruit("Banana"), false}, // two fruits of other colours
        {Fruit("Apple"), Shape("Heart"), true},   // red onto red
        {Shape("Star"), Fruit("Banana"), true},   // from the shape back to its fruit
        {Shape("Circle"), Shape("Square"), false},
    };
    size_t left = 4;
    for (const Case& c : cases) {
        MatchTheColorItem* from = Item(c.from);
        MatchTheColorItem* to = Item(c.to);
        DrawLine(c.from, c.to);
        if (c.joins) --left;
        EXPECT_EQ(manager->colorsToMatch().size(), left) << c.from << " -> " << c.to;
        EXPECT_EQ(from->enabled(), !c.joins) << c.from;
        EXPECT_EQ(to->enabled(), !c.joins) << c.to;
        if (!c.joins) {
            EXPECT_EQ(from->endPoint(), glm::vec2(0.0f)) << "a wrong line collapses when the finger lifts";
            continue;
        }
        // The line joins the two items' origins, and stays after the finger lifted.
        const glm::vec2 end = LineEndOnScreen(*from);
        const glm::vec2 target = LineEndOnScreen(*to); // its line is a point at its origin
        EXPECT_NEAR(end.x, target.x, 0.5f) << c.from;
        EXPECT_NEAR(end.y, target.y, 0.5f) << c.from;
        EXPECT_TRUE(to->isMatched());
    }
    EXPECT_EQ(done, 0);
    EXPECT_EQ(MatchTheColorGameManager::startedMatching.Get(), nullptr);
}

TEST_F(MatchTheColorTest, AJoinedItemTakesNoMoreLines) {
    DrawLine(Fruit("Apple"), Shape("Heart"));
    ASSERT_EQ(manager->colorsToMatch().size(), 3u);
    // Starting on the joined heart draws nothing; its apple's line stays.
    const glm::vec2 appleEnd = Item(Fruit("Apple"))->endPoint();
    DrawLine(Shape("Heart"), Fruit("Apple"));
    EXPECT_EQ(Item(Shape("Heart"))->endPoint(), glm::vec2(0.0f));
    EXPECT_EQ(Item(Fruit("Apple"))->endPoint(), appleEnd);
    EXPECT_EQ(manager->colorsToMatch().size(), 3u);
}

TEST_F(MatchTheColorTest, TheLineEndsUnderTheFingerAtEveryScreenShape) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1440, 1080}, Case{1920, 1080}, Case{2520, 1080}, Case{1080, 810}}) {
        platform::Screen::SetSize(c.width, c.height);
        LoadStage("MiniGameMatchTheColor");
        Step(2);
        StepSeconds(1.5f);
        MatchTheColorItem* apple = Item(Fruit("Apple"));
        ASSERT_NE(apple, nullptr);
        const glm::vec2 from = CentreOf(Fruit("Apple"));
        const glm::vec2 finger = from + glm::vec2(100.0f, -37.0f);
        DragTo(from, finger, 6);
        const glm::vec2 end = LineEndOnScreen(*apple);
        EXPECT_NEAR(end.x, finger.x, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(end.y, finger.y, 0.5f) << c.width << "x" << c.height;
        PointerUp();
        EXPECT_EQ(apple->endPoint(), glm::vec2(0.0f));
    }
}

TEST_F(MatchTheColorTest, AtOnePixelPerUnitADragHundredPixelsRightEndsAtHundredNought) {
    // 16:9 at 1920 x 1080 is one pixel per interface unit, and the open pop-up is at scale 1.
    MatchTheColorItem* apple = Item(Fruit("Apple"));
    const glm::vec2 from = CentreOf(Fruit("Apple"));
    DragTo(from, from + glm::vec2(100.0f, 0.0f), 5);
    EXPECT_NEAR(apple->endPoint().x, 100.0f, 1e-3f);
    EXPECT_NEAR(apple->endPoint().y, 0.0f, 1e-3f);
    PointerUp();
}

TEST_F(MatchTheColorTest, TheLastColourRaisesTheChannelOnceAndFadesOutIn51Steps) {
    DrawLine(Fruit("Apple"), Shape("Heart"));
    DrawLine(Fruit("Banana"), Shape("Star"));
    DrawLine(Fruit("Grapes"), Shape("Square"));
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(LogContains("MATCH THE COLOR IGRA ZAVRSENA!!!"));
    // The drag has begun before the finger reaches the circle; the fade starts in that frame.
    PointerDown(CentreOf(Fruit("Pear")));
    PointerMove(CentreOf(Fruit("Pear")) + glm::vec2(60.0f, 0.0f));
    auto* group = manager->GetComponent<platform::CanvasGroup>();
    ASSERT_GE(group->alpha, 1.0f);
    float last = group->alpha;
    int steps = 0;
    PointerMove(CentreOf(Shape("Circle")));
    if (group->alpha != last) ++steps;
    last = group->alpha;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(LogCount("MATCH THE COLOR IGRA ZAVRSENA!!!"), 1);
    EXPECT_FALSE(Object(kGame + "/ButtonExit")->activeSelf());
    // The fade: one step of -0.02 a frame from 1 until it is no longer above 0.
    for (int frame = 0; frame < 200 && manager->IsRunning("Closing"); ++frame) {
        PointerUp();
        if (group->alpha != last) ++steps;
        last = group->alpha;
    }
    EXPECT_EQ(steps, 51);
    EXPECT_LE(group->alpha, 0.0f);
    StepSeconds(1.0f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(manager->colorsToMatch().empty());
}

TEST_F(MatchTheColorTest, TheEndTakesTheIndexedChannelFirstThenThePlainOneThenALogLine) {
    struct Case {
        bool indexed, plain;
        int expectIndexed, expectPlain;
        bool logged;
    };
    const Case cases[] = {
        {true, true, 1, 0, false},
        {false, true, 0, 1, false},
        {false, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        LoadStage("MiniGameMatchTheColor");
        Step(2);
        StepSeconds(1.5f);
        platform::Log::ClearCapture();
        auto* game = Get<MatchTheColorGameManager>(kGame);
        auto indexed = std::make_shared<game::GameEvent_Int>();
        game->miniGameIndex = 7;
        game->miniGameDone = c.indexed ? indexed : nullptr;
        auto plain = game->actionDoneInPhase;
        if (!c.plain) game->actionDoneInPhase = nullptr;
        int indexedRaised = 0;
        platform::SceneObject* hears = platform::SceneObject::Create("Indexed");
        hears->SetActive(false);
        auto* l = hears->AddComponent<game::GameEventListener_Int>();
        l->gameEvent = indexed;
        l->AddListener(l, "Count", [&](int value) { indexedRaised += value == 7 ? 1 : 100; });
        int plainRaised = 0;
        auto* p = hears->AddComponent<game::GameEventListener>();
        p->gameEvent = plain;
        p->AddListener(p, "Count", [&] { ++plainRaised; });
        hears->SetActive(true);
        for (int i = 0; i < 4; ++i)
            game->Matched(i);
        EXPECT_EQ(indexedRaised, c.expectIndexed);
        EXPECT_EQ(plainRaised, c.expectPlain);
        EXPECT_EQ(LogContains("Mini game done, handle the event!"), c.logged);
        EXPECT_TRUE(LogContains("MATCH THE COLOR IGRA ZAVRSENA!!!"));
        StepSeconds(2.0f);
        EXPECT_FALSE(Object(kPopUp)->activeSelf()) << "the game closes whoever hears it";
        game->actionDoneInPhase = plain;
    }
}

TEST_F(MatchTheColorTest, TwoFruitsOfOneColourAreOneColourAndTheFirstLineOfItCounts) {
    // The pear is red like the apple before the pop-up first opens.
    ASSERT_TRUE(platform::Stages::Load("MiniGameMatchTheColor"));
    platform::Engine::Get().SwitchStageNow();
    MatchTheColorItem* pear = Item(Fruit("Pear"));
    ASSERT_NE(pear, nullptr);
    pear->index = 0;
    Step(3);
    StepSeconds(1.5f);
    manager = Get<MatchTheColorGameManager>(kGame);
    EXPECT_EQ(manager->colorsToMatch(), (std::vector<int>{0, 1, 2}));
    int raised = 0;
    platform::SceneObject* hears = platform::SceneObject::Create("Count");
    hears->SetActive(false);
    auto* l = hears->AddComponent<game::GameEventListener>();
    l->gameEvent = manager->actionDoneInPhase;
    l->AddListener(l, "Count", [&] { ++raised; });
    l->sceneObject().SetActive(true);
    DrawLine(Fruit("Banana"), Shape("Star"));
    DrawLine(Fruit("Grapes"), Shape("Square"));
    EXPECT_EQ(raised, 0);
    // The pear takes the heart: red is done, and so is the game, with the apple still open.
    DrawLine(Fruit("Pear"), Shape("Heart"));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Item(Fruit("Apple"))->enabled());
    EXPECT_TRUE(LogContains("MATCH THE COLOR IGRA ZAVRSENA!!!"));
}

TEST_F(MatchTheColorTest, TheHintRunsTheHandFromTheFirstOpenFruitToItsShape) {
    DrawLine(Fruit("Apple"), Shape("Heart"));
    auto* hand = Get<platform::Image>(kGame + "/HandPointer");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->color.a, 0.0f);
    manager->Help();
    Step(1);
    EXPECT_EQ(hand->color.a, 1.0f);
    // The banana is the first fruit still in play; its shape is the star.
    const glm::vec3 banana = Object(Fruit("Banana"))->transform().position();
    const glm::vec3 star = Object(Shape("Star"))->transform().position();
    EXPECT_LT(glm::distance(hand->transform().position(), banana), glm::distance(banana, star) * 0.1f);
    int frames = 0;
    while (manager->IsRunning("Hint") && frames < 300) {
        Step(1);
        ++frames;
    }
    EXPECT_EQ(frames, 100); // 101 steps of 0.01 s, one a frame, the first at once
    EXPECT_LT(glm::distance(hand->transform().position(), star), 1e-3f);
    EXPECT_EQ(hand->color.a, 0.0f);
}

TEST_F(MatchTheColorTest, TheHintAfterEveryFruitIsJoinedDoesNothing) {
    for (MatchTheColorItem* fruit : manager->Fruits())
        fruit->SetEnabled(false);
    manager->Help();
    EXPECT_FALSE(manager->IsRunning("Hint"));
    EXPECT_EQ(Get<platform::Image>(kGame + "/HandPointer")->color.a, 0.0f);
    // Nor does it once the game is over and closing, when a fruit of a doubled colour is left.
    for (MatchTheColorItem* fruit : manager->Fruits())
        fruit->SetEnabled(true);
    for (int i = 0; i < 4; ++i)
        manager->Matched(i);
    manager->Help();
    EXPECT_FALSE(manager->IsRunning("Hint"));
    EXPECT_TRUE(manager->IsRunning("Closing"));
}

TEST_F(MatchTheColorTest, EveryRightLineAdvancesTheTutorial) {
    auto* tutorial = manager->GetComponentInChildren<game::TutorialController>(true);
    ASSERT_NE(tutorial, nullptr);
    const int before = tutorial->currentStepIndex();
    DrawLine(Fruit("Apple"), Shape("Star")); // wrong: no step
    EXPECT_EQ(tutorial->currentStepIndex(), before);
    DrawLine(Fruit("Apple"), Shape("Heart"));
    EXPECT_EQ(tutorial->currentStepIndex(), before + 1);
    DrawLine(Fruit("Banana"), Shape("Star"));
    EXPECT_EQ(tutorial->currentStepIndex(), before + 2);
}

} // namespace
