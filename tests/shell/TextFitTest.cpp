#include "ShellTest.h"
#include "support/ScreenShapes.h"

#include "ShippedStages.h"
#include "minigames/ReadBook/MiniGameReadBook.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Text.h"
#include "shell/LocalizedText.h"
#include "shell/TextCatalogue.h"

#include <cstdlib>
#include <gtest/gtest-spi.h>
#include <map>
#include <set>

using namespace platform;
using game::TextCatalogue;

namespace {

// Where the game's code writes texts of the catalogue (the texts that no LocalizedText carries):
// the key and the Text it goes into, on any stage with the shared canvas.
const std::multimap<std::string, std::string> kCodePlaces = {
    {"dialog.home.title", "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader"},
    {"dialog.home.message",
     "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"},
    {"dialog.exit.title", "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader"},
    {"dialog.exit.message",
     "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"},
    {"dialog.video.title", "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader"},
    {"dialog.video.title", "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"},
    {"dialog.video.message",
     "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"},
    {"message.video.unavailable",
     "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader"},
    {"message.page.title", "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"},
    {"message.page.message",
     "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader"},
    {"gate.question", "Canvas/PopUps/PopUpGrownUpGate/AnimationHolder/Body/Question"},
};

// The widest values a run fills in: the gate's largest numbers, the longer of the game's addresses.
std::string Filled(const std::string& key) {
    return TextCatalogue::Format(
        key, {{"a", "9"}, {"b", "9"}, {"url", "https://fairytale-babies.example/privacy"}});
}

struct Place {
    std::string key;
    Text* text;
};

// Every text of every catalogue laid out in its own box by the game's own text layout (best fit
// and its smallest size included), at every screen shape, on every stage the game ships and with
// each of its pop-ups that holds a text open.
class TextFitTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TextCatalogue::Forget();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        device = RenderDevice::CreateHeadless(64, 64, error);
        ASSERT_TRUE(device) << error;
        Engine& engine = Engine::Get();
        AudioSystem::Install(true);
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<EventSystem>());
        engine.AddSystem(std::make_unique<AnimationSystem>());
        renderer = engine.AddSystem(std::make_unique<SceneRenderer>(*device));
        renderer->drawEveryFrame = false;
    }
    void TearDown() override {
        Engine::Get().Reset(); // the renderer goes before its device
        device.reset();
        Screen::SetSize(1920, 1080);
        TextCatalogue::Forget();
        ShellTest::TearDown();
    }

    // The texts of the catalogue that show under `root`.
    static void CollectPlaces(SceneObject& root, std::vector<Place>& out) {
        for (auto* localized : root.GetComponentsInChildren<game::LocalizedText>())
            if (auto* text = localized->GetComponent<Text>()) out.push_back({localized->key, text});
        for (auto* book : root.GetComponentsInChildren<game::MiniGameReadBook>())
            for (const game::Page& page : book->pages) {
                if (page.key.empty()) continue;
                if (Text* left = book->textLeft.Get()) out.push_back({page.key + ".left", left});
                if (Text* right = book->textRight.Get()) out.push_back({page.key + ".right", right});
            }
        const std::string rootPath = testing_support::PathOf(root);
        for (const auto& [key, path] : kCodePlaces) {
            if (path.rfind(rootPath, 0) != 0) continue;
            SceneObject* object = SceneObject::FindPath(path);
            if (Text* text = object && object->activeInHierarchy() ? object->GetComponent<Text>() : nullptr)
                out.push_back({key, text});
        }
    }
    static bool HoldsTexts(SceneObject& root) {
        if (!root.GetComponentsInChildren<game::LocalizedText>(true).empty()) return true;
        if (!root.GetComponentsInChildren<game::MiniGameReadBook>(true).empty()) return true;
        const std::string rootPath = testing_support::PathOf(root);
        for (const auto& entry : kCodePlaces)
            if (entry.second.rfind(rootPath + "/", 0) == 0) return true;
        return false;
    }

    // Lays out each place's text in every language; failures name the key, language and shape.
    void ExpectFit(const std::vector<Place>& places, const std::string& where, const char* shape) {
        for (const Place& place : places) {
            const std::string kept = place.text->text;
            for (const char* code : TextCatalogue::kLanguages) {
                TextCatalogue::Use(code);
                place.text->text = Filled(place.key);
                const auto laid = renderer->TextLayout(*place.text);
                const std::string who = "\"" + place.key + "\" in " + code + " at " + shape + " (" + where +
                                        ", " + testing_support::PathOf(place.text->sceneObject()) + ")";
                if (!laid) {
                    ADD_FAILURE() << who << ": not laid out";
                    continue;
                }
                const SDL_FRect& b = laid->box;
                const SDL_FRect& p = laid->placed;
                const bool inside = p.x >= b.x - 1 && p.y >= b.y - 1 && p.x + p.w <= b.x + b.w + 1 &&
                                    p.y + p.h <= b.y + b.h + 1;
                EXPECT_TRUE(inside) << who << " does not fit its box: the letters take " << p.w << " x "
                                    << p.h << " px at " << laid->pixelSize << " px, the box is " << b.w
                                    << " x " << b.h;
                measured[place.key].insert(shape);
            }
            place.text->text = kept;
        }
        TextCatalogue::Use(TextCatalogue::kEnglish);
    }

    std::unique_ptr<RenderDevice> device;
    SceneRenderer* renderer = nullptr;
    std::map<std::string, std::set<std::string>> measured; // key -> shapes it was laid out at
};

