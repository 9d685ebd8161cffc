/*
 * Drives the sound manager and the settings button against an audio system that records play and
 * stop events. Most tests build a small tree of named sounds, call the manager, and compare the
 * recording, the log and the playback times. Two static switches decide whether music and effects
 * may start, and the preferences carry them between runs. Because the switches are static, the
 * tests rely on the base fixture setting both to 1 beforehand.
 */
#include "ShellTest.h"

#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "shell/SoundSettings.h"

using namespace platform;
using game::AudioName;
using game::SoundManager;

namespace {

class SoundManagerTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Installed after the base set-up, which starts from a fresh engine.
        audio = AudioSystem::Install(true);
    }
    // A manager with two sounds, and one grouped one level down (reached by its path).
    SoundManager* MakeManager() {
        SceneObject* root = SceneObject::Create("SoundManager");
        // The tree is built while inactive, so the manager first becomes active with its sounds
        // already below it.
        root->SetActive(false);
        auto* manager = root->AddComponent<SoundManager>();
        AddSound(SceneObject::Create("GameplayMusic", root), "HalfSecond", true);
        AddSound(SceneObject::Create("Pop", SceneObject::Create("Effects", root)), "Stereo.wav", false);
        AddSound(SceneObject::Create("ButtonClick", root), "Tone1s", false);
        root->SetActive(true);
        return manager;
    }
    static AudioSource* AddSound(SceneObject* o, const char* clip, bool loop) {
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    int Count(AudioEventKind kind, const char* clip) const { return audio->recording()->Count(kind, clip); }
    // The path is relative to the manager and must name an existing object, since the lookup
    // result is used directly.
    AudioSource* Source(const char* path) const {
        return SceneObject::FindPath(std::string("SoundManager/") + path, true)->GetComponent<AudioSource>();
    }

    AudioSystem* audio = nullptr;
};

TEST_F(SoundManagerTest, FirstRunHasBothSwitchesOnAndKeepsTheScreenAwake) {
    // Turned off first, so that finding it on at the end shows the manager did it.
    Device::SetKeepAwake(false);
    MakeManager();
    Step();
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_TRUE(Device::keepAwake());
}

TEST_F(SoundManagerTest, StoredSwitchesAreReadOnlyWhenSoundOnExists) {
    Preferences::SetInt("MusicOn", 0); // without "SoundOn" this is ignored
    MakeManager();
    Step();
    EXPECT_EQ(SoundManager::musicOn, 1);

    // The reset removes the first manager, so that the next one reads the stored switches afresh.
    Engine::Get().Reset();
    Preferences::SetInt("SoundOn", 0);
    Preferences::DeleteKey("MusicOn"); // missing: read as 0
    // Set to 1 so that the 0 expected below can only come from reading the missing key, not from a
    // leftover value.
    SoundManager::musicOn = 1;
    MakeManager();
    Step();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 0);
}

TEST_F(SoundManagerTest, MutedEffectsWriteNothingEvenForAMissingSound) {
    SoundManager* manager = MakeManager();
    SoundManager::soundOn = 0;
    manager->Play_SoundFX("NoSuchSound");
    manager->Play_SoundFX(AudioName::Pop);
    manager->Play_SoundFX(AudioName::ButtonClick);
    // An empty log shows that the switch is tested before the sound is looked up. Otherwise the
    // unknown name and the nested Pop would each have logged a missing sound.
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 0);

    SoundManager::soundOn = 2; // only exactly 1 counts as on
    manager->Play_SoundFX(AudioName::ButtonClick);
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 0);

    SoundManager::soundOn = 1;
    manager->Play_SoundFX(AudioName::Pop);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Missing audio in sound manager: Pop"})
        << "only a direct child is found by its bare name";
    manager->Play_SoundFX("Effects/Pop");
    EXPECT_TRUE(Source("Effects/Pop")->IsPlaying());
}

TEST_F(SoundManagerTest, EffectsRestartWhilePlaying) {
    SoundManager* manager = MakeManager();
    manager->Play_SoundFX(AudioName::ButtonClick);
    StepSeconds(0.3f);
    manager->Play_SoundFX("ButtonClick");
    // The time is back at 0 after 0.3 seconds of playing, and the second play event confirms a
    // restart rather than an ignored call. The enum and the string form behave alike here.
    EXPECT_FLOAT_EQ(Source("ButtonClick")->playbackTime(), 0.0f);
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 2);
}

TEST_F(SoundManagerTest, MusicByNameTwiceLogsAndDoesNotRestart) {
    SoundManager* manager = MakeManager();
    manager->Play_Music(AudioName::GameplayMusic);
    StepSeconds(0.2f);
    manager->Play_Music(AudioName::GameplayMusic);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Music is allready playing: GameplayMusic"});
    EXPECT_EQ(Count(AudioEventKind::Play, "HalfSecond"), 1);
    // The position carries on from the first start; a restart would have put it back to 0.
    EXPECT_NEAR(Source("GameplayMusic")->playbackTime(), 0.2f, 0.02f);

    // The string form restarts it.
    manager->Play_Music("GameplayMusic");
    EXPECT_EQ(Count(AudioEventKind::Play, "HalfSecond"), 2);
    // The search text follows the spelling in the logged message. The count stays at 1, so the
    // string form restarts the music without logging.
    EXPECT_EQ(LogCount("allready"), 1);
}

