/*
 * Runs item effects from lists of entries and measures what they do to an image's alpha, an
 * object's scale and active state, and the log. An entry's kind selects an effect class through a
 * pool resource when the object becomes active, so the kinds are filled in on an inactive board,
 * which is then activated, stepped and executed. Effects that take time advance with the fixed
 * steps, which the tests count. The last two tests change the surroundings: one loads a stage with
 * sound, the other puts a pool of its own in front.
 */
#include "InteractionTest.h"

#include "interaction/EffectClasses.h"
#include "interaction/ItemEffect.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "platform/Assets.h"
#include "platform/Resources.h"
#include "platform/Stages.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "shell/SoundManager.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace platform;
using namespace game;

namespace {

class EffectTest : public testing_support::InteractionTest {
protected:
    // An inactive object with an item effect of these entries and `images` images below it.
    ItemEffect* MakeEffects(std::vector<EffectParameters> entries, SceneObject** holder = nullptr) {
        // The entries have to be in place before activation, since that is when their effect
        // classes are looked up. The optional holder hands back the object, which the caller must
        // activate.
        SceneObject* o = MakeInactive("Board");
        o->AddComponent<Image>();
        auto* effect = o->AddComponent<ItemEffect>();
        effect->effects = std::move(entries);
        if (holder) *holder = o;
        return effect;
    }
    static EffectParameters Entry(EffectsEnum kind, SceneObject* target = nullptr, float duration = 0,
                                  float delay = 0) {
        EffectParameters p;
        p.effectType = kind;
        p.gameObject = target;
        p.duration = duration;
        p.delay = delay;
        return p;
    }
    // Runs frames of one fixed step each until `done` or `limit`; returns how often `changed` saw a change.
    template <class Read> int CountChanges(Read read, int limit) {
        int changes = 0;
        auto last = read();
        for (int i = 0; i < limit; ++i) {
            // A reading is compared with that of the frame before, so idle frames after a finished
            // fade add nothing: 51 additions within 80 frames count as 51.
            FixedSteps(1);
            auto now = read();
            if (now != last) ++changes;
            last = now;
        }
        return changes;
    }
};

TEST_F(EffectTest, EveryKindResolvesThroughThePoolAndAnEntryWithoutObjectTakesItsOwn) {
    std::vector<EffectParameters> all;
    for (int kind = 0; kind <= static_cast<int>(EffectsEnum::PlayStopSound); ++kind)
        all.push_back(Entry(static_cast<EffectsEnum>(kind)));
    SceneObject* board = nullptr;
    ItemEffect* effect = MakeEffects(all, &board);
    board->SetActive(true);
    // In the order of the enum values, because entry i was made with kind i.
    const char* classes[] = {"Effect_ScaleIn",          "Effect_ScaleOut",       "Effect_FadeIn",
                             "Effect_FadeOut",          "Effect_Activate",       "Effect_Deactivate",
                             "Effect_PlayAnimation",    "Effect_FadeInByAmount", "Effect_FadeOutByAmount",
                             "Effect_PlayStopParticle", "Effect_PlayStopSound"};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(LogContains(std::string("efekat tipa: ") + classes[i])) << classes[i];
        // A cross-cast from the effect interface to Component, which the type registry works with;
        // it gives null if the effect is no component.
        auto* instance = dynamic_cast<Component*>(effect->EffectClassAt(i));
        ASSERT_NE(instance, nullptr) << classes[i];
        EXPECT_EQ(TypeRegistry::Instance().OfObject(*instance)->name, classes[i]);
    }
    Step();
    effect->ExecuteEffect(4);
    EXPECT_EQ(effect->effects[4].gameObject.Get(), board);
    EXPECT_EQ(effect->effects[5].gameObject.Get(), nullptr) << "only executed entries take the object";
    effect->ExecuteEffect(static_cast<int>(all.size()));
    EXPECT_TRUE(LogContains("There is no effect at index of: 11"));
}

TEST_F(EffectTest, FadeInStartsTransparentAndTakesItsSteps) {
    struct Case {
        float duration;
        int additions; // 0.02 / duration per step, float sums: 50 of 0.02 stay below 1
    };
    for (Case k : {Case{0.0f, 1}, Case{1.0f, 51}}) {
        SceneObject* board = nullptr;
        ItemEffect* effect = MakeEffects({Entry(EffectsEnum::FadeIn)}, &board);
        effect->effects[0].duration = k.duration;
        board->SetActive(true);
        Step();
        Image* image = board->GetComponent<Image>();
        // Opaque red to start with, so that the drop to alpha 0 shows and a lost colour would be
        // noticed.
        image->color = {1, 0, 0, 1};
        effect->ExecuteAllEffects();
        EXPECT_EQ(image->color.a, 0.0f) << "made transparent at once, keeping its colour";
        EXPECT_EQ(image->color.r, 1.0f);
        // 80 frames leave room for the 51 additions of a 1 s fade; with duration 0 a single
        // addition takes alpha from 0 to its end.
        EXPECT_EQ(CountChanges([&] { return image->color.a; }, 80), k.additions) << k.duration;
        EXPECT_GE(image->color.a, 1.0f);
        SceneObject::DestroyImmediate(board);
    }
    EXPECT_TRUE(LogContains("Execute effects "));
}

