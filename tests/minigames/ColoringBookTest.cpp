#include "tutorial/StageTest.h"

#include "content/StudioContentCheck.h"

#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/ColoringBook/ButtonColor.h"
#include "minigames/ColoringBook/MiniGameColoringBook.h"
#include "platform/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "studio/ColorPalette.h"
#include "studio/UndoController.h"

#include <functional>
#include <set>

namespace {

using game::MiniGameColoringBook;
using platform::Color;
using platform::SceneObject;

const std::string kPopUp = "Canvas/PopUps/PopUpColoringBook";
const std::string kBook = kPopUp + "/AnimationHolder/MiniGameColoringBook";
const std::string kUi = kBook + "/ColoringBookUI";
const std::string kColors = kUi + "/ColorsColumn/ColorsHolder/";
constexpr Color kWhite{1, 1, 1, 1};

// Every picture of the book follows the studio's conventions: white outlined regions tagged
// "Sky" (the first, drawn behind all), "Background" or "Drawable", each with the collider of its
// sprite, placed where its sprite sits in the 12 x 8 frame; the parts a region paints are parts of
// the picture; and every region is big enough to tap inside the book at the widest screen.
using nlohmann::json;

TEST(ColoringBookContent, EveryPictureFollowsTheStudiosConventions) {
    for (int n = 1; n <= 3; ++n) {
        studio_content::Checker c;
        const std::string file = "resources/MiniGames/ColoringBook/Picture" + std::to_string(n) + ".json";
        auto root = c.ReadJson(file);
        ASSERT_TRUE(root) << file;
        const json* holder = studio_content::Child(*root, 0, "AnimationHolder");
        ASSERT_NE(holder, nullptr) << file;
        const json& parts = (*holder)["children"];
        ASSERT_GE(parts.size(), 6u);
        EXPECT_EQ(parts[0].value("tag", ""), "Sky") << file;
        studio_content::EpisodeFacts facts;
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string where = parts[i].value("name", "");
            studio_content::CheckPart(c, file, "learn/coloring" + std::to_string(n) + ".svg", *root, parts[i],
                                      where, studio_content::Position(parts[i]), false, facts);
            // The collider's box at 70 interface units to a world unit, and 0.9 of that at 2:1 and wider.
            glm::dvec2 lo(1e9), hi(-1e9);
            for (const json& p :
                 studio_content::Component(parts[i], "PolygonCollider")->value("points", json::array())) {
                lo = glm::min(lo, glm::dvec2(p[0].get<double>(), p[1].get<double>()));
                hi = glm::max(hi, glm::dvec2(p[0].get<double>(), p[1].get<double>()));
            }
            EXPECT_GE(std::min(hi.x - lo.x, hi.y - lo.y) * 70 * 0.9, 120.0) << file << " " << where;
        }
        EXPECT_GE(facts.complexDrawables, 1) << file << ": no region paints others with it";
        EXPECT_EQ(c.problems, std::vector<std::string>{});
    }
}

class ColoringBookTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameColoringBook");
        book = Get<MiniGameColoringBook>(kBook);
        ASSERT_NE(book, nullptr);
        StepSeconds(1.5f);
        listener = SceneObject::Create("HearDone");
        listener->SetActive(false);
        auto* l = listener->AddComponent<game::GameEventListener_Int>();
        l->gameEvent = book->miniGameDone;
        l->AddListener(listener, "Record", [this](int index) {
            raised.push_back(index);
            pictureAtRaise = book->picture() != nullptr;
        });
        listener->SetActive(true);
    }
    // Shows the sea picture (its regions: Sky, Sun, Cloud, Sea, Rock, Tail, Fish painting its Tail,
    // Starfish).
    void ShowSeaPicture() {
        book->episodes.resize(1);
        ASSERT_EQ(book->episodes[0]->root()->name, "ColoringPicture1");
        Reopen();
    }
    void Reopen() {
        Object(kPopUp)->SetActive(false);
        Step(1);
        Object(kPopUp)->SetActive(true);
        Step(2);
    }
    SceneObject* Region(const std::string& name) const {
        SceneObject* picture = book->picture();
        return picture ? picture->FindChild("AnimationHolder/" + name) : nullptr;
    }
    Color Tint(const std::string& name) const {
        return Region(name)->GetComponent<platform::SpriteRenderer>()->color;
    }
    // A point of the 1200 x 800 picture (y down) on the screen.
    glm::vec2 ScreenOf(float x, float y) const {
        const glm::vec3 world =
            book->picture()->transform().TransformPoint({(x - 600.0f) / 100.0f, (400.0f - y) / 100.0f, 0.0f});
        return glm::vec2(platform::Camera::main()->WorldToScreenPoint(world));
    }
    void TapPicture(float x, float y) {
        PointerDown(ScreenOf(x, y));
        PointerUp();
    }
    Color ButtonColour(int i) const {
        return Get<game::ButtonColor>(kColors + "Color" + std::to_string(i))->color->color;
    }
    size_t Steps() const {
        auto* undo = book->undoController.Get();
        size_t n = 0;
        for (const auto& step : undo->GetPreviewSteps())
            n += step.target ? 1 : 0;
        return n;
    }

    MiniGameColoringBook* book = nullptr;
    SceneObject* listener = nullptr;
    std::vector<int> raised;
    bool pictureAtRaise = false;
};

