#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AudioName.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"
#include "shell/SoundManager.h"

#include <string>

using namespace platform;

namespace {

// The authored canvas and sound manager of the real stages carry every object the shell code
// reaches by a fixed path; a renamed or moved object would only show as a silent no-op in play.
class ShellContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Install(true);
    }
    // False for a missing object as well as for a missing component; the null test comes first, so
    // a wrong path fails the check without stopping the others.
    template <class T> static bool Has(const std::string& path) {
        SceneObject* object = SceneObject::FindPath(path, true);
        return object && object->GetComponent<T>();
    }
};

TEST_F(ShellContentTest, EveryStageCanvasHasTheFixedPaths) {
    const std::string dialog = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/";
    const std::string message = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
    const std::string battle = "Canvas/PopUps/PopUpBattle/AnimationHolder/Body/";
    for (const char* stage : {"MainScene", "ChooseBaby"}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(Stages::Load(stage));
        Step();
        ASSERT_EQ(Stages::CurrentName(), stage);
        EXPECT_TRUE(Has<AnimationController>("Canvas/TransitionScreenHolder/AnimationHolder"));
        for (const char* popUp : {"PopUpDialog", "PopUpMessage", "PopUpBattle", "PopUpGrownUpGate"})
            EXPECT_TRUE(Has<game::Menu>(std::string("Canvas/PopUps/") + popUp)) << popUp;
        for (const std::string& text :
             {dialog + "HeaderHolder/TextHeader", dialog + "HeaderHolder/HeaderTextBG/TextHeader",
              dialog + "ContentHolder/TextBG/TextMessage", message + "HeaderHolder/TextHeader",
              message + "ContentHolder/TextBG/TextHeader", battle + "HeaderHolder/TextHeader",
              battle + "ContentHolder/TextBG/TextHeader"})
            EXPECT_TRUE(Has<Text>(text)) << text;
        // The dialog's Yes, and the buttons the back key presses.
        for (const std::string& button :
             {dialog + "ButtonsHolder/ButtonYes", dialog + "ButtonsHolder/ButtonNo",
              message + "ButtonsHolder/ButtonOk", battle + "ButtonExit"})
            EXPECT_TRUE(Has<Button>(button)) << button;
        EXPECT_TRUE(SceneObject::FindPath("Canvas/UIButtonsHolder/ButtonHome", true));
        EXPECT_TRUE(SceneObject::FindPath("Canvas/UIButtonsHolder/RateButton", true));

        auto* manager = SceneObject::FindPath("Canvas", true)->GetComponent<game::MenuManager>();
        ASSERT_NE(manager, nullptr);
        std::vector<std::string> popUps;
        for (const auto& object : manager->disabledObjects)
            popUps.push_back(object ? object->name : "<missing>");
        std::vector<std::string> expected{"PopUpDialog", "PopUpMessage", "PopUpBattle", "PopUpGrownUpGate"};
        // The main menu's own pop-up comes after the shell's.
        if (std::string(stage) == "MainScene") expected.push_back("PopUpGrownUpsCorner");
        EXPECT_EQ(popUps, expected);
    }
}

// The second between two stages offers nothing to press: no home button, no question, and
// nothing that answers the back key (which would forget the chosen baby).
TEST_F(ShellContentTest, LoadingStageHasNoButtonsPopUpsOrMenuManager) {
    ASSERT_TRUE(Stages::Load("LoadingScene"));
    Step();
    ASSERT_EQ(Stages::CurrentName(), "LoadingScene");
    // The checks after this look for things that must be absent, and an empty stage would pass
    // them all. Finding the loading content first rules that out.
    ASSERT_TRUE(SceneObject::FindPath("Canvas/Content/Loading", true));
    EXPECT_FALSE(SceneObject::FindPath("Canvas/UIButtonsHolder", true));
    EXPECT_FALSE(SceneObject::FindPath("Canvas/PopUps", true));
    // Searching from each root, inactive objects included, also catches a button or manager placed
    // outside the canvas or switched off.
    for (const auto& root : Engine::Get().currentStage().roots()) {
        SCOPED_TRACE(root->name);
        EXPECT_TRUE(root->GetComponentsInChildren<Button>(true).empty());
        EXPECT_TRUE(root->GetComponentsInChildren<game::MenuManager>(true).empty());
    }
}

TEST_F(ShellContentTest, SoundManagerHasASourceForEverySoundName) {
    ASSERT_TRUE(Stages::Load("MainScene"));
    Step();
    ASSERT_NE(game::SoundManager::Instance(), nullptr);
    SceneObject& manager = game::SoundManager::Instance()->sceneObject();
    // Walks the enum from 0 up to the count, so its values must have no gaps. A sound name added
    // without a child of the same name fails here, with that name in the message.
    for (int i = 0; i < game::kAudioNameCount; ++i) {
        const std::string name(game::NameOf(static_cast<game::AudioName>(i)));
        SceneObject* child = manager.FindChild(name);
        EXPECT_TRUE(child && child->GetComponent<AudioSource>()) << name;
    }
}

} // namespace
