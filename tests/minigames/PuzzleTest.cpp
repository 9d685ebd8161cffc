#include "tutorial/StageTest.h"

#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "interaction/ItemDrag.h"
#include "minigames/Puzzle/PuzzleData.h"
#include "minigames/Puzzle/PuzzleGameManager.h"
#include "minigames/Puzzle/PuzzlePiece.h"
#include "minigames/Puzzle/PuzzleSlot.h"
#include "platform/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <memory>
#include <set>

namespace {

using game::PuzzleGameManager;
using game::PuzzleSlot;

const std::string kPopUp = "Canvas/PopUps/PopUpPuzzle";
const std::string kGame = kPopUp + "/AnimationHolder/Body";
const std::string kPieces = kGame + "/PiecesHolder/";
const std::string kSlots = kGame + "/Board/PuzzleHolder/";

std::string Piece(int i) {
    return kPieces + "Piece" + std::to_string(i);
}
std::string Slot(int i) {
    return kSlots + "Part" + std::to_string(i);
}

class PuzzleTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Open();
    }
    void Open() {
        LoadStage("MiniGamePuzzle");
        Step(2);
        StepSeconds(1.5f);
        manager = Get<PuzzleGameManager>(kGame);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->miniGameDone, nullptr);
        raised.clear();
        platform::SceneObject* hears = platform::SceneObject::Create("Hears");
        hears->SetActive(false);
        auto* l = hears->AddComponent<game::GameEventListener_Int>();
        l->gameEvent = manager->miniGameDone;
        l->AddListener(l, "Count", [this](int value) { raised.push_back(value); });
        hears->SetActive(true);
    }
    // The piece (by its number) that shows the picture slot `slot` wants; 0 when none.
    static int PieceFor(int slot) {
        const platform::Sprite wanted = Get<PuzzleSlot>(Slot(slot))->desiredSprite;
        for (int i = 1; i <= 9; ++i)
            if (auto* image = Get<platform::Image>(Piece(i)); image && image->sprite == wanted) return i;
        return 0;
    }
    static glm::vec2 SizeOf(const std::string& path) {
        return platform::UiRect::Of(Object(path))->sizeDelta();
    }
    // Carries the piece that belongs in `slot` there and lets go.
    void Place(int slot) {
        const int piece = PieceFor(slot);
        ASSERT_GT(piece, 0) << "slot " << slot;
        DragTo(CentreOf(Piece(piece)), CentreOf(Slot(slot)), 10);
        Step(2);
        PointerUp();
    }

    PuzzleGameManager* manager = nullptr;
    std::vector<int> raised;
};

TEST_F(PuzzleTest, NineImagesAreDealtOntoNinePiecesEachOnceAndTheSlotsWantTheirParts) {
    std::set<std::vector<std::string>> deals;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        platform::Random::Seed(seed);
        manager->StartNewGame();
        const game::Puzzle& puzzle = manager->data->puzzles[static_cast<size_t>(manager->puzzleIndex())];
        EXPECT_EQ(manager->darkenPuzzleImage->sprite, puzzle.fullImage);
        std::set<std::string> shown;
        std::vector<std::string> deal;
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(Get<PuzzleSlot>(Slot(i))->desiredSprite, puzzle.parts[static_cast<size_t>(i - 1)]);
            deal.push_back(Get<platform::Image>(Piece(i))->sprite.path);
            shown.insert(deal.back());
        }
        EXPECT_EQ(shown.size(), 9u) << "seed " << seed;
        for (const platform::Sprite& part : puzzle.parts)
            EXPECT_EQ(shown.count(part.path), 1u) << part.path;
        deals.insert(deal);
    }
    EXPECT_GT(deals.size(), 1u) << "the deal is random";
    // Every picture of the game's own list has its nine parts.
    ASSERT_GE(manager->data->puzzles.size(), 4u);
    for (const game::Puzzle& puzzle : manager->data->puzzles)
        EXPECT_EQ(puzzle.parts.size(), 9u) << puzzle.fullImage.path;
}