TEST_F(ColoringBookTest, TheColumnIsBuiltOnceAndTheFirstColourIsChosenOneFrameLaterReplacingRed) {
    // Opened afresh: the column is built before the book's first frame, the choice one frame on.
    StageTest::TearDown();
    StageTest::SetUp();
    LoadStage("MiniGameColoringBook");
    book = Get<MiniGameColoringBook>(kBook);
    SceneObject* holder = Object(kUi + "/ColorsColumn/ColorsHolder");
    int builtAt = -1, chosenAt = -1;
    for (int frame = 0; frame < 10 && chosenAt < 0; ++frame) {
        if (builtAt < 0 && holder->childCount() > 0) builtAt = frame;
        if (book->currentColor != Color{1, 0, 0, 1}) chosenAt = frame;
        Step(1);
    }
    ASSERT_GE(builtAt, 0);
    EXPECT_EQ(chosenAt, builtAt + 1);
    const auto& colors = book->colorPalette->colors;
    ASSERT_EQ(holder->childCount(), static_cast<int>(colors.size()));
    EXPECT_EQ(platform::UiRect::Of(holder)->sizeDelta(),
              glm::vec2(232.0f, 100.0f * static_cast<float>(colors.size())));
    EXPECT_EQ(book->currentColor, colors[0]);
    for (int i = 0; i < holder->childCount(); ++i) {
        EXPECT_EQ(ButtonColour(i), colors[static_cast<size_t>(i)]);
        EXPECT_EQ(platform::UiRect::Of(holder->GetChild(i))->anchoredPosition().x, i == 0 ? 20.0f : 0.0f)
            << i;
    }
    // Kept across openings: no second column, no second first choice.
    Tap(kColors + "Color4");
    Reopen();
    StepSeconds(0.5f);
    EXPECT_EQ(holder->childCount(), static_cast<int>(colors.size()));
    EXPECT_EQ(book->currentColor, colors[4]);
    EXPECT_EQ(platform::UiRect::Of(holder->GetChild(4))->anchoredPosition().x, 20.0f);
    EXPECT_EQ(platform::UiRect::Of(holder->GetChild(0))->anchoredPosition().x, 0.0f);
}

