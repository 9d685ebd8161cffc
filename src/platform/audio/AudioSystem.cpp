/*
 * Keeps the playing voices, moves their positions along the game clock and passes changes to the
 * backend. Start fills a free slot and returns a handle made of index, generation and system
 * serial; later calls go through Find, which rejects handles that no longer match. Sync brings a
 * position up to the current time and has to run before a pause flag changes, because it reads the
 * flags to decide whether that time counts. Animate syncs the voices in use and releases those
 * that have reached their end.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/audio/MixerBackend.h"

#include <cmath>

namespace platform {

namespace {
// Slots in a new system count generations from 1 again, so index and generation alone could match
// a handle from an earlier system.
uint64_t g_serial = 0;
const std::vector<AudioEvent> kNoEvents;
} // namespace

// Members are initialised in declaration order, so backend_ already owns the object when
// recording_ is derived from it. recording_ owns nothing.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), recording_(dynamic_cast<RecordingBackend*>(backend_.get())),
      serial_(++g_serial) {
    voices_.reserve(32);
}

AudioSystem::~AudioSystem() {
    for (AudioVoice& v : voices_)
        if (v.inUse) Release(v, false);
}

AudioSystem* AudioSystem::Install(bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = MixerBackend::Open(error);
        if (!backend) Log::Warning("No sound device (" + error + "): audio is recorded, not played");
    }
    if (!backend) backend = std::make_unique<RecordingBackend>();
    return Engine::Get().AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

const std::vector<AudioEvent>& AudioSystem::events() const {
    return recording_ ? recording_->events() : kNoEvents;
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    auto clip = LoadClip(name);
    // Null is cached too, so a clip that failed to load is not looked for again, even if its file
    // appears later.
    clips_.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view name) {
    std::string base = "audio/" + std::string(name);
    bool named = base.ends_with(".ogg") || base.ends_with(".wav");
    auto file = Assets::Resolve(named ? base : base + ".ogg");
    if (!file && !named) file = Assets::Resolve(base + ".wav");
    if (!file) {
        Log::Error(named ? "Missing audio clip: " + base : "Missing audio clip: " + base + ".ogg (or .wav)");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    std::string error;
    if (!AudioClip::ReadHeader(*file, *clip, error)) {
        Log::Error("Cannot read audio clip " + file->string() + ": " + error);
        return nullptr;
    }
    return clip;
}

AudioVoice* AudioSystem::Find(VoiceHandle h) {
    return const_cast<AudioVoice*>(static_cast<const AudioSystem*>(this)->Find(h));
}

const AudioVoice* AudioSystem::Find(VoiceHandle h) const {
    if (h.system != serial_ || h.generation == 0 || h.index >= voices_.size()) return nullptr;
    const AudioVoice& v = voices_[h.index];
    return v.inUse && v.generation == h.generation ? &v : nullptr;
}

VoiceHandle AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const std::string& source, float volume,
                               bool muted, bool loop) {
    size_t index = 0;
    while (index < voices_.size() && voices_[index].inUse)
        ++index;
    if (index == voices_.size()) voices_.emplace_back();
    AudioVoice& v = voices_[index];
    // Read before the slot is reset, so that handles to its previous voice stay stale. After
    // 4294967295 the count goes to 1, because 0 means no voice.
    uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = AudioVoice{};
    v.clip = std::move(clip);
    v.source = source;
    v.volume = volume;
    v.muted = muted;
    v.loop = loop;
    v.mark = Engine::Get().time();
    v.generation = generation;
    v.inUse = true;
    backend_->Start(v, listenerPaused_);
    return {static_cast<uint32_t>(index), generation, serial_};
}

void AudioSystem::Restart(VoiceHandle h) {
    AudioVoice* v = Find(h);
    if (!v) return;
    v->position = 0.0;
    v->mark = Engine::Get().time();
    // Cleared before the backend call, because the mixer backend pauses the channel again if the
    // voice is still marked as paused.
    v->paused = false;
    backend_->Start(*v, listenerPaused_);
}

void AudioSystem::Release(AudioVoice& v, bool ended) {
    // The backend is told while the voice still has its clip. The slot keeps its generation, from
    // which the next Start counts on.
    backend_->Stop(v, ended);
    v.inUse = false;
    v.clip.reset();
}

void AudioSystem::Stop(VoiceHandle h) {
    if (AudioVoice* v = Find(h)) Release(*v, false);
}

void AudioSystem::SetPaused(VoiceHandle h, bool paused) {
    AudioVoice* v = Find(h);
    if (!v || v->paused == paused) return;
    // Time up to now belongs to the old state: a voice marked at 4.9 and paused at 5.0 still gains
    // 0.1 seconds.
    Sync(*v);
    v->paused = paused;
    backend_->SetPaused(*v, paused, listenerPaused_);
}

void AudioSystem::SetVolume(VoiceHandle h, float volume, bool muted) {
    AudioVoice* v = Find(h);
    if (!v || (v->volume == volume && v->muted == muted)) return;
    v->volume = volume;
    v->muted = muted;
    backend_->ApplyVolume(*v);
}

void AudioSystem::SetLoop(VoiceHandle h, bool loop) {
    if (AudioVoice* v = Find(h)) v->loop = loop;
}

bool AudioSystem::IsPaused(VoiceHandle h) const {
    const AudioVoice* v = Find(h);
    return v && v->paused;
}

double AudioSystem::Position(VoiceHandle h) const {
    const AudioVoice* v = Find(h);
    if (!v) return 0.0;
    // Syncing a copy gives the current position and leaves the stored voice unchanged.
    AudioVoice copy = *v;
    Sync(copy);
    return copy.position;
}

int AudioSystem::playingCount() const {
    int n = 0;
    for (const AudioVoice& v : voices_)
        n += v.inUse ? 1 : 0;
    return n;
}

// Looping clips wrap; others stop at their length (Animate ends them).
void AudioSystem::Sync(AudioVoice& v) const {
    double now = Engine::Get().time();
    if (Running(v)) v.position += now - v.mark;
    // The mark moves on during a pause as well, so paused time is not added after resuming.
    v.mark = now;
    double length = v.clip ? v.clip->length : 0.0;
    if (v.position < length) return;
    // With a length of 2.0, position 5.5 becomes 1.5 when looping and 2.0 otherwise. The length
    // test keeps fmod away from a zero divisor.
    v.position = v.loop && length > 0.0 ? std::fmod(v.position, length) : length;
}

void AudioSystem::SetListenerPaused(bool paused) {
    gamePaused_ = paused;
    ApplyPause();
}

void AudioSystem::SetApplicationPaused(bool paused) {
    applicationPaused_ = paused;
    ApplyPause();
}

void AudioSystem::ApplyPause() {
    // Either reason is enough: if the game paused and the application then returns from the
    // background, the sound stays paused.
    bool paused = gamePaused_ || applicationPaused_;
    if (listenerPaused_ == paused) return;
    // Positions are settled while listenerPaused_ still has its old value, which Running reads.
    for (AudioVoice& v : voices_)
        if (v.inUse) Sync(v);
    listenerPaused_ = paused;
    backend_->SetListenerPaused(paused, voices_);
}

void AudioSystem::Animate(float /*dt*/) {
    for (AudioVoice& v : voices_) {
        if (!v.inUse) continue;
        Sync(v);
        double length = v.clip ? v.clip->length : 0.0;
        // Release frees the slot without erasing it, so the walk over voices_ can continue.
        if (!v.loop && v.position >= length) Release(v, true);
    }
}

void AudioListener::SetPaused(bool paused) {
    if (AudioSystem* s = Engine::Get().GetSystem<AudioSystem>()) s->SetListenerPaused(paused);
}

bool AudioListener::paused() {
    AudioSystem* s = Engine::Get().GetSystem<AudioSystem>();
    return s && s->listenerPaused();
}

} // namespace platform