TEST_F(PuzzleTest, AWrongSlotLeavesThePieceAloneAndItsOwnTakesItAtOnceWithTheFingerDown) {
    const int piece = PieceFor(5);
    // Another slot, whose picture this piece does not show.
    const int wrong = 3;
    ASSERT_NE(Get<PuzzleSlot>(Slot(wrong))->desiredSprite, Get<platform::Image>(Piece(piece))->sprite);
    // Above the board first, so that the way there crosses no slot but the wrong one.
    const glm::vec2 above = CentreOf(Slot(wrong)) + glm::vec2(200.0f, 150.0f);
    DragTo(CentreOf(Piece(piece)), above, 10);
    for (int i = 1; i <= 4; ++i)
        PointerMove(above + (CentreOf(Slot(wrong)) - above) * (i / 4.0f));
    Step(3);
    EXPECT_EQ(Object(Piece(piece))->parent(), Object(kGame + "/PiecesHolder"));
    EXPECT_TRUE(Get<game::ItemDrag>(Piece(piece))->enabled());
    // Dragged, it is as big as a slot.
    EXPECT_EQ(SizeOf(Piece(piece)), SizeOf(Slot(1)));
    for (int i = 1; i <= 6; ++i)
        PointerMove(CentreOf(Slot(wrong)) + (CentreOf(Slot(5)) - CentreOf(Slot(wrong))) * (i / 6.0f));
    Step(2); // the finger is still down
    platform::SceneObject* placed = Object(kSlots + "Part5/Piece" + std::to_string(piece));
    ASSERT_NE(placed, nullptr) << "the piece is in its slot before the finger lifts";
    EXPECT_FALSE(placed->GetComponent<game::ItemDrag>()->enabled());
    EXPECT_NEAR(glm::distance(placed->transform().position(), Object(Slot(5))->transform().position()), 0.0f,
                1e-3f);
    EXPECT_TRUE(Get<PuzzleSlot>(Slot(5))->RightSprite());
    EXPECT_FALSE(Get<PuzzleSlot>(Slot(wrong))->RightSprite());
    PointerUp();
    StepSeconds(0.5f);
    EXPECT_EQ(placed->parent(), Object(Slot(5))) << "letting go does not take it out again";
    EXPECT_TRUE(raised.empty());
}

TEST_F(PuzzleTest, APieceLetGoOffTheBoardGetsItsSizeBackAndGoesHome) {
    const glm::vec3 home = Object(Piece(3))->transform().localPosition();
    const glm::vec2 size = SizeOf(Piece(3));
    ASSERT_EQ(size, glm::vec2(230.0f, 230.0f));
    // Let go over the tray, away from every slot.
    DragTo(CentreOf(Piece(3)), CentreOf(kGame + "/Tray") - glm::vec2(100.0f, 130.0f), 10);
    EXPECT_NE(SizeOf(Piece(3)), size);
    PointerUp();
    EXPECT_EQ(SizeOf(Piece(3)), size);
    StepSeconds(1.5f);
    EXPECT_LT(glm::distance(Object(Piece(3))->transform().localPosition(), home), 1.0f);
}