TEST_F(ColoringBookTest, APressFillsItsRegionOnceSkyNeverAndUndoRedoSwapTheColoursBack) {
    ShowSeaPicture();
    struct Case {
        float x, y;       // on the picture
        const char* part; // the region pressed
        int colour;       // the button chosen before
        bool fills;
    };
    const Case cases[] = {
        {1040, 150, "Sun", 2, true}, {1040, 150, "Sun", 2, false}, // already that colour: no step
        {700, 120, "Sky", 5, false},                               // the sky is never filled
        {600, 700, "Sea", 5, true},                                // a background region fills
        {600, 540, "Fish", 1, true},                               // and paints its tail along
        {1040, 150, "Sun", 6, true},
    };
    size_t steps = Steps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Tap(kColors + "Color" + std::to_string(c.colour));
        const Color before = Tint(c.part);
        platform::Log::ClearCapture();
        TapPicture(c.x, c.y);
        EXPECT_TRUE(LogContains(std::string("HIT! ") + c.part + Region(c.part)->tag));
        EXPECT_EQ(Tint(c.part), c.fills ? ButtonColour(c.colour) : before);
        if (c.fills) ++steps;
        EXPECT_EQ(Steps(), steps);
    }
    EXPECT_EQ(Tint("Tail"), ButtonColour(1));
    EXPECT_EQ(Tint("Sky"), kWhite);
    // Undo walks back: the sun to yellow, the fish and its tail to white; redo brings them again.
    Tap(kUi + "/ButtonUndo");
    EXPECT_EQ(Tint("Sun"), ButtonColour(2));
    Tap(kUi + "/ButtonUndo");
    EXPECT_EQ(Tint("Fish"), kWhite);
    EXPECT_EQ(Tint("Tail"), kWhite);
    Tap(kUi + "/ButtonRedo");
    EXPECT_EQ(Tint("Tail"), ButtonColour(1));
    Tap(kUi + "/ButtonRedo");
    EXPECT_EQ(Tint("Sun"), ButtonColour(6));
    // A press on the book's interface, off the picture, hits nothing to fill.
    platform::Log::ClearCapture();
    Tap(kUi + "/ButtonColors");
    EXPECT_TRUE(LogContains("TargetDraw!"));
    EXPECT_TRUE(LogContains("Hit collider was null!"));
}

TEST_F(ColoringBookTest, WithTheColumnHiddenPressesStillFillInTheLastColour) {
    ShowSeaPicture();
    Tap(kColors + "Color3");
    Tap(kUi + "/ButtonColors");
    StepSeconds(0.5f);
    EXPECT_EQ(Object(kUi + "/ColorsColumn")->transform().localScale().x, 0.0f) << "the colours did not hide";
    TapPicture(990, 420);
    EXPECT_EQ(Tint("Starfish"), ButtonColour(3));
    Tap(kUi + "/ButtonColors");
    StepSeconds(0.5f);
    EXPECT_EQ(Object(kUi + "/ColorsColumn")->transform().localScale().x, 1.0f);
}

TEST_F(ColoringBookTest, DoneRaisesTheIndexClosesThePopUpAndThePictureGoesOnceItHasClosed) {
    SceneObject* canvas = Object("Canvas");
    ASSERT_FALSE(canvas->GetComponent<platform::HitTester>()->enabled())
        << "the stage takes touches under the book";
    ASSERT_NE(book->picture(), nullptr);
    platform::Ref<SceneObject> shown = book->picture();
    Tap(kUi + "/ButtonDone");
    EXPECT_EQ(raised, std::vector<int>{book->miniGameIndex});
    EXPECT_TRUE(pictureAtRaise);
    EXPECT_FALSE(Object(kUi)->activeSelf());
    EXPECT_TRUE(canvas->GetComponent<platform::HitTester>()->enabled());
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    EXPECT_FALSE(shown) << "the picture was not destroyed";
    EXPECT_EQ(book->picture(), nullptr);
    EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
    // Opened again: a new picture, the interface back, the stage untouchable again.
    Tap("Canvas/Content/ButtonOpen");
    StepSeconds(1.0f);
    EXPECT_NE(book->picture(), nullptr);
    EXPECT_TRUE(Object(kUi)->activeSelf());
    EXPECT_FALSE(canvas->GetComponent<platform::HitTester>()->enabled());
}

TEST_F(ColoringBookTest, UndoAndRedoPassOverStepsOfAPictureThatIsGone) {
    ShowSeaPicture();
    Tap(kColors + "Color1");
    TapPicture(1040, 150);
    TapPicture(600, 700);
    ASSERT_EQ(Steps(), 2u);
    Tap(kUi + "/ButtonUndo"); // the sea back to white, redoable
    Reopen();                 // the old picture is destroyed
    StepSeconds(0.2f);
    ASSERT_NE(book->picture(), nullptr);
    EXPECT_EQ(Steps(), 0u) << "the old steps still name a live target";
    // Undo and redo with only stale steps: nothing happens, nothing breaks.
    for (int i = 0; i < 3; ++i) {
        Tap(kUi + "/ButtonUndo");
        Tap(kUi + "/ButtonRedo");
    }
    EXPECT_EQ(Tint("Sun"), kWhite);
    // The new picture's own steps undo and redo as usual, past the stale ones.
    Tap(kColors + "Color2");
    TapPicture(1040, 150);
    EXPECT_EQ(Tint("Sun"), ButtonColour(2));
    Tap(kUi + "/ButtonUndo");
    EXPECT_EQ(Tint("Sun"), kWhite);
    Tap(kUi + "/ButtonRedo");
    EXPECT_EQ(Tint("Sun"), ButtonColour(2));
}

