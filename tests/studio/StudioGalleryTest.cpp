// The studio's gallery: a picture saved and opened again as it was, undo from there, damaged and
// outdated entries, a save that cannot be written, deleting behind the grown-up gate, many pages.
#include "StudioTest.h"

#include "../gallery/TempHome.h"
#include "gallery/Gallery.h"
#include "gallery/PictureSaver.h"
#include "gallery/SaveMessage.h"
#include "platform/AtomicFile.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "shell/GrownUpGate.h"
#include "studio/StudioGallery.h"

#include <cerrno>

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::TempHome;
namespace fs = std::filesystem;

namespace {

const Color kSavedRed{0.9f, 0.1f, 0.1f, 1.0f};
const Color kSavedBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr const char* kGallery = "Canvas/Menus/MainMenu/Gallery";

RgbaImage Picture() {
    RgbaImage image;
    image.width = 16;
    image.height = 9;
    image.pixels.assign(16 * 9 * 4, 255);
    return image;
}

class StudioGalleryTest : public testing_support::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        ASSERT_TRUE(home.ok());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        device = RenderDevice::CreateHeadless(1920, 1080, error);
        ASSERT_TRUE(device) << error;
        Engine::Get().AddSystem(std::make_unique<SceneRenderer>(*device))->drawEveryFrame = false;
        Gallery::clock = [this] { return std::time_t(1800000000) + clockSeconds; };
    }
    void TearDown() override {
        Gallery::clock = nullptr;
        GrownUpGate::enabled = true;
        StudioTest::TearDown(); // resets the engine: the renderer goes before its device
        device.reset();
    }

    // A picture open and done with its puzzle, in the given variant.
    void OpenFinished(int variant) {
        StartStudio(variant);
        OpenPicture();
        if (variant == 2) {
            studio->Victory();
            StepSeconds(3.0f);
        }
        ASSERT_TRUE(studio->PictureOpen());
    }
    void Colour(const std::string& part, Color color) {
        Part(part)->GetComponent<SpriteRenderer>()->color = color;
    }
    SaveMessage* Message() const {
        SceneObject* o = SceneObject::FindPath("Canvas/Menus/MainMenu/SaveMessage", true);
        return o ? o->GetComponent<SaveMessage>() : nullptr;
    }
    std::string SaveNow() {
        const size_t before = Gallery::List().size();
        studio->SavePicture();
        ++clockSeconds;
        EXPECT_EQ(Gallery::List().size(), before + 1);
        return Gallery::List().empty() ? "" : Gallery::List().front();
    }
    // Leaves the picture for the scene panel and opens the gallery there.
    StudioGallery* OpenGallery() {
        studio->GoToEpisodes();
        Step();
        studio->GoToScenes();
        Step();
        auto* gallery = SceneObject::FindPath(kGallery, true)->GetComponent<StudioGallery>();
        gallery->Open();
        Step();
        return gallery;
    }
    void OpenCard(StudioGallery* gallery, int slot) {
        gallery->CardTapped(slot);
        StepSeconds(7.0f);
    }
    fs::path Data() const { return home.root() / ".local/share/fairytale/gallery"; }

    TempHome home;
    std::unique_ptr<RenderDevice> device;
    int clockSeconds = 0;
};

} // namespace

class StudioGalleryVariantTest : public StudioGalleryTest, public testing::WithParamInterface<int> {};

