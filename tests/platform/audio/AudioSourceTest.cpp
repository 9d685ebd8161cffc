/*
 * Drives audio sources through play, pause, loop, stop and destruction, and checks them by
 * stepping the engine's clock. Most tests run against the recording system, which plays nothing
 * audible but keeps a list of events with kind, clip, source, volume and time. A source's own
 * state (IsPlaying, playbackTime) is compared with that list and with the system's count of
 * playing voices. Two tests replace the system to try the real mixer and the fallback when no
 * device opens, and the last fixture covers the app going to the background.
 */
#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Device.h"

#include <cstdlib>

using namespace platform;

namespace {

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system = AudioSystem::Install(true);
        // A fatal failure here keeps the test body from running, where Count would go through a
        // null recorder.
        ASSERT_NE(system->recording(), nullptr);
    }

    // Fields are set before the component goes live, as the data loader does.
    AudioSource* MakeSource(const std::string& name, const std::string& clip, bool loop = false,
                            bool playOnCreate = false) {
        SceneObject* o = SceneObject::Create(name);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnCreate = playOnCreate;
        // Activation is what starts a source with playOnCreate, so the clip name has to be in
        // place by now.
        o->SetActive(true);
        return s;
    }
    // Adds up the events of every source that uses the clip. It needs the recording system, so it
    // cannot be used while the mixer is installed.
    int Count(AudioEventKind kind, const std::string& clip) const {
        return system->recording()->Count(kind, clip);
    }

    AudioSystem* system = nullptr;
};

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsFromTheBeginning) {
    AudioSource* s = MakeSource("Click", "Tone1s");
    s->Play();
    StepSeconds(0.6f);
    EXPECT_NEAR(s->playbackTime(), 0.6f, 0.02f);
    s->Play();
    EXPECT_FLOAT_EQ(s->playbackTime(), 0.0f);
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 2);
    // A restart of the same clip shows as a second Play with no Stop between.
    EXPECT_EQ(Count(AudioEventKind::Stop, "Tone1s"), 0);
    // The restart gives the whole clip again: still playing where the first play would have ended.
    StepSeconds(0.7f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->playbackTime(), 0.7f, 0.02f);
    // The restart takes over the voice instead of layering a second one.
    EXPECT_EQ(system->playingCount(), 1);
}

TEST_F(AudioSourceTest, ListenerPauseKeepsPositionsAndResumesFromThem) {
    AudioSource* s = MakeSource("Music", "Tone1s");
    s->Play();
    StepSeconds(0.5f);
    AudioListener::SetPaused(true);
    EXPECT_TRUE(AudioListener::paused());
    StepSeconds(1.0f);
    EXPECT_NEAR(s->playbackTime(), 0.5f, 0.02f);
    EXPECT_TRUE(s->IsPlaying()) << "the listener's pause does not stop a source";

    AudioListener::SetPaused(false);
    StepSeconds(0.25f);
    EXPECT_NEAR(s->playbackTime(), 0.75f, 0.02f);
    // 0.75 s plus 0.3 s passes the end of the one-second clip.
    StepSeconds(0.3f);
    EXPECT_FALSE(s->IsPlaying());

    const auto& ev = system->events();
    // Play, pause, resume and end, in that order; the size is asserted first so the indexing below
    // stays in range.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1].kind, AudioEventKind::ListenerPause);
    EXPECT_EQ(ev[2].kind, AudioEventKind::ListenerResume);
    EXPECT_EQ(ev[3].kind, AudioEventKind::End);
    // Event times run on through the pause, while the playback position does not.
    EXPECT_NEAR(ev[3].time, 2.0, 0.03) << "one second of clip plus one second paused";
}

