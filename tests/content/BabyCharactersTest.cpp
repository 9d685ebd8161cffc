// The two baby characters as the care levels use them: every state they play, every path they
// look up, every garment they switch and every sprite they copy must be there and work.
#include "Harness.h"

#include "levels/BabyCharacter.h"
#include "platform/Assets.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using game::BabyCharacter;
using game::BabyClothesStyle;
using platform::AnimationController;
using platform::SceneObject;

namespace {

// Template names under "Characters/". The tests run the same checks on both, so a state, part or
// garment added to one baby is needed on the other too.
const char* const kCharacters[] = {"BabyGirl", "BabyBoy"};
const char* const kActions[] = {"Action_Default", "Action_Eat",   "Action_Chew",  "Action_Splash",
                                "Action_Giggle",  "Action_Sleep", "Action_Slide", "Action_Kick"};
// The face every state comes back to.
const char* const kFaceOn[] = {"EyesOpen", "MouthSmile"};
// Face parts that must be off again once the baby is back in Action_Default. A new eye or mouth
// picture belongs in this list or in kFaceOn, or a state that leaves it showing goes unnoticed.
const char* const kFaceOff[] = {"EyesClosed", "EyesHappy", "MouthOpen", "MouthClosed", "MouthChew"};

// The ink box of a sprite ("file.svg#id"), or nullopt with the reason in `error`. Each file is
// parsed once.
std::optional<platform::SvgBounds> SpriteBounds(const platform::Sprite& sprite, std::string& error) {
    // The map is static, so a parsed file serves later calls and later tests in the same run.
    static std::map<std::string, std::unique_ptr<platform::SvgRasterizer>> files;
    const auto path = platform::SpritePath::Parse(sprite.path);
    // The lookup makes an empty entry for a new file. If opening fails the entry stays null, so
    // the next call tries again and fills `error` again for its own caller.
    auto& svg = files[path.file];
    if (!svg) {
        const auto file = platform::Assets::Resolve("sprites/" + path.file);
        if (!file) {
            error = sprite.path + ": no such file";
            return std::nullopt;
        }
        svg = platform::SvgRasterizer::Open(file->string(), error);
    }
    return svg ? svg->Bounds(path.id, error) : std::nullopt;
}

// Adds the animation system to the engine fixture, because the tests below depend on states that
// advance with each step. The base SetUp runs first, so the system joins an engine that is already
// prepared.
class BabyCharactersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Engine::Get().AddSystem(std::make_unique<platform::AnimationSystem>());
    }

    // Loads the template and instantiates its root, so each call gives a new baby in the scene.
    // Returns null when the template does not load or its root lacks the component. The failure is
    // recorded without stopping, since GoogleTest's ASSERT macros need a void function; callers
    // therefore assert on the result before using it.
    BabyCharacter* MakeBaby(const std::string& name) {
        auto character = platform::Resources::Load<platform::Template>("Characters/" + name);
        if (!character) {
            ADD_FAILURE() << "Characters/" << name << " does not load";
            return nullptr;
        }
        SceneObject* baby = SceneObject::Instantiate(*character->root());
        auto* b = baby->GetComponent<BabyCharacter>();
        EXPECT_NE(b, nullptr) << name << " has no BabyCharacter on its root";
        return b;
    }
    // Searches inactive objects too, and takes the first controller found. The first test below
    // checks that there is exactly one, which is what makes this lookup unambiguous.
    static AnimationController* Animator(const BabyCharacter& baby) {
        return baby.sceneObject().GetComponentInChildren<AnimationController>(true);
    }
    static SceneObject* Head(const BabyCharacter& baby) {
        return baby.sceneObject().FindChild("AnimationHolder/Torso/Head");
    }
    // The order fixes the first four digits of the string that Shown builds, so changing it means
    // changing every expected string. The pointers lead into the baby's own lists and must not
    // outlive it.
    static std::vector<const std::vector<platform::Ref<SceneObject>>*> Garments(const BabyCharacter& b) {
        return {&b.shirt, &b.onesie, &b.shorts, &b.socks};
    }
    // Each garment as shown (1) or not (0): shirt, onesie, shorts, socks, dieper, bib, flower.
    // A garment counts as shown only when every part of it shows on screen.
    static std::string Shown(const BabyCharacter& b) {
        std::string s;
        for (const auto* parts : Garments(b)) {
            int on = 0;
            for (const auto& p : *parts)
                on += p->activeInHierarchy() ? 1 : 0;
            // With three parts and two of them on, `on` is 2, neither 0 nor 3, and the check
            // fails. The garment is still written as 1, so the string keeps its seven digits and
            // the caller's comparison still means something.
            EXPECT_TRUE(on == 0 || on == static_cast<int>(parts->size()))
                << b.sceneObject().name << ": a garment is only partly shown";
            s += on ? '1' : '0';
        }
        // These three are single objects, not lists of parts, so they are read directly. Each must
        // be assigned, which the garments test checks.
        for (const auto* o : {b.dieper.Get(), b.bib.Get(), b.flower.Get()})
            s += o->activeInHierarchy() ? '1' : '0';
        return s;
    }
    // Joins every captured log line above Info. Tests compare the result with an empty string, so
    // a failure prints the messages themselves.
    static std::string WarningsAndErrors() {
        std::string out;
        for (const auto& e : platform::Log::Captured())
            if (e.level != platform::LogLevel::Info) out += e.text + "\n";
        return out;
    }
};