TEST_F(TextFitTest, EveryTextOfEveryLanguageFitsItsBoxAtEveryShape) {
    for (const testing_support::ScreenShape& shape : testing_support::kLandscapeShapes) {
        Screen::SetSize(shape.width, shape.height);
        for (const char* stage : kShippedStageNames) {
            // Round -1 looks at the stage itself, round i with its i-th pop-up open.
            for (int round = -1;; ++round) {
                ASSERT_TRUE(Stages::Load(stage));
                Step(2);
                SceneObject* canvas = SceneObject::Find("Canvas");
                auto* menus = canvas ? canvas->GetComponent<game::MenuManager>() : nullptr;
                // The stage's pop-ups, and the bedtime screen that every stage with a menu can show.
                std::vector<SceneObject*> popUps;
                if (menus)
                    for (const auto& popUp : menus->disabledObjects)
                        popUps.push_back(popUp.Get());
                if (SceneObject* bedtime = SceneObject::FindPath("Canvas/PopUps/PopUpBedtime", true))
                    popUps.push_back(bedtime);
                if (round >= static_cast<int>(popUps.size())) break;
                SceneObject* popUp = round >= 0 ? popUps[size_t(round)] : nullptr;
                if (round >= 0 && (!popUp || !HoldsTexts(*popUp))) continue;
                if (popUp) menus->ShowPopUpMenu(popUp);
                StepSeconds(0.6f);
                if (Stages::CurrentName() != stage) break; // a stage that moves on by itself was seen
                std::vector<Place> places;
                if (popUp) {
                    CollectPlaces(*popUp, places);
                } else {
                    for (Stage* loaded : {&Engine::Get().currentStage(), &Engine::Get().persistentStage()})
                        for (const auto& root : loaded->roots())
                            CollectPlaces(*root, places);
                }
                ExpectFit(places, std::string(stage) + (popUp ? " with " + popUp->name + " open" : ""),
                          shape.name);
            }
        }
    }
    // Every text has a box somewhere, at every shape: a text the game shows that this test does
    // not know of is a failure too.
    auto english = TextCatalogue::Of(TextCatalogue::kEnglish);
    ASSERT_NE(english, nullptr);
    for (const auto& [key, text] : english->texts())
        for (const testing_support::ScreenShape& shape : testing_support::kLandscapeShapes)
            EXPECT_TRUE(measured[key].count(shape.name))
                << "\"" << key << "\" was laid out nowhere at " << shape.name;
}

// The check itself: a text too long for its box is caught and named.
TEST_F(TextFitTest, TheCheckNamesATextThatOverflows) {
    ASSERT_TRUE(Stages::Load("ChooseBaby"));
    StepSeconds(0.6f);
    SceneObject* question = nullptr;
    for (auto* localized : SceneObject::Find("Canvas")->GetComponentsInChildren<game::LocalizedText>())
        if (localized->key == "choosebaby.question") question = &localized->sceneObject();
    ASSERT_NE(question, nullptr);
    UiRect::Of(question)->SetSizeDelta({40, 20});
    std::vector<Place> places{{"choosebaby.question", question->GetComponent<Text>()}};
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        ExpectFit(places, "ChooseBaby", "16:9");
    }
    ASSERT_EQ(results.size(), static_cast<int>(TextCatalogue::kLanguages.size()))
        << "one failure per language";
    const std::string first = results.GetTestPartResult(0).message();
    EXPECT_NE(first.find("\"choosebaby.question\" in en at 16:9"), std::string::npos) << first;
    EXPECT_NE(first.find("does not fit its box"), std::string::npos) << first;
}

} // namespace
