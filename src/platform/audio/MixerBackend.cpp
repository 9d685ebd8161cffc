#include "platform/audio/MixerBackend.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace platform {

namespace {
constexpr int kInitialChannels = 16;

// Without a sound card the ALSA library writes a dozen lines of its own to standard error before
// SDL reports the failure, which the game then logs once. SDL loads the same shared library, so
// the error handler set here is the one it uses. The library stays loaded for the handler.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
void SilenceAlsa() {
#ifdef __EMSCRIPTEN__
    return; // the browser's sound has no ALSA
#endif
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(SilentAlsaError);
}
} // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(std::string& error) {
    // Has to come before SDL opens the device, since that is when ALSA would print its messages.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    // Sized by the number of channels the mixer reports, which need not be the number asked for.
    backend->channelBusy_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
    return backend;
}

MixerBackend::~MixerBackend() {
    // Playback halts before the chunks it reads are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::Chunk(const AudioClip& clip) {
    std::string key = clip.file.string();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) Log::Error("Cannot decode audio clip " + key + ": " + Mix_GetError());
    chunks_.emplace(std::move(key), chunk);
    return chunk;
}

int MixerBackend::TakeChannel() {
    for (size_t i = 0; i < channelBusy_.size(); ++i)
        if (!channelBusy_[i]) {
            channelBusy_[i] = true;
            return static_cast<int>(i);
        }
    // All channels are busy, so their number is doubled: 16 become 32, and the voice takes channel
    // 16, the first new one. Without growth the result is -1 and the voice stays silent.
    int grown = Mix_AllocateChannels(static_cast<int>(channelBusy_.size() * 2));
    int taken = static_cast<int>(channelBusy_.size());
    if (grown <= taken) return -1;
    channelBusy_.resize(static_cast<size_t>(grown), false);
    channelBusy_[static_cast<size_t>(taken)] = true;
    return taken;
}

// A clip that cannot be decoded still "plays" on the game clock, silently.
void MixerBackend::Start(AudioVoice& voice, bool listenerPaused) {
    Mix_Chunk* chunk = voice.clip ? Chunk(*voice.clip) : nullptr;
    if (!chunk) return;
    // A restarted voice already has a channel, and playing there replaces its old sound.
    if (voice.channel < 0) voice.channel = TakeChannel();
    if (voice.channel < 0) return;
    // Set before playing, because the channel may still have the volume of its previous voice.
    // With the mixer's maximum of 128, 0.5 becomes 64.
    Mix_Volume(voice.channel, static_cast<int>(voice.audibleVolume() * MIX_MAX_VOLUME));
    Mix_PlayChannel(voice.channel, chunk, voice.loop ? -1 : 0);
    // A newly played channel runs at once, so a pause already in force has to be applied to it.
    if (listenerPaused || voice.paused) Mix_Pause(voice.channel);
}

void MixerBackend::Stop(AudioVoice& voice, bool /*ended*/) {
    if (voice.channel < 0) return;
    Mix_HaltChannel(voice.channel);
    channelBusy_[static_cast<size_t>(voice.channel)] = false;
    voice.channel = -1;
}

void MixerBackend::SetPaused(AudioVoice& voice, bool paused, bool listenerPaused) {
    if (voice.channel < 0) return;
    // When a source unpauses under a paused listener, the channel stays paused; SetListenerPaused
    // resumes it later, as the voice's own flag is clear by then.
    if (paused)
        Mix_Pause(voice.channel);
    else if (!listenerPaused)
        Mix_Resume(voice.channel);
}

void MixerBackend::ApplyVolume(AudioVoice& voice) {
    if (voice.channel >= 0)
        Mix_Volume(voice.channel, static_cast<int>(voice.audibleVolume() * MIX_MAX_VOLUME));
}

void MixerBackend::SetListenerPaused(bool paused, std::span<AudioVoice> voices) {
    for (AudioVoice& v : voices) {
        // The span covers free slots as well as playing voices, so unused ones are passed over
        // here.
        if (!v.inUse || v.paused || v.channel < 0) continue;
        if (paused)
            Mix_Pause(v.channel);
        else
            Mix_Resume(v.channel);
    }
}

} // namespace platform