TEST_F(SoundManagerTest, MutedMusicDoesNotStartButStopWorksWhateverTheSwitches) {
    SoundManager* manager = MakeManager();
    manager->Play_Music(AudioName::GameplayMusic);
    SoundManager::musicOn = 0;
    SoundManager::soundOn = 0;
    // This manager has no such sound, so the empty log shows that the music switch, too, is tested
    // before the lookup.
    manager->Play_Music(AudioName::BabyCry);
    EXPECT_TRUE(Log::Captured().empty());
    manager->Stop_Audio(AudioName::GameplayMusic);
    EXPECT_FALSE(Source("GameplayMusic")->IsPlaying());
    // Stopping looks the sound up even with both switches off, so an unknown name is still logged.
    manager->Stop_Audio("Train");
    EXPECT_TRUE(LogContains("Missing audio in sound manager: Train"));
}

TEST_F(SoundManagerTest, MuteAllPausesAtTheListenerAndKeepsPositions) {
    SoundManager* manager = MakeManager();
    manager->Play_Music(AudioName::GameplayMusic);
    StepSeconds(0.1f);
    manager->MuteAllSounds();
    EXPECT_TRUE(AudioListener::paused());
    StepSeconds(0.3f);
    // Although 0.3 seconds of frames have passed, the position is still about 0.1: the source is
    // held, not stopped or rewound.
    EXPECT_NEAR(Source("GameplayMusic")->playbackTime(), 0.1f, 0.02f);
    manager->UnmuteAllSounds();
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_EQ(Preferences::HasKey("SoundOn"), false) << "muting never touches the stored switches";
}

TEST_F(SoundManagerTest, SettingsButtonFlipsBothSwitchesStoresAndSaves) {
    MakeManager();
    SceneObject* button = SceneObject::Create("ButtonSound");
    SceneObject* indicator = SceneObject::Create("SoundOff", button);
    indicator->SetActive(false);
    button->SetActive(false);
    auto* settings = button->AddComponent<game::SoundSettings>();
    // The indicator is assigned while the button is inactive, so the settings component has it
    // before it first becomes active.
    settings->soundOnOff = indicator;
    button->SetActive(true);
    Step();
    SoundManager::Instance()->Play_Music(AudioName::GameplayMusic);
    EXPECT_FALSE(indicator->activeSelf());

    settings->SoundOnOff();
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 1) << "the click is heard while sound was on";
    EXPECT_FALSE(Source("GameplayMusic")->IsPlaying());
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_TRUE(LogContains("iskljui muziku"));
    // Opening the file again drops values held only in memory, so a 0 read here was really
    // written. The default of -1 tells a missing key from a stored 0.
    Preferences::Open(prefsFile); // what was saved
    EXPECT_EQ(Preferences::GetInt("SoundOn", -1), 0);
    EXPECT_EQ(Preferences::GetInt("MusicOn", -1), 0);

    settings->SoundOnOff();
    // The click depends on the switch as it was before the press. The total is therefore 1 after
    // switching off and still 1 after switching on again.
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 1) << "no click while sound was off";
    EXPECT_TRUE(Source("GameplayMusic")->IsPlaying());
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_TRUE(LogContains("ukljuci muziku"));
    Preferences::Open(prefsFile);
    EXPECT_EQ(Preferences::GetInt("SoundOn", -1), 1);
    EXPECT_EQ(Preferences::GetInt("MusicOn", -1), 1);
}

TEST_F(SoundManagerTest, SettingsShowTheIndicatorWhenStoredSoundIsOff) {
    Preferences::SetInt("SoundOn", 0);
    SceneObject* button = SceneObject::Create("ButtonSound");
    SceneObject* indicator = SceneObject::Create("SoundOff", button);
    indicator->SetActive(false);
    // The indicator is assigned after the component is added but before the first frame, which is
    // when the stored switch shows on it.
    button->AddComponent<game::SoundSettings>()->soundOnOff = indicator;
    Step();
    EXPECT_TRUE(indicator->activeSelf());
    // No sound manager: pressing still flips and stores.
    button->GetComponent<game::SoundSettings>()->SoundOnOff();
    // The base set-up left this switch at 1, so one flip ending at 1 means the stored 0 had been
    // read first; otherwise it would now be 0.
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(SoundManagerTest, EverySoundNameIsRegistered) {
    const TypeInfo* type = TypeRegistry::Instance().Find("AudioName");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->enumMembers.size(), 21u);
    for (int i = 0; i < game::kAudioNameCount; ++i) {
        const EnumMember* member = type->FindEnum(i);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->name, game::NameOf(static_cast<AudioName>(i)));
    }
    // The loop above matches values with names, but would still pass if both were reordered
    // together. These fixed numbers catch a name inserted or moved ahead of them: 21 members run
    // from 0 to 20.
    EXPECT_EQ(type->FindEnum("GameplayMusic")->value, 10);
    EXPECT_EQ(type->FindEnum("Wiping")->value, 20);
}

} // namespace