TEST_P(StudioGalleryVariantTest, ASavedPictureOpensAgainAsItWas) {
    const int variant = GetParam();
    OpenFinished(variant);
    Colour("AnimationHolder/House", kSavedRed);
    Colour("AnimationHolder/Tree", kSavedBlue);
    const std::string name = SaveNow();
    ASSERT_TRUE(Message()->showingSaved());
    EXPECT_TRUE(studio->PictureOpen()) << "the picture stays open after saving";
    // Coloured on after the save: the saved picture does not change.
    Colour("AnimationHolder/Tree", kWhite);
    Colour("AnimationHolder/Sun", kSavedRed);
    StudioGallery* gallery = OpenGallery();
    ASSERT_EQ(gallery->names().front(), name);
    EXPECT_FALSE(gallery->SlotIsPlain(0));
    OpenCard(gallery, 0);
    EXPECT_TRUE(LogContains("Gallery: opened " + Gallery::RecordFile(name)));
    EXPECT_FALSE(gallery->isOpen());
    ASSERT_TRUE(studio->PictureOpen());
    EXPECT_TRUE(studio->gameEnabledNow());
    // A saved picture is past its puzzle: it opens on the variant's own tools.
    EXPECT_EQ(studio->mode, variant == 1 ? SceneMode::Move : SceneMode::Draw);
    EXPECT_EQ(Tint(Part("AnimationHolder/House")), kSavedRed);
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), kSavedBlue);
    EXPECT_EQ(Tint(Part("AnimationHolder/Sun")), kWhite);
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_EQ(undo->redoCount(), 0u);
    for (const auto& piece : studio->pieces())
        EXPECT_TRUE(piece->GetChild(0)->activeSelf()) << piece->name << " is in its place";
}

INSTANTIATE_TEST_SUITE_P(Variants, StudioGalleryVariantTest, testing::Values(0, 1, 2));

TEST_F(StudioGalleryTest, UndoAfterReopeningStartsFromTheSavedPicture) {
    OpenFinished(0);
    Colour("AnimationHolder/Tree", kSavedBlue);
    SaveNow();
    StudioGallery* gallery = OpenGallery();
    OpenCard(gallery, 0);
    ASSERT_EQ(Tint(Part("AnimationHolder/Tree")), kSavedBlue);
    studio->SetColor(1);
    const Color chosen = studio->currentColor;
    ASSERT_NE(chosen, kSavedBlue);
    TapPart("AnimationHolder/Tree");
    ASSERT_EQ(Tint(Part("AnimationHolder/Tree")), chosen);
    ASSERT_EQ(undo->undoCount(), 1u);
    undo->UndoLastStep();
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), kSavedBlue) << "back to the saved colour, not to white";
    undo->UndoLastStep();
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), kSavedBlue) << "nothing from before the save to undo";
    undo->RedoLastStep();
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), chosen);
}

TEST_F(StudioGalleryTest, PlacedObjectsComeBackWithTheirTransform) {
    OpenFinished(1); // the construct variant opens on the objects
    ASSERT_EQ(studio->mode, SceneMode::Move);
    SceneObject* content = SceneController::PanelContent(studio->objectsPanel.Get());
    ASSERT_TRUE(content && content->childCount() > 0);
    glm::vec3 c[4];
    UiRect::Of(content->GetChild(0))->GetWorldCorners(c);
    Press(glm::vec2(Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f)));
    MoveTo(ScreenOf({1.0f, 0.5f, 0.0f}), 5);
    Release();
    ASSERT_EQ(studio->placedObjects().size(), 1u);
    studio->ObjCtrl_ScaleUp();
    studio->ObjCtrl_Flip();
    studio->ObjCtrl_MoveToBack();
    SceneObject* placed = studio->placedObjects()[0].Get();
    const glm::vec3 position = placed->transform().localPosition();
    const glm::vec3 body = placed->GetChild(0)->transform().localScale();
    const std::string name = placed->name;
    SaveNow();
    StudioGallery* gallery = OpenGallery();
    OpenCard(gallery, 0);
    ASSERT_EQ(studio->placedObjects().size(), 1u);
    SceneObject* back = studio->placedObjects()[0].Get();
    ASSERT_NE(back, placed);
    EXPECT_EQ(back->name, name);
    EXPECT_EQ(back->transform().localPosition(), position);
    EXPECT_EQ(back->GetChild(0)->transform().localScale(), body);
    EXPECT_LT(body.x, 0.0f) << "mirrored";
    EXPECT_EQ(undo->undoCount(), 0u);
}