TEST_F(BabyCharactersTest, EveryStatePathAndThoughtLayerTheLevelsUseIsThere) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        const SceneObject& root = baby->sceneObject();
        EXPECT_EQ(root.GetComponentsInChildren<AnimationController>(true).size(), 1u)
            << "the thought layer is looked up as the first controller under the baby";
        AnimationController* animator = Animator(*baby);
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->sceneObject().name, "AnimationHolder");
        ASSERT_GE(animator->layerCount(), 4);
        for (const char* state : kActions) {
            // Counts the layers that have the state: 0 means it is missing and 2 that it is
            // doubled, and both fail.
            int layers = 0;
            for (int l = 0; l < 3; ++l)
                layers += animator->HasState(l, state) ? 1 : 0;
            EXPECT_EQ(layers, 1) << state << " must be on exactly one of layers 0 to 2";
        }
        EXPECT_TRUE(animator->HasState(BabyCharacter::kThoughtLayer, "Thought_Show"));
        EXPECT_TRUE(animator->HasState(BabyCharacter::kThoughtLayer, "Thought_Hide"));

        SceneObject* torso = root.FindChild("AnimationHolder/Torso");
        SceneObject* cloudHolder = root.FindChild("AnimationHolder/CloudHolder");
        ASSERT_NE(torso, nullptr);
        ASSERT_NE(cloudHolder, nullptr);
        // The sleep level puts its rattle target in at sibling index 3, among the body's parts.
        EXPECT_GT(torso->childCount(), 3);
        ASSERT_NE(baby->thought.Get(), nullptr);
        bool underCloud = false;
        // Climbs from the thought's picture to the root of the scene, where the parent is null.
        // Any depth under CloudHolder will do, so objects can be put in between without breaking
        // this.
        for (const platform::Transform* t = &baby->thought->sceneObject().transform(); t; t = t->parent())
            underCloud = underCloud || t == &cloudHolder->transform();
        EXPECT_TRUE(underCloud) << "the thought must scale with AnimationHolder/CloudHolder";
        EXPECT_TRUE(baby->thought->sprite.Empty()) << "the bubble starts empty";
    }
}

TEST_F(BabyCharactersTest, GarmentsAndDirtAreSpritesTheLevelsCanCopy) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        for (const auto* parts : Garments(*baby)) {
            // An empty garment would read as 0 in Shown whatever the style, so it is refused here
            // with a plainer message.
            ASSERT_FALSE(parts->empty());
            for (const auto& p : *parts) {
                ASSERT_NE(p.Get(), nullptr);
                auto* image = p->GetComponent<platform::Image>();
                ASSERT_NE(image, nullptr) << p->name;
                EXPECT_FALSE(image->sprite.Empty()) << p->name;
            }
        }
        for (const auto* o : {baby->dieper.Get(), baby->bib.Get(), baby->flower.Get()}) {
            ASSERT_NE(o, nullptr);
            ASSERT_NE(o->GetComponent<platform::Image>(), nullptr) << o->name;
        }
        // The bathroom copies the nappy's picture and the onesie's parts 0 and 1.
        EXPECT_FALSE(baby->dieper->GetComponent<platform::Image>()->sprite.Empty());
        EXPECT_GE(baby->onesie.size(), 2u);
        ASSERT_GE(baby->dirt.size(), 4u);
        for (const platform::Sprite& dirt : baby->dirt) {
            std::string error;
            // Asking for the box proves more than a non-empty path does: the file must open and
            // the element must be found in it.
            EXPECT_TRUE(SpriteBounds(dirt, error)) << error;
        }
    }
}

