#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// What the game asks of the device it runs on.
class Device {
public:
    // Keeps the screen from dimming and locking while the game runs in front (the screen saver is
    // held off while video is up, and let go while the game is paused in the background).
    static void SetKeepAwake(bool keepAwake);
    static bool keepAwake() { return keepAwake_; }
    static std::string packageIdentifier();

    // Opens an http or https address with the system's opener, started directly (never through
    // a shell). Anything else is refused with a log line. Returns whether it was accepted.
    // Unless launching is switched on (the windowed game does it), an accepted address is only
    // recorded, so tests and headless runs never start programs.
    // `failed` runs on the main thread when the address could not be opened: refused, the opener
    // could not be started, or it ended with an error (no browser to hand it to), which is
    // known only later.
    static bool OpenURL(const std::string& url, std::function<void()> failed = {});
    static void SetLaunchURLs(bool launch) { launchURLs_ = launch; }
    // The program that opens addresses (default "xdg-open", found on PATH).
    static void SetURLOpener(std::string program) { opener_ = std::move(program); }
    static const std::vector<std::string>& openedURLs() { return opened_; }
    static void ClearOpenedURLs() { opened_.clear(); }
    static bool IsWebAddress(const std::string& url);

    // Asks the engine to end after this frame.
    static void Quit();
    // The application goes to the background (true) or comes back (false): every live
    // component's OnPause hears it. Leaving the screen ends the touch in progress, as a phone
    // drops it.
    static void Pause(bool paused);
    static bool paused() { return paused_; }

private:
    static void ApplyScreenSaver();

    static inline bool keepAwake_ = false;
    static inline bool paused_ = false;
    static inline bool launchURLs_ = false;
    static inline std::string opener_ = "xdg-open";
    static inline std::vector<std::string> opened_;
};

} // namespace platform