// A record from an older picture of the scene: an object the scene no longer offers and a part
// the picture no longer has are left out with a line each; the rest opens as it was.
TEST_F(StudioGalleryTest, WhatAPictureNoLongerHasIsLeftOutAndTheRestOpens) {
    OpenFinished(0);
    Colour("AnimationHolder/House", kSavedRed);
    PictureRecord record = studio->CurrentRecord();
    record.regions.push_back({"AnimationHolder/Castle", kSavedBlue});
    PictureRecord::PlacedObject dragon;
    dragon.name = "Dragon";
    record.objects.push_back(dragon);
    const std::string text = record.ToJson();
    const std::string name = Gallery::Save(Picture(), &text).value_or("");
    ASSERT_FALSE(name.empty());
    StudioGallery* gallery = OpenGallery();
    OpenCard(gallery, 0);
    const std::string file = Gallery::RecordFile(name);
    EXPECT_TRUE(LogContains("Gallery: " + file + ": /regions/" + std::to_string(record.regions.size() - 1) +
                            ": \"" + studio->episodeInstance()->name +
                            "\" has no part \"AnimationHolder/Castle\" now; left as it is"));
    EXPECT_TRUE(
        LogContains("Gallery: " + file + ": /objects/0: scene 1 has no object \"Dragon\" now; left out"));
    EXPECT_TRUE(studio->PictureOpen());
    EXPECT_TRUE(studio->placedObjects().empty());
    EXPECT_EQ(Tint(Part("AnimationHolder/House")), kSavedRed);
}

TEST_F(StudioGalleryTest, DamagedAndOutdatedEntriesShowPlainCardsAndTheRestOpens) {
    OpenFinished(0);
    const std::string outdated = SaveNow();
    const std::string damaged = SaveNow();
    const std::string badThumb = SaveNow();
    const std::string sound = SaveNow();
    // An episode the game no longer has, a record cut short, a thumbnail that is no picture.
    std::string text = TempHome::ReadText(Data() / (outdated + ".json"));
    const size_t at = text.find("\"episode\":1");
    ASSERT_NE(at, std::string::npos) << text.substr(0, 80);
    text.replace(at, 11, "\"episode\":9");
    TempHome::WriteText(Data() / (outdated + ".json"), text);
    TempHome::WriteText(Data() / (damaged + ".json"), "{\"format\": 1, \"sce");
    TempHome::WriteText(Data() / (badThumb + ".thumb.png"), "not a png");
    Log::ClearCapture();
    StudioGallery* gallery = OpenGallery();
    ASSERT_EQ(gallery->names(), (std::vector<std::string>{sound, badThumb, damaged, outdated}));
    EXPECT_FALSE(gallery->SlotIsPlain(0));
    EXPECT_TRUE(gallery->SlotIsPlain(1));
    EXPECT_TRUE(gallery->SlotIsPlain(2));
    EXPECT_TRUE(gallery->SlotIsPlain(3));
    EXPECT_EQ(
        LogCount("Gallery: " + Gallery::RecordFile(damaged) + ": malformed JSON; shown as a plain card"), 1);
    EXPECT_EQ(
        LogCount("Gallery: " + Gallery::RecordFile(outdated) +
                 ": the episode \"episodes/Scene1Episode9\" is no longer in the game; shown as a plain card"),
        1);
    EXPECT_EQ(
        LogCount("Gallery: " + Gallery::ThumbFile(badThumb) + ": not a PNG picture; shown as a plain card"),
        1);
    EXPECT_EQ(LogCount("shown as a plain card"), 3) << "one line each";
    // Turning the page there and back tells nothing again.
    gallery->NextPage();
    gallery->PreviousPage();
    EXPECT_EQ(LogCount("shown as a plain card"), 3);
    // A damaged or outdated card opens nothing; nothing is removed.
    gallery->CardTapped(2);
    gallery->CardTapped(3);
    Step();
    EXPECT_FALSE(LogContains("Gallery: opening"));
    EXPECT_TRUE(gallery->isOpen());
    EXPECT_EQ(Gallery::List().size(), 4u);
    // The picture whose thumbnail broke is sound: it opens from its plain card.
    OpenCard(gallery, 1);
    EXPECT_TRUE(LogContains("Gallery: opened " + Gallery::RecordFile(badThumb)));
    EXPECT_TRUE(studio->PictureOpen());
}