TEST_F(BabyCharactersTest, EachStyleOfClothesShowsWhatItShould) {
    // shirt, onesie, shorts, socks, dieper, bib, flower
    struct Step {
        BabyClothesStyle style;
        const char* shown;
    };
    // The order matters. Sleep and Lunch each come twice, after different styles, so a garment
    // left over from the style before would show up in the string. For example Sleep, "0100111",
    // is onesie, dieper, bib and flower, and the step to Lunch must take off the onesie and dieper
    // and put on shirt, shorts and socks. Lunch comes last because the loop over the states
    // expects its string.
    const Step steps[] = {
        {BabyClothesStyle::Naked, "0000001"}, {BabyClothesStyle::Sleep, "0100111"}, // the flower stays
        {BabyClothesStyle::Lunch, "1011011"}, {BabyClothesStyle::Play, "1011001"},
        {BabyClothesStyle::Sleep, "0100111"}, {BabyClothesStyle::Lunch, "1011011"},
    };
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        // Levels that do not dress the baby show it in its everyday clothes.
        EXPECT_EQ(Shown(*baby), "1011000");
        for (const Step& s : steps) {
            baby->SetBabyClothes(s.style);
            EXPECT_EQ(Shown(*baby), s.shown) << "style " << static_cast<int>(s.style);
        }
        // Dressed parts stay on through every state: no animation switches a garment.
        for (const char* state : kActions) {
            Animator(*baby)->Play(state);
            // Looks in the middle of the state, when its clip is at work, and not after the baby
            // has gone back to rest.
            StepSeconds(0.5f);
            EXPECT_EQ(Shown(*baby), "1011011") << state;
        }
    }
}

TEST_F(BabyCharactersTest, EachPartIsPlacedExactlyOverItsPicture) {
    // A part's rect is the size of its sprite's box, so that the parts meet where they are drawn.
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        int parts = 0;
        // Inactive images are included, so that closed eyes, other mouths and garments not worn
        // are measured as well.
        for (auto* image : baby->sceneObject().GetComponentsInChildren<platform::Image>(true)) {
            // The thought's picture starts without a sprite, so there is no box to compare it
            // with.
            if (image->sprite.Empty()) continue;
            std::string error;
            const auto bounds = SpriteBounds(image->sprite, error);
            ASSERT_TRUE(bounds) << error;
            auto* rect = platform::UiRect::Of(&image->sceneObject());
            ASSERT_NE(rect, nullptr);
            // A sprite 120 units wide accepts a rect from 118.5 to 121.5, which leaves room for
            // rounding in the template.
            EXPECT_NEAR(rect->rect().width, bounds->width, 1.5) << image->sceneObject().name;
            EXPECT_NEAR(rect->rect().height, bounds->height, 1.5) << image->sceneObject().name;
            ++parts;
        }
        // Images without a sprite are skipped above, so without this count a baby that had lost
        // its pictures would pass.
        EXPECT_GE(parts, 25);
    }
}

