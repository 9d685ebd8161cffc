/*
 * Drives the interface with a simulated pointer and checks which objects receive which events, and
 * in what order. Small components append "object:event" to one shared list, and a test compares
 * the list after moves, presses and releases. Hit testing picks the front graphic, and the event
 * then goes to the nearest enabled handler at or above it. The cases cover clicks, drags,
 * hovering, blocking by groups and canvases, the selected button and objects destroyed in
 * mid-gesture. The list is cleared before every test, and within a test wherever a new gesture is
 * judged alone.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace platform;
using testing_support::UiTest;

namespace {

// One list for all objects, so the order of events between different objects can be checked too.
std::vector<std::string> events;

// Takes every pointer event and writes "object:event".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // When set, the drag is called off from inside its own handler, while the event is still being
    // delivered.
    bool cancelOnDrag = false;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData& e) override {
        // Written before the cancel, so that the "end" this causes comes after "drag" in the list.
        Write("drag");
        lastDelta = e.delta;
        if (cancelOnDrag) EventSystem::CancelDrag(&sceneObject());
    }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    glm::vec2 lastDelta{0.0f};

private:
    void Write(const char* what) { events.push_back(name() + ":" + what); }
};

// Only clicks, so that enter/exit and the rest stay out of the record.
class ClickOnly : public Component, public PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { events.push_back(name() + ":click"); }
};

// A system added before the event system, asking what collider presses would ask in phase 3.
class OverInterfaceProbe : public EngineSystem {
public:
    std::vector<bool> answers;
    // Adds one answer a frame, so the list's length also tells how many frames ran.
    void PointerEvents() override { answers.push_back(EventSystem::IsPointerOverInterface()); }
};

// Drops entries containing the text anywhere, the object's name included, so names in these tests
// must not contain the kinds that are filtered out.
std::vector<std::string> Without(const std::vector<std::string>& all, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : all)
        if (e.find(kind) == std::string::npos) out.push_back(e);
    return out;
}

} // namespace

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events.clear();
        // Needs the canvas that the base set-up makes, so it can't come earlier.
        root = &canvas->sceneObject();
    }
    // The centre is measured from the parent's left edge, not its middle: 100 in a 400 wide panel
    // centred on 500 is at 400 on screen.
    SceneObject* Recording(const std::string& name, SceneObject* parent, glm::vec2 center, glm::vec2 size) {
        SceneObject* o = Element(name, parent, center, size);
        o->AddComponent<Recorder>();
        return o;
    }
    SceneObject* root = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
    // A covers x 150 to 250, with A1 and A2 as its halves. A press at 180 and a release at 220
    // thus meet two graphics but one handler.
    SceneObject* a = Element<void>("A", root, {200, 200}, {100, 100});
    a->AddComponent<ClickOnly>();
    // Two graphics under one handler: both count as the same press target.
    Element("A1", a, {25, 50}, {50, 100});
    Element("A2", a, {75, 50}, {50, 100});
    SceneObject* b = Element("B", root, {600, 200}, {100, 100});
    b->AddComponent<ClickOnly>();
    struct Case {
        glm::vec2 press, release;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{200, 200}, {210, 190}, {"A:click"}}, {{180, 200}, {220, 200}, {"A:click"}}, // from A1 to A2
        {{200, 200}, {600, 200}, {}},          {{600, 200}, {200, 200}, {}},
        {{900, 900}, {200, 200}, {}}, // pressed on nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.x << "->" << c.release.x);
        events.clear();
        // The handler is fixed by the press; the release gives a click just when it finds the same
        // one, so B gets nothing from a press that began on A.
        PressAt(c.press);
        ReleaseAt(c.release);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(EventSystemTest, DragBeginsBeyondTheThresholdAndEndsOnRelease) {
    SceneObject* item = Recording("Item", root, {500, 500}, {200, 200});
    PressAt({500, 500});
    MoveTo({524, 500}); // 24 px: still a press
    EXPECT_EQ(Without(events, "enter"), (std::vector<std::string>{"Item:down"}));
    // 26 pixels from the press is over the default threshold, while 24 was not. The distance
    // counts from where the press began, not from the last move.
    MoveTo({526, 500});
    MoveTo({540, 510});
    // The delta is the step since the last move, 540 - 526 and 510 - 500, not the whole way from
    // the press.
    EXPECT_EQ(item->GetComponent<Recorder>()->lastDelta, glm::vec2(14, 10));
    Step(); // no move: no drag event
    ReleaseAt({540, 510});
    // On release the order is up, click, end. The click still comes, because the object dragged is
    // the one that was pressed.
    EXPECT_EQ(Without(events, "enter"),
              (std::vector<std::string>{"Item:down", "Item:begin", "Item:drag", "Item:drag", "Item:up",
                                        "Item:click", "Item:end"}));
    EXPECT_FALSE(eventSystem->pointer().dragging);

    // A raised threshold keeps the same gesture a press.
    events.clear();
    eventSystem->dragThreshold = 250000;
    PressAt({500, 500});
    MoveTo({700, 500});
    ReleaseAt({700, 500});
    // The release is at 700, outside the item's 400 to 600, so with no drag there is no click
    // either.
    EXPECT_EQ(Without(Without(events, "enter"), "exit"), (std::vector<std::string>{"Item:down", "Item:up"}));
}

TEST_F(EventSystemTest, DraggingAParentOfTheButtonCancelsTheClick) {
    // The list handles drags but the button does not, so one gesture has two owners: the press is
    // the button's and the drag the list's.
    SceneObject* list = Recording("List", root, {500, 500}, {400, 400});
    SceneObject* button = Element("Button", list, {200, 200}, {100, 100});
    button->AddComponent<Button>();
    int clicks = 0;
    button->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    PressAt({500, 500});
    MoveTo({500, 560});
    // Released over the button again, so only the drag in between can be what cancels the click.
    ReleaseAt({500, 500});
    EXPECT_EQ(clicks, 0);
    // The list has no "down", as the button nearer to the pointer took the press.
    EXPECT_EQ(Without(events, "enter"), (std::vector<std::string>{"List:begin", "List:drag", "List:end"}));
    // A plain tap works again, so the cancelled click leaves nothing behind.
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CancelDragEndsItOnceAndStopsFurtherDragEvents) {
    SceneObject* item = Recording("Item", root, {500, 500}, {200, 200});
    item->GetComponent<Recorder>()->cancelOnDrag = true;
    PressAt({500, 500});
    MoveTo({560, 500});
    MoveTo({580, 500});
    ReleaseAt({580, 500});
    // "end" comes at once, before the release, and is not repeated there. The second move adds no
    // "drag", but up and click still follow.
    EXPECT_EQ(Without(events, "enter"), (std::vector<std::string>{"Item:down", "Item:begin", "Item:drag",
                                                                  "Item:end", "Item:up", "Item:click"}));
    // The next press drags again.
    events.clear();
    item->GetComponent<Recorder>()->cancelOnDrag = false;
    PressAt({500, 500});
    MoveTo({560, 500});
    EXPECT_EQ(Without(events, "enter"), (std::vector<std::string>{"Item:down", "Item:begin", "Item:drag"}));
}

TEST_F(EventSystemTest, FrontElementTakesThePressUnlessItLetsItThrough) {
    struct Case {
        const char* name;
        // A plain function pointer, so each lambda has to work without captures and reach
        // everything through the front object.
        void (*configure)(SceneObject& front);
        const char* receiver;
    };
    // Being invisible does not let a press through; switching off the target flag, the graphic,
    // the object or the group's blocking does. A disabled group has no say, so its setting is
    // ignored and the front object takes the press again.
    const Case cases[] = {
        {"front in the way", [](SceneObject&) {}, "Front"},
        {"front fully transparent", [](SceneObject& f) { f.GetComponent<Image>()->color.a = 0.0f; }, "Front"},
        {"front graphic not a hit target",
         [](SceneObject& f) { f.GetComponent<Image>()->raycastTarget = false; }, "Back"},
        {"front graphic disabled", [](SceneObject& f) { f.GetComponent<Image>()->SetEnabled(false); },
         "Back"},
        {"front inactive", [](SceneObject& f) { f.SetActive(false); }, "Back"},
        {"group lets rays through",
         [](SceneObject& f) { f.parent()->GetComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"group transparent but blocking",
         [](SceneObject& f) { f.parent()->GetComponent<CanvasGroup>()->alpha = 0.0f; }, "Front"},
        {"group disabled",
         [](SceneObject& f) {
             auto* g = f.parent()->GetComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        SceneObject* back = Element<Image>("Back", root, {500, 500}, {300, 300});
        back->AddComponent<ClickOnly>();
        // Made after the back object, so its content lies in front. The front graphic at 150, 150
        // in a 300 wide group is centred on 500, 500 again.
        SceneObject* group = Element<void>("Group", root, {500, 500}, {300, 300});
        group->AddComponent<CanvasGroup>();
        SceneObject* front = Element<Image>("Front", group, {150, 150}, {100, 100});
        front->AddComponent<ClickOnly>();
        c.configure(*front);
        Tap({500, 500});
        EXPECT_EQ(events, std::vector<std::string>{std::string(c.receiver) + ":click"});
        // Removed at once, so that objects changed by one case can't take the next case's tap.
        SceneObject::DestroyImmediate(back);
        SceneObject::DestroyImmediate(group);
    }
}

TEST_F(EventSystemTest, SwitchedOffHitTesterBlocksItsWholeCanvas) {
    Canvas* top = MakeCanvas("Top");
    top->sortingOrder = 1;
    SceneObject* cover = Element("Cover", &top->sceneObject(), {500, 500}, {300, 300});
    cover->AddComponent<ClickOnly>();
    SceneObject* under = Element("Under", root, {500, 500}, {300, 300});
    under->AddComponent<ClickOnly>();
    Tap({500, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Cover:click"});
    // The cover is still there and enabled, but without its hit tester the whole canvas is passed
    // over and the one below gets the tap.
    top->GetComponent<HitTester>()->SetEnabled(false);
    events.clear();
    Tap({500, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Under:click"});
    canvas->GetComponent<HitTester>()->SetEnabled(false);
    events.clear();
    Tap({500, 500});
    EXPECT_TRUE(events.empty());
    // With both testers off no graphic can be hit, so the pointer also does not count as being
    // over the interface.
    EXPECT_FALSE(EventSystem::IsPointerOverInterface());
    // A hit tester deeper down keeps its own part touchable (the tutorial's one open spot).
    under->AddComponent<HitTester>();
    Tap({500, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Under:click"});
}

TEST_F(EventSystemTest, SelectedIsTheLastPressedButton) {
    SceneObject* next = Element("ButtonNext", root, {200, 200}, {100, 100});
    next->AddComponent<Button>();
    // Lies at the middle of the next button, so presses at 200, 200 land on the icon and the
    // selection has to be found in its parent.
    SceneObject* icon = Element("Icon", next, {50, 50}, {40, 40});
    SceneObject* home = Element("ButtonHome", root, {400, 200}, {100, 100});
    home->AddComponent<Button>();
    SceneObject* locked = Element("Locked", root, {600, 200}, {100, 100});
    locked->AddComponent<Button>()->interactable = false;
    Element("Plain", root, {800, 200}, {100, 100});
    struct Case {
        glm::vec2 press;
        SceneObject* selected;
    };
    // The order matters, as each press starts from the selection the last one left. Empty space, a
    // button that is not interactable and a graphic without a button all clear it.
    const Case cases[] = {{{200, 200}, next},     {{400, 200}, home},   {{200, 200}, next},
                          {{1500, 900}, nullptr}, {{400, 200}, home},   {{600, 200}, nullptr},
                          {{200, 200}, next},     {{800, 200}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.x);
        PressAt(c.press);
        EXPECT_EQ(EventSystem::currentSelected(), c.selected); // already on the press
        ReleaseAt(c.press);
        EXPECT_EQ(EventSystem::currentSelected(), c.selected);
    }
    (void)icon;
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchy) {
    SceneObject* panel = Element<void>("Panel", root, {500, 500}, {400, 400});
    panel->AddComponent<ClickOnly>();
    // As large as the panel and between it and the pictures, so the search has to pass an object
    // without a handler.
    SceneObject* holder = Element<void>("Holder", panel, {200, 200}, {400, 400}); // no handler of its own
    Element("Picture", holder, {100, 200}, {100, 100});
    SceneObject* badge = Element("Badge", holder, {300, 200}, {100, 100});
    badge->AddComponent<ClickOnly>();
    Tap({400, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Panel:click"});
    events.clear();
    Tap({600, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Badge:click"});
    // A disabled handler is skipped on the way up.
    events.clear();
    badge->GetComponent<ClickOnly>()->SetEnabled(false);
    // The badge is still what the pointer hits; with its handler off, the click goes on up past
    // the holder to the panel.
    Tap({600, 500});
    EXPECT_EQ(events, std::vector<std::string>{"Panel:click"});
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossObjects) {
    SceneObject* panel = Recording("Panel", root, {500, 500}, {400, 400});
    Recording("A", panel, {100, 200}, {100, 100});
    Recording("B", panel, {300, 200}, {100, 100});
    MoveTo({400, 500});
    // The pointer is inside the child and the parent at once. Both are told, the innermost first.
    EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "Panel:enter"}));
    events.clear();
    MoveTo({600, 500});
    // Both objects are in the panel, which the pointer does not leave, so the panel hears nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"A:exit", "B:enter"}));
    events.clear();
    MoveTo({1500, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"B:exit", "Panel:exit"}));
}

TEST_F(EventSystemTest, OverInterfaceIsKnownToEarlierPhaseThreeSystems) {
    // Clears the fixture's systems so that the probe can be added ahead of the event system. The
    // test then makes its own camera and canvas and uses none of the fixture's earlier objects.
    Engine::Get().Reset();
    auto* probe = Engine::Get().AddSystem(std::make_unique<OverInterfaceProbe>());
    Engine::Get().AddSystem(std::make_unique<EventSystem>());
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    Element("Panel", &MakeCanvas("Canvas")->sceneObject(), {500, 500}, {100, 100});
    MoveTo({500, 500});
    MoveTo({900, 900});
    MoveTo({510, 490});
    // The probe runs first in each frame and must still know the present position. Answers one
    // frame late would read false, true, false.
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, false, true}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractable) {
    SceneObject* group = Element<void>("Group", root, {500, 500}, {400, 400});
    auto* cg = group->AddComponent<CanvasGroup>();
    SceneObject* b = Element<Image>("Button", group, {200, 200}, {100, 100});
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // The button's own flag is on again here, so the group above it is what stops the click.
    cg->interactable = false;
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    cg->interactable = true;
    Tap({500, 500});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidGestureIsSafe) {
    SceneObject* item = Recording("Item", root, {500, 500}, {200, 200});
    PressAt({500, 500});
    MoveTo({560, 500});
    // At this moment the item is both the pressed and the dragged object, so the event system
    // still refers to it in two places.
    SceneObject::DestroyImmediate(item);
    // The move and the release have to get by without the object they would have gone to.
    MoveTo({600, 500});
    ReleaseAt({600, 500});
    // Both references must answer null once the item is gone and the gesture has ended.
    EXPECT_EQ(eventSystem->pointer().pointerDrag.Get(), nullptr);
    EXPECT_EQ(eventSystem->pointer().pointerPress.Get(), nullptr);
}