TEST_F(EffectTest, ScalesSnapAtTheirEnds) {
    struct Case {
        EffectsEnum kind;
        float from, to;
    };
    for (Case k : {Case{EffectsEnum::ScaleIn, 0.95f, 1.0f}, Case{EffectsEnum::ScaleOut, 0.05f, 0.0f},
                   Case{EffectsEnum::ScaleIn, 0.0f, 1.0f}}) {
        SceneObject* board = nullptr;
        ItemEffect* effect = MakeEffects({Entry(k.kind, nullptr, 0.5f)}, &board);
        board->SetActive(true);
        board->transform().SetLocalScale(glm::vec3(k.from));
        Step();
        effect->ExecuteAllEffects();
        Step(); // the delay of 0 ends at the next frame
        // Starting 0.05 away from the end, the first step must already land on it exactly. The
        // third case starts at 0 and is checked after the 40 steps, 0.8 s against a duration of
        // 0.5 s.
        if (k.from == 0.95f || k.from == 0.05f) {
            EXPECT_EQ(board->transform().localScale().x, k.to) << "first step";
        }
        FixedSteps(40);
        EXPECT_EQ(board->transform().localScale(), glm::vec3(k.to));
        SceneObject::DestroyImmediate(board);
    }
}

TEST_F(EffectTest, RunningAgainRestartsWithTheNewParameters) {
    SceneObject* board = nullptr;
    ItemEffect* effect = MakeEffects({Entry(EffectsEnum::FadeOut, nullptr, 1.0f)}, &board);
    board->SetActive(true);
    Step();
    effect->ExecuteAllEffects();
    Step();
    FixedSteps(10);
    // Changes the entry while its 1 s fade is running. The ten steps so far take about 0.2 off
    // alpha, so reaching 0 right after the next call takes a restart that reads the new duration.
    effect->effects[0].duration = 0.0f;
    effect->ExecuteAllEffects();
    Step();
    EXPECT_LE(board->GetComponent<Image>()->color.a, 0.0f) << "the restart fades out in one step";
    EXPECT_TRUE(board->activeSelf());
}

TEST_F(EffectTest, ByAmountFadesStepOncePerCallAndFollowTheTargetsPeriod) {
    SceneObject* board = nullptr;
    ItemEffect* effect =
        MakeEffects({Entry(EffectsEnum::FadeInByAmount), Entry(EffectsEnum::FadeOutByAmount)}, &board);
    // Both entries have duration 0; the size of a fade step comes from this condition's period
    // instead, 0.02 / 0.5 = 0.04 per call.
    auto* condition = board->AddComponent<TargetCondition_FinishAfterPeriodOfTime>();
    condition->effectTriggerEnum = EEffectTriggerEnum::OnTriggerStay;
    condition->periodOfTime = 0.5f;
    board->SetActive(true);
    Step();
    Image* image = board->GetComponent<Image>();
    effect->ExecuteEffect(0);
    EXPECT_TRUE(LogContains("Nije vise null tmp images RGBA(0.000, 0.000, 0.000, 0.040)"));
    EXPECT_FLOAT_EQ(image->color.a, 0.04f) << "reset to 0, then one increment of 0.02 / 0.5";
    effect->ExecuteEffect(0);
    EXPECT_FLOAT_EQ(image->color.a, 0.08f);
    // Two calls of 0.04 take alpha from 0.08 back to 0 while the object stays active; the third
    // call finds it transparent and deactivates it.
    effect->ExecuteEffect(1);
    effect->ExecuteEffect(1);
    EXPECT_LE(image->color.a, 0.0f);
    EXPECT_TRUE(board->activeSelf());
    effect->ExecuteEffect(1);
    EXPECT_FALSE(board->activeSelf()) << "once transparent, each call deactivates the images' objects";
    EXPECT_EQ(LogCount("Nije vise null tmp images"), 1);
}