TEST_F(StudioGalleryTest, ASaveThatCannotBeWrittenSaysSoAndThePictureStaysOpen) {
    OpenFinished(0);
    TapPart("AnimationHolder/House");
    ASSERT_EQ(undo->undoCount(), 1u);
    SceneObject* picture = studio->episodeInstance();
    for (int error : {ENOSPC, EROFS}) {
        SCOPED_TRACE(error);
        Log::ClearCapture();
        SetWriteFaultForTests([error](const std::string&) { return error; });
        studio->SavePicture();
        SetWriteFaultForTests(nullptr);
        EXPECT_TRUE(Message()->showingNotSaved());
        EXPECT_FALSE(Message()->showingSaved());
        EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: "));
        EXPECT_EQ(studio->episodeInstance(), picture);
        EXPECT_TRUE(studio->PictureOpen());
        EXPECT_EQ(undo->undoCount(), 1u) << "the history is kept";
        EXPECT_TRUE(Gallery::List().empty());
        EXPECT_TRUE(TempHome::FilesIn(home.root() / "Pictures/Fairy-tale babies").empty());
        StepSeconds(3.0f);
        EXPECT_FALSE(Message()->showingNotSaved()) << "the message goes by itself";
    }
    // The painting goes on, and the next save works.
    TapPart("AnimationHolder/Tree");
    SaveNow();
    EXPECT_TRUE(Message()->showingSaved());
}

TEST_F(StudioGalleryTest, AtAWindowTheTapHandsThePictureOverAndTheTickShowsWhenItIsWritten) {
    OpenFinished(0);
    Colour("AnimationHolder/House", kSavedRed);
    const std::string atTheTap = studio->CurrentRecord().ToJson();
    PictureSaver::waitForResult = false;
    studio->SavePicture();
    // Nothing is told before a frame hears the worker: the tap's frame shows no message yet.
    EXPECT_FALSE(Message()->showingSaved());
    EXPECT_FALSE(Message()->showingNotSaved());
    // Painting on while the files are made changes nothing in them.
    Colour("AnimationHolder/Tree", kSavedBlue);
    studio->FinishSaving();
    PictureSaver::waitForResult = true;
    EXPECT_TRUE(Message()->showingSaved());
    ASSERT_EQ(Gallery::List().size(), 1u);
    EXPECT_TRUE(studio->PictureOpen());
    EXPECT_EQ(TempHome::ReadText(Gallery::RecordFile(Gallery::List().front())), atTheTap);
    EXPECT_NE(studio->CurrentRecord().ToJson(), atTheTap);
}

TEST_F(StudioGalleryTest, ThePuzzleIsNotSavedAndOffersNoSaveButton) {
    StartStudio(2);
    OpenPicture();
    ASSERT_EQ(studio->mode, SceneMode::Puzzle);
    Step();
    EXPECT_FALSE(studio->saveButton->activeSelf());
    studio->SavePicture();
    EXPECT_TRUE(LogContains("Gallery: no finished picture is open to save"));
    EXPECT_TRUE(Gallery::List().empty());
    studio->Victory();
    Step();
    EXPECT_TRUE(studio->saveButton->activeSelf());
}