TEST_F(AudioSourceTest, SourceStartedDuringListenerPauseWaitsForTheResume) {
    AudioListener::SetPaused(true);
    AudioSource* s = MakeSource("Pop", "HalfSecond");
    s->Play();
    // Twice the clip's length, so a source whose clock ran during the pause would have ended.
    StepSeconds(1.0f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->playbackTime(), 0.0f);
    AudioListener::SetPaused(false);
    StepSeconds(0.6f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysOnPastItsLengthAndOnceDoesNot) {
    struct Case {
        bool loop;
        bool playingAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        AudioSource* s = MakeSource(c.loop ? "Loop" : "Once", "HalfSecond", c.loop);
        s->Play();
        // The position wraps at the clip's length: 1.2 s into a 0.5 s loop is two full passes and
        // 0.2 s.
        StepSeconds(1.2f);
        EXPECT_EQ(s->IsPlaying(), c.playingAfter);
        if (c.loop) {
            EXPECT_NEAR(s->playbackTime(), 0.2f, 0.03f);
        }
        // Silences the looping source before the next case; the other one has already ended by
        // itself.
        s->Stop();
    }
    // Neither a loop's wrap nor a Stop counts as an End, so only the source played once has logged
    // one.
    ASSERT_EQ(Count(AudioEventKind::End, "HalfSecond"), 1);
    for (const auto& e : system->events())
        if (e.kind == AudioEventKind::End) {
            EXPECT_EQ(e.source, "Once");
            // The second case starts after the 1.2 s stepped by the first, so its end falls near
            // 1.7 s.
            EXPECT_NEAR(e.time, 1.2 + 0.5, 0.03);
        }
}

TEST_F(AudioSourceTest, TurningLoopOffLetsTheClipEnd) {
    AudioSource* s = MakeSource("Shower", "HalfSecond", true);
    s->Play();
    StepSeconds(0.8f);
    // The flag takes effect on a voice already playing. At 0.8 s the second pass is 0.3 s in, so
    // the next 0.3 s carries it over the end at 1.0 s.
    s->loop = false;
    StepSeconds(0.3f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilently) {
    AudioSource* s = MakeSource("Blender", "HalfSecond");
    s->mute = true;
    s->Play();
    StepSeconds(0.25f);
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_FALSE(system->events().empty());
    // The mute reaches the event as a volume of zero, while the Play is still recorded.
    EXPECT_EQ(system->events()[0].volume, 0.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(s->IsPlaying()) << "muting does not stop the clock";
}

TEST_F(AudioSourceTest, MissingOrBrokenClipIsLoggedOnceAndPlaysNothing) {
    AudioSource* a = MakeSource("A", "NoSuchSound");
    AudioSource* b = MakeSource("B", "NoSuchSound");
    AudioSource* broken = MakeSource("C", "Broken");
    // Nine calls over three frames give one log line for each file, not for each source or call: A
    // and B share theirs.
    for (int i = 0; i < 3; ++i) {
        a->Play();
        b->Play();
        broken->Play();
        Step();
    }
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(broken->IsPlaying());
    EXPECT_EQ(a->clipLength(), 0.0f);
    EXPECT_EQ(LogCount("audio/NoSuchSound.ogg"), 1);
    EXPECT_EQ(LogCount("Broken.ogg"), 1);
    EXPECT_TRUE(system->events().empty());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStops) {
    AudioSource* a = MakeSource("A", "Tone1s");
    AudioSource* b = MakeSource("B", "Tone1s");
    AudioSource* c = MakeSource("C", "Tone1s");
    a->Play();
    b->Play();
    c->Play();
    Step();
    a->SetEnabled(false);
    b->sceneObject().SetActive(false);
    // The object goes away by the end of the next Step, so c must not be touched after it; its
    // stop is seen only in the counts below.
    SceneObject::Destroy(&c->sceneObject());
    Step();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(system->playingCount(), 0);
    EXPECT_EQ(Count(AudioEventKind::Stop, "Tone1s"), 3);

    // Play on a disabled source starts nothing and logs the source's name.
    a->Play();
    EXPECT_FALSE(a->IsPlaying()) << "a disabled source cannot play";
    EXPECT_TRUE(LogContains("Cannot play audio source A"));
}

TEST_F(AudioSourceTest, PlayOnCreatePlaysEachTimeItIsEnabled) {
    AudioSource* s = MakeSource("Idle", "Tone1s", false, true);
    EXPECT_TRUE(s->IsPlaying());
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    // One Play comes from the activation in MakeSource and one from enabling it again. The count
    // is taken before the quiet source is made with the same clip.
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 2);
    EXPECT_FALSE(MakeSource("Quiet", "Tone1s")->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
    AudioSource* s = MakeSource("Train", "Tone1s");
    s->Play();
    StepSeconds(0.3f);
    s->Pause();
    // Unlike the listener's pause, which leaves IsPlaying true, a source's own pause turns it
    // false.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->isPaused());
    StepSeconds(2.0f);
    // The listener's resume must not resume a source paused on its own.
    AudioListener::SetPaused(true);
    AudioListener::SetPaused(false);
    EXPECT_TRUE(s->isPaused());
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.2f);
    // 0.3 s before the pause plus 0.2 s after it; the two seconds between do not count.
    EXPECT_NEAR(s->playbackTime(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, ChangingTheClipPlaysTheNewOne) {
    AudioSource* s = MakeSource("Effect", "Tone1s");
    s->Play();
    StepSeconds(0.2f);
    s->clip = "HalfSecond";
    s->Play();
    // Playing a different clip stops the old voice first, so a Stop is logged here where a restart
    // of the same clip logs none.
    EXPECT_EQ(Count(AudioEventKind::Stop, "Tone1s"), 1);
    EXPECT_EQ(Count(AudioEventKind::Play, "HalfSecond"), 1);
    EXPECT_FLOAT_EQ(s->clipLength(), 0.5f);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesStaySilent) {
    // The reset removes the audio system, so the fixture's pointer must not be used in the rest of
    // this test.
    Engine::Get().Reset();
    AudioSource* s = MakeSource("Lonely", "Tone1s", false, true);
    s->Play();
    Step();
    EXPECT_EQ(Engine::Get().GetSystem<AudioSystem>(), nullptr);
    EXPECT_FALSE(s->IsPlaying());
    AudioListener::SetPaused(true);
    // With no system to hold it, the listener's pause is not kept.
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(AudioSourceTest, LoadsFromStageData) {
    ASSERT_TRUE(Stages::Load("AudioParticles"));
    Step();
    auto* music = SceneObject::FindPath("Sounds/Music")->GetComponent<AudioSource>();
    auto* click = SceneObject::FindPath("Sounds/Click")->GetComponent<AudioSource>();
    ASSERT_TRUE(music && click);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(click->IsPlaying());
    // Nothing here calls Play: the one event comes from Music starting as the stage goes live.
    ASSERT_EQ(system->events().size(), 1u);
    EXPECT_EQ(system->events()[0].source, "Music");
    EXPECT_FLOAT_EQ(system->events()[0].volume, 0.5f);
}

// The real mixer with SDL's dummy driver: the voice plays on a channel and stops cleanly.
TEST_F(AudioSourceTest, MixerBackendPlaysWithoutASoundCard) {
    Engine::Get().Reset();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may overwrite or move the string that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    system = AudioSystem::Install(false);
    // Put back as soon as the device is opened, so that later tests see the environment they
    // started with.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // A recording system here means the dummy driver did not open, so there is no mixer to test.
    if (system->recording()) GTEST_SKIP() << "no dummy audio driver in this SDL build";
    EXPECT_TRUE(system->events().empty());
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i)
        sources.push_back(MakeSource("S" + std::to_string(i), "HalfSecond", i % 2 == 0));
    for (AudioSource* s : sources)
        s->Play(); // more voices than the first channel allocation
    AudioListener::SetPaused(true);
    StepSeconds(0.2f);
    AudioListener::SetPaused(false);
    // The 0.2 s under pause do not count, but 0.6 s is longer than the clip: the ten single plays
    // end and the ten loops go on.
    StepSeconds(0.6f);
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FALSE(sources[1]->IsPlaying());
    EXPECT_EQ(system->playingCount(), 10);
}

TEST_F(AudioSourceTest, UnusableDeviceFallsBackToRecording) {
    Engine::Get().Reset();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    system = AudioSystem::Install(false);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Asking for real sound still yields a working system, with one log line to say why it is
    // silent.
    ASSERT_NE(system->recording(), nullptr);
    EXPECT_EQ(LogCount("No sound device"), 1);
    MakeSource("Click", "Tone1s")->Play();
    EXPECT_EQ(Count(AudioEventKind::Play, "Tone1s"), 1);
}

} // namespace

namespace {

// Has no audio system of its own; the test installs one.
class BackgroundAudioTest : public testing_support::EngineTest {};

TEST_F(BackgroundAudioTest, TheBackgroundIsSilentAndComingBackKeepsTheGamesOwnPause) {
    AudioSystem* system = AudioSystem::Install(true);
    SceneObject* o = SceneObject::Create("Music");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = "Tone1s";
    s->loop = true;
    s->Play();
    StepSeconds(0.25f);
    Device::Pause(true);
    StepSeconds(1.0f);
    EXPECT_NEAR(s->playbackTime(), 0.25f, 0.02f) << "nothing plays in the background";
    Device::Pause(false);
    StepSeconds(0.25f);
    EXPECT_NEAR(s->playbackTime(), 0.5f, 0.02f);
    // The game's own mute outlives a trip to the background.
    AudioListener::SetPaused(true);
    Device::Pause(true);
    // The two pauses are kept apart: coming back lifts only the device's, and the listener's still
    // holds the position.
    Device::Pause(false);
    EXPECT_TRUE(AudioListener::paused());
    StepSeconds(0.5f);
    EXPECT_NEAR(s->playbackTime(), 0.5f, 0.02f);
    EXPECT_EQ(system->playingCount(), 1);
}

} // namespace