TEST_F(BabyCharactersTest, EveryStatePlaysCleanlyAndTheBabyComesBackToItsIdle) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        AnimationController* animator = Animator(*baby);
        SceneObject* head = Head(*baby);
        SceneObject* zzz = baby->sceneObject().FindChild("AnimationHolder/Zzz");
        ASSERT_NE(zzz, nullptr);
        Step(2);
        EXPECT_EQ(animator->GetCurrentState(0).name, "Action_Default");
        for (const char* state : kActions) {
            animator->Play(state);
            Step(2);
            EXPECT_EQ(animator->GetCurrentState(0).name, state);
            // The length is read after Play and two steps, when the new state is the current one.
            // It sets the wait below, so a clip can be made longer without touching the test.
            const float length = animator->GetCurrentState(0).length;
            EXPECT_GT(length, 0.5f) << state;
            StepSeconds(length + 0.2f);
            // These two states keep playing past their length. The others must have gone back to
            // Action_Default by themselves 0.2 s after their end.
            const bool keepsOn =
                std::string(state) == "Action_Default" || std::string(state) == "Action_Sleep";
            EXPECT_EQ(animator->GetCurrentState(0).name, keepsOn ? state : "Action_Default") << state;
            if (std::string(state) == "Action_Sleep") {
                EXPECT_TRUE(head->FindChild("EyesClosed")->activeSelf());
                EXPECT_FALSE(head->FindChild("EyesOpen")->activeSelf());
                EXPECT_TRUE(zzz->activeSelf());
                // Sleep does not end on its own, so the test ends it here; otherwise the checks
                // below would find the closed eyes and the Zzz still on.
                animator->Play("Action_Default");
            }
            Step(2);
            for (const char* part : kFaceOn)
                EXPECT_TRUE(head->FindChild(part)->activeSelf()) << part << " after " << state;
            for (const char* part : kFaceOff)
                EXPECT_FALSE(head->FindChild(part)->activeSelf()) << part << " after " << state;
            EXPECT_FALSE(zzz->activeSelf()) << state;
            // Every pose goes back to rest: no limb stays where a state left it.
            for (const char* limb : {"AnimationHolder/Torso/ArmLeft", "AnimationHolder/Torso/ArmRight",
                                     "AnimationHolder/LegLeft", "AnimationHolder/LegRight"}) {
                const glm::quat q = baby->sceneObject().FindChild(limb)->transform().localRotation();
                // For a unit quaternion w is the cosine of half the angle, so twice its arc cosine
                // is how far the limb is turned from rest. A turn of 5 degrees has w near 0.9990
                // and one of 10 degrees near 0.9962, which fails. The absolute value is needed
                // because q and -q are the same rotation, and the cap at 1 because rounding above
                // it would make acos return NaN.
                EXPECT_LT(2.0f * std::acos(std::min(1.0f, std::abs(q.w))), glm::radians(5.0f))
                    << limb << " after " << state;
            }
        }
        // The eating states show what they are about.
        animator->Play("Action_Eat");
        StepSeconds(0.3f);
        EXPECT_TRUE(head->FindChild("MouthOpen")->activeSelf());
        animator->Play("Action_Chew");
        StepSeconds(0.1f);
        // Either mouth is accepted, so the exact moment at which the clip changes from one to the
        // other is not fixed by the test.
        EXPECT_TRUE(head->FindChild("MouthClosed")->activeSelf() ||
                    head->FindChild("MouthChew")->activeSelf());
        // Read after the whole round of states, so a warning from any of them fails the test.
        EXPECT_EQ(WarningsAndErrors(), "");
    }
}

TEST_F(BabyCharactersTest, TheThoughtBubblePopsUpWithItsPictureAndGoesAway) {
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        BabyCharacter* baby = MakeBaby(name);
        ASSERT_NE(baby, nullptr);
        AnimationController* animator = Animator(*baby);
        SceneObject* holder = baby->sceneObject().FindChild("AnimationHolder/CloudHolder");
        SceneObject* cloud = holder->FindChild("Cloud");
        ASSERT_NE(cloud, nullptr);
        Step(2);
        EXPECT_FALSE(cloud->activeSelf()) << "no thought at the start";
        // The playground shows a bigger bubble; the animation leaves the holder's scale alone.
        holder->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        baby->ShowThought(platform::Sprite{"buttons.svg#icon_star"});
        // Two steps are enough for the cloud to be on and its picture opaque. The end of the
        // pop-up is checked a second later, by the idle state.
        Step(2);
        EXPECT_TRUE(cloud->activeInHierarchy());
        EXPECT_TRUE(baby->thought->sceneObject().activeInHierarchy());
        EXPECT_EQ(baby->thought->color.a, 1.0f);
        StepSeconds(1.0f);
        EXPECT_EQ(animator->GetCurrentState(BabyCharacter::kThoughtLayer).name, "Thought_Idle");
        EXPECT_EQ(holder->transform().localScale(), glm::vec3(2.0f));
        // The bubble stays while the baby plays on.
        animator->Play("Action_Giggle");
        StepSeconds(0.5f);
        EXPECT_TRUE(cloud->activeSelf());
        baby->HideThought();
        Step(2);
        // The emptied picture does not show as a blank square while the bubble shrinks.
        EXPECT_EQ(baby->thought->color.a, 0.0f);
        // Hiding takes time. The cloud is switched off only once it has shrunk, so its active flag
        // is checked after this wait and not with the alpha above.
        StepSeconds(0.5f);
        EXPECT_FALSE(cloud->activeSelf());
        EXPECT_EQ(animator->GetCurrentState(BabyCharacter::kThoughtLayer).name, "Thought_Hidden");
        // And it can come back.
        baby->ShowThought(platform::Sprite{"buttons.svg#icon_home"});
        StepSeconds(0.6f);
        EXPECT_TRUE(cloud->activeSelf());
        // The second thought must bring its own picture and not show the first one again.
        EXPECT_EQ(baby->thought->sprite.path, "buttons.svg#icon_home");
        EXPECT_EQ(WarningsAndErrors(), "");
    }
}

} // namespace