TEST_F(PuzzleTest, EightPiecesDoNotFinishTheNinthRaisesOnceAndTheGameFadesAway) {
    for (int slot = 1; slot <= 8; ++slot)
        Place(slot);
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(LogContains("Puzzle Finished!"));
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_TRUE(Get<PuzzleSlot>(Slot(slot))->RightSprite()) << slot;
    manager->miniGameIndex = 4;
    Place(9);
    EXPECT_EQ(raised, (std::vector<int>{4}));
    EXPECT_EQ(LogCount("Puzzle Finished!"), 1);
    EXPECT_FALSE(Object(kGame + "/ButtonExit")->activeSelf());
    manager->CheckForFinish(); // a late report changes nothing
    EXPECT_EQ(raised.size(), 1u);
    auto* group = manager->GetComponent<platform::CanvasGroup>();
    int steps = 0;
    float last = group->alpha;
    for (int frame = 0; frame < 200 && manager->IsRunning("FinishedPuzzle"); ++frame) {
        Step(1);
        if (group->alpha < last) ++steps;
        last = group->alpha;
    }
    EXPECT_EQ(steps, 51);
    StepSeconds(1.0f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
}

TEST_F(PuzzleTest, AWholeGameFromOpeningToTheLastPieceWarnsOfNothing) {
    // The pieces are dragged but finished by their slots, not by targets of their own.
    for (int slot = 1; slot <= 9; ++slot)
        Place(slot);
    ASSERT_EQ(raised.size(), 1u);
    StepSeconds(2.0f);
    for (const auto& e : platform::Log::Captured())
        EXPECT_FALSE(e.level == platform::LogLevel::Warning) << e.text;
}

TEST_F(PuzzleTest, WithoutItsChannelTheEndIsNamedAndTheGameStillCloses) {
    manager->miniGameDone = nullptr;
    for (int slot = 1; slot <= 9; ++slot)
        Place(slot);
    EXPECT_TRUE(LogContains("miniGameDone is not set; nobody hears the end"));
    EXPECT_TRUE(LogContains("Puzzle Finished!"));
    EXPECT_TRUE(raised.empty());
    StepSeconds(2.0f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
}

TEST_F(PuzzleTest, ReopeningBringsThePlacedPiecesBackToTheTrayAndDealsANewPuzzle) {
    std::vector<glm::vec3> tray;
    for (int i = 1; i <= 9; ++i)
        tray.push_back(Object(Piece(i))->transform().localPosition());
    for (int slot = 1; slot <= 9; ++slot)
        Place(slot);
    ASSERT_EQ(raised.size(), 1u);
    StepSeconds(2.0f);
    ASSERT_FALSE(Object(kPopUp)->activeSelf());
    for (int i = 1; i <= 9; ++i)
        ASSERT_EQ(Object(kGame + "/PiecesHolder/Piece" + std::to_string(i)), nullptr);
    platform::Random::Seed(99);
    Tap("Canvas/Content/ButtonOpen");
    StepSeconds(1.5f);
    for (int i = 1; i <= 9; ++i) {
        platform::SceneObject* piece = Object(Piece(i));
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(SizeOf(Piece(i)), glm::vec2(230.0f, 230.0f));
        EXPECT_LT(glm::distance(piece->transform().localPosition(), tray[static_cast<size_t>(i - 1)]), 1e-3f);
        EXPECT_TRUE(piece->GetComponent<game::ItemDrag>()->enabled());
    }
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_FALSE(Get<PuzzleSlot>(Slot(slot))->RightSprite());
    EXPECT_TRUE(Object(kGame + "/ButtonExit")->activeSelf());
    // And it can be played to its end again.
    for (int slot = 1; slot <= 9; ++slot)
        Place(slot);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(PuzzleTest, TheWholeGameIsAtNineTenthsFromTwoToOne) {
    struct Case {
        int width, height;
        float scale;
    };
    for (const Case c :
         {Case{1920, 1080, 1.0f}, Case{2159, 1080, 1.0f}, Case{2160, 1080, 0.9f}, Case{2520, 1080, 0.9f}}) {
        platform::Screen::SetSize(c.width, c.height);
        Open();
        EXPECT_FLOAT_EQ(manager->transform().localScale().x, c.scale) << c.width;
        EXPECT_FLOAT_EQ(manager->transform().localScale().y, c.scale) << c.width;
        // And it is still played to its end.
        Place(1);
        EXPECT_TRUE(Get<PuzzleSlot>(Slot(1))->RightSprite()) << c.width;
    }
}

TEST_F(PuzzleTest, BrokenPuzzleDataIsNamedAndTheChildCanStillLeave) {
    auto whole = manager->data;
    struct Case {
        const char* what;
        std::shared_ptr<game::PuzzleData> data;
        const char* logged;
        bool dealt;
    };
    auto empty = std::make_shared<game::PuzzleData>();
    auto shortOne = std::make_shared<game::PuzzleData>();
    shortOne->puzzles = {whole->puzzles[0]};
    shortOne->puzzles[0].parts.resize(5);
    auto mixed = std::make_shared<game::PuzzleData>();
    mixed->puzzles = whole->puzzles;
    mixed->puzzles[0].parts.resize(8);
    const Case cases[] = {
        {"no data", nullptr, "data is not set", false},
        {"no puzzles", empty, "no puzzle of nine parts", false},
        {"five parts", shortOne, "has 5 parts, not nine", false},
        {"one short of four", mixed, "has 8 parts, not nine", true},
    };
    for (const Case& c : cases) {
        platform::Log::ClearCapture();
        manager->data = c.data;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            platform::Random::Seed(seed);
            manager->StartNewGame();
            EXPECT_EQ(manager->puzzleIndex() >= 0, c.dealt) << c.what;
            if (c.dealt) {
                EXPECT_NE(manager->puzzleIndex(), 0) << c.what << ": the broken one is never dealt";
            }
        }
        EXPECT_TRUE(LogContains(c.logged)) << c.what;
        EXPECT_TRUE(Object(kGame + "/ButtonExit")->activeSelf()) << c.what;
        manager->CheckForFinish();
        EXPECT_TRUE(raised.empty()) << c.what;
    }
    // The exit takes the child out.
    Tap(kGame + "/ButtonExit");
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    manager->data = whole;
}

} // namespace