TEST_F(StudioGalleryTest, DeletingAsksAGrownUpFirstAndTakesOnePicture) {
    OpenFinished(0);
    const std::string older = SaveNow();
    const std::string newer = SaveNow();
    StudioGallery* gallery = OpenGallery();
    auto* gate = SceneObject::FindPath("Canvas/PopUps/PopUpGrownUpGate", true)->GetComponent<GrownUpGate>();
    gallery->AskToDelete();
    Step();
    EXPECT_TRUE(gate->isOpen());
    EXPECT_FALSE(gallery->deleting());
    gate->Refuse();
    Step();
    EXPECT_FALSE(gallery->deleting()) << "refused: nothing to delete";
    EXPECT_EQ(Gallery::List().size(), 2u);
    // Passed (the gate's own play is tested with it): the next card tapped goes, and only it.
    GrownUpGate::enabled = false;
    gallery->AskToDelete();
    EXPECT_TRUE(gallery->deleting());
    EXPECT_TRUE(gallery->cards[0]->FindChild("DeleteMark")->activeSelf());
    gallery->CardTapped(0);
    EXPECT_EQ(Gallery::List(), std::vector<std::string>{older});
    EXPECT_FALSE(gallery->deleting()) << "one picture per answer";
    EXPECT_FALSE(gallery->cards[0]->FindChild("DeleteMark")->activeSelf());
    EXPECT_FALSE(fs::exists(home.root() / "Pictures/Fairy-tale babies" / (newer + ".png")));
    gallery->CardTapped(0);
    StepSeconds(7.0f);
    EXPECT_TRUE(LogContains("Gallery: opened " + Gallery::RecordFile(older))) << "a tap opens again";
    EXPECT_EQ(Gallery::List().size(), 1u);
}

TEST_F(StudioGalleryTest, ManyPicturesArePagedNewestFirst) {
    StartStudio(0);
    // 20 pictures made as the game makes them, from one saved record and thumbnail.
    OpenPicture();
    const std::string first = SaveNow();
    const std::string record = TempHome::ReadText(Data() / (first + ".json"));
    const std::string thumb = TempHome::ReadText(Data() / (first + ".thumb.png"));
    for (int i = 1; i < 20; ++i) {
        const std::string name = Gallery::NameFor(std::time_t(1700000000) + i, 1);
        TempHome::WriteText(Data() / (name + ".json"), record);
        TempHome::WriteText(Data() / (name + ".thumb.png"), thumb);
    }
    StudioGallery* gallery = OpenGallery();
    ASSERT_EQ(gallery->names().size(), 20u);
    EXPECT_EQ(gallery->names().front(), first) << "the newest";
    const int perPage = static_cast<int>(gallery->cards.size());
    ASSERT_EQ(perPage, 8);
    EXPECT_FALSE(gallery->previousButton->activeSelf());
    EXPECT_TRUE(gallery->nextButton->activeSelf());
    gallery->NextPage();
    gallery->NextPage();
    EXPECT_EQ(gallery->page(), 2);
    EXPECT_TRUE(gallery->cards[3]->activeSelf());
    EXPECT_FALSE(gallery->cards[4]->activeSelf()) << "the last page holds four";
    EXPECT_FALSE(gallery->nextButton->activeSelf());
    gallery->NextPage();
    EXPECT_EQ(gallery->page(), 2);
    EXPECT_TRUE(gallery->previousButton->activeSelf());
    gallery->CardTapped(3);
    StepSeconds(7.0f);
    EXPECT_TRUE(LogContains("Gallery: opened " + Gallery::RecordFile(gallery->names().back())));
}

TEST_F(StudioGalleryTest, TheBackKeyLeavesTheGalleryForTheScenes) {
    StartStudio(0);
    StepSeconds(4.0f);
    auto* gallery = SceneObject::FindPath(kGallery, true)->GetComponent<StudioGallery>();
    gallery->Open();
    Step();
    ASSERT_FALSE(studio->selectScenePanel->activeSelf());
    Input::SetKeyPressed(Key::Back, true);
    Step();
    Input::SetKeyPressed(Key::Back, false);
    Step();
    EXPECT_TRUE(LogContains("BACK - GALLERY"));
    EXPECT_FALSE(LogContains("BACK - TO M MENU"));
    EXPECT_FALSE(gallery->isOpen());
    EXPECT_TRUE(studio->selectScenePanel->activeSelf());
    EXPECT_TRUE(studio->scenePanelOpen);
}