TEST_F(ColoringBookTest, TwoOpeningsMayShowTheSamePictureAndEveryPictureTurnsUp) {
    std::set<std::string> shown;
    bool repeated = false;
    std::string last = book->picture()->name;
    for (int i = 0; i < 24; ++i) {
        Reopen();
        const std::string name = book->picture()->name;
        repeated = repeated || name == last;
        shown.insert(name);
        last = name;
    }
    EXPECT_TRUE(repeated);
    EXPECT_EQ(shown.size(), book->episodes.size());
}

TEST_F(ColoringBookTest, TheBookFitsTheScreenShape) {
    struct Case {
        int width;
        float scale;
    };
    for (Case c : {Case{1440, 1.3f}, Case{1512, 1.3f}, Case{1920, 1.0f}, Case{2159, 1.0f}, Case{2160, 0.9f},
                   Case{2520, 0.9f}}) {
        SCOPED_TRACE(c.width);
        platform::Screen::SetSize(c.width, 1080);
        LoadStage("MiniGameColoringBook");
        Step(2);
        EXPECT_EQ(Object(kBook)->transform().localScale(), glm::vec3(c.scale));
    }
}

TEST_F(ColoringBookTest, BadContentIsReportedAndTheDoneButtonStillCloses) {
    struct Case {
        const char* name;
        std::function<void(MiniGameColoringBook&)> spoil;
        const char* log;
    };
    auto bare = std::make_shared<platform::Template>();
    const Case cases[] = {
        {"no pictures", [](MiniGameColoringBook& b) { b.episodes.clear(); }, "episodes is empty"},
        {"no channel", [](MiniGameColoringBook& b) { b.miniGameDone = nullptr; }, "nobody hears the end"},
        {"no raycaster", [](MiniGameColoringBook& b) { b.graphicRaycaster = nullptr; },
         "graphicRaycaster is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadStage("MiniGameColoringBook");
        StepSeconds(1.5f);
        book = Get<MiniGameColoringBook>(kBook);
        c.spoil(*book);
        Reopen();
        StepSeconds(0.5f);
        Tap(kBook + "/Page");
        Tap(kUi + "/ButtonDone");
        StepSeconds(1.5f);
        EXPECT_TRUE(LogContains(c.log));
        EXPECT_FALSE(Object(kPopUp)->activeSelf()) << "the child could not leave";
        EXPECT_TRUE(Get<platform::HitTester>("Canvas")->enabled());
    }
}

TEST_F(ColoringBookTest, WithoutColoursOrRegionsThePressesAreLoggedAndNothingBreaks) {
    // The column built again from an empty palette.
    SceneObject* holder = Object(kUi + "/ColorsColumn/ColorsHolder");
    while (holder->childCount() > 0)
        SceneObject::DestroyImmediate(holder->GetChild(0));
    book->colorPalette = std::make_shared<game::ColorPalette>();
    book->currentColor = {1, 0, 0, 1};
    book->StartSequence(book->InitializeColors());
    // A picture whose regions have no colliders.
    for (const auto& episode : book->episodes)
        for (platform::Collider* c : episode->root()->GetComponentsInChildren<platform::Collider>(true))
            c->SetEnabled(false);
    StepSeconds(1.5f);
    EXPECT_TRUE(LogContains("the palette has no colours"));
    EXPECT_EQ(Object(kUi + "/ColorsColumn/ColorsHolder")->childCount(), 0);
    EXPECT_EQ(book->currentColor, (Color{1, 0, 0, 1}));
    Reopen();
    platform::Log::ClearCapture();
    PointerDown(CentreOf(kBook + "/Page"));
    PointerUp();
    EXPECT_TRUE(LogContains("Hit collider was null!"));
    Tap(kUi + "/ButtonDone");
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
}

} // namespace
