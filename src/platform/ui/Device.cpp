#include "platform/ui/Device.h"

#include "platform/Input.h"

#include "platform/audio/AudioSystem.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <SDL.h>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

void Device::SetKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    ApplyScreenSaver();
}

void Device::ApplyScreenSaver() {
    // Only a game in front holds the screen awake; in the background the screen saver may run.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keepAwake_ && !paused_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::string Device::packageIdentifier() {
    return FAIRYTALE_PACKAGE_ID;
}

bool Device::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else
        return false;
    // Control characters and spaces have no place in an address; refuse rather than guess.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    // The authority runs to the first '/', '?' or '#'; its host follows any "user@" and precedes
    // any ":port". Without a host ("http:///etc/passwd") the opener would guess at a local file.
    std::string_view authority = std::string_view(url).substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return false;
    std::string_view host = authority.front() == '[' ? authority.substr(0, authority.find(']') + 1)
                                                     : authority.substr(0, authority.find(':'));
    return !host.empty() && host != "[]";
}

bool Device::OpenURL(const std::string& url, std::function<void()> failed) {
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL refused \"" + Log::Escape(url) +
                     "\": only http and https addresses with a host are opened");
        if (failed) failed();
        return false;
    }
    opened_.push_back(url);
    Log::Info("OpenURL " + url);
    if (!launchURLs_) return true;
    // argv, no shell: the address is one argument whatever characters it holds.
    std::string program = opener_;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("OpenURL could not start " + program + " for " + url);
        if (failed) failed();
        return false;
    }
    // Reap the opener when it ends, off the main thread; an error comes back to the main thread.
    std::thread([pid, program, url, failed = std::move(failed)]() mutable {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        Engine::Get().PostToMainThread([program, url, failed = std::move(failed)] {
            Log::Error("OpenURL: " + program + " could not open " + url);
            if (failed) failed();
        });
    }).detach();
    return true;
}

void Device::Quit() {
    Engine::Get().Quit();
}

void Device::Pause(bool paused) {
    paused_ = paused;
    if (paused) Input::CancelTouch();
    ApplyScreenSaver();
    // A game in the background is silent, as on a phone, and every component hears of it.
    if (AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>()) audio->SetApplicationPaused(paused);
    Engine::Get().SendPause(paused);
}

} // namespace platform