TEST_F(EffectTest, SwitchesAnimationParticlesAndSoundsWithTheirLogLines) {
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* board = nullptr;
    EffectParameters sound = Entry(EffectsEnum::PlayStopSound);
    sound.audioName = AudioName::Pop;
    sound.boolValue = true;
    EffectParameters anim = Entry(EffectsEnum::PlayAnimation, target);
    anim.stringValue = "Pulse";
    // The target has no particle emitter and no animation controller, and there is no sound
    // manager, so these entries must log that and let the others go on. The delayed deactivation
    // comes first in the list and must not hold them up.
    ItemEffect* effect = MakeEffects({Entry(EffectsEnum::DisableObject, target, 0, 0.5f),
                                      Entry(EffectsEnum::PlayStopParticle, target), anim, sound},
                                     &board);
    board->SetActive(true);
    Step();
    effect->ExecuteAllEffects();
    EXPECT_TRUE(LogContains("Effect_PlayStopParticle: there is no particle emitter on Target or below it"));
    EXPECT_TRUE(LogContains("Effect_PlayStopSound trying to play sound: Pop True"));
    EXPECT_TRUE(LogContains("SoundManager Instance is missing. Playing sound: Pop"));
    Step();
    EXPECT_TRUE(
        LogContains("Effect_PlayAnimation caught exeption: there is no animation controller on Target"));
    EXPECT_TRUE(target->activeSelf());
    StepSeconds(0.5f);
    EXPECT_FALSE(target->activeSelf()) << "deactivated after its delay";
}

TEST_F(EffectTest, PlayStopSoundWithFalseStopsAPlayingSound) {
    AudioSystem::Install(true);
    ASSERT_TRUE(Stages::Load("InteractionEffects"));
    Step(2);
    SoundManager* sounds = SoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    sounds->Play_SoundFX(AudioName::Pop);
    auto* pop = SceneObject::FindPath("SoundManager/Pop")->GetComponent<AudioSource>();
    // The sound has to be playing first, or the check after the effect would pass without the
    // effect doing anything. Entry 2 of the stage's board is the one that stops Pop.
    ASSERT_TRUE(pop->IsPlaying());
    SceneObject::FindPath("Board")->GetComponent<ItemEffect>()->ExecuteEffect(2);
    Step();
    EXPECT_FALSE(pop->IsPlaying());
    EXPECT_TRUE(LogContains("Effect_PlayStopSound trying to play sound: Pop False"));
}

TEST_F(EffectTest, APoolNameThatIsNoClassOrNoEffectIsReportedAndItsEntrySkipped) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fairytale-pool-" + std::to_string(::getpid()));
    fs::create_directories(dir / "resources");
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before the pool is read.
    std::ofstream(dir / "resources" / "EffectsPool.json")
        << R"({"type": "EffectsPool", "effects": ["Effect_ScaleIn", "NoSuchEffect", "Image"]})";
    std::vector<fs::path> roots = Assets::Roots();
    // Placed first so that this pool is found ahead of the usual one; clearing the resources keeps
    // a pool loaded earlier from being used again.
    roots.insert(roots.begin(), dir);
    Assets::SetRoots(roots);
    Resources::Clear();
    SceneObject* board = nullptr;
    // The enum value is the index into the pool. ScaleOut (1) meets the unknown name, FadeIn (2)
    // meets Image, a component but no effect, ScaleIn (0) is good, and PlayStopSound (10) lies
    // beyond the three names.
    ItemEffect* effect = MakeEffects({Entry(EffectsEnum::ScaleOut), Entry(EffectsEnum::FadeIn),
                                      Entry(EffectsEnum::ScaleIn), Entry(EffectsEnum::PlayStopSound)},
                                     &board);
    board->SetActive(true);
    Step();
    EXPECT_TRUE(LogContains(
        "\"EffectsPool\" names \"NoSuchEffect\" for effects[0], and there is no component class"));
    EXPECT_TRUE(LogContains("Component of type: Image does not implement IEffectClass interface"));
    EXPECT_TRUE(LogContains("effects[3].effectType 10 has no entry in \"EffectsPool\""));
    std::vector<Image*> images;
    board->GetComponents<Image>(images);
    EXPECT_EQ(images.size(), 1u) << "nothing that is no effect is added";
    board->transform().SetLocalScale(glm::vec3(0.5f));
    // Three entries are skipped with a log line, while the ScaleIn at index 2, with duration 0,
    // takes the scale from 0.5 to 1 within the few steps below.
    effect->ExecuteAllEffects();
    Step();
    FixedSteps(3);
    EXPECT_EQ(board->transform().localScale(), glm::vec3(1.0f)) << "the good entry still runs";
    EXPECT_EQ(LogCount("has no effect class and is skipped"), 3);
    fs::remove_all(dir);
}

} // namespace
