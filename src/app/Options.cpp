#include "app/Options.h"

#include "platform/ads/AdsSdk.h"

#include <charconv>
#include <filesystem>
#include <fmt/format.h>

namespace game {

namespace {

// The whole text has to be a number: "12" passes, while "12x" fails because from_chars stops
// before its end. Empty text, a leading space or plus sign and values too large for T fail as
// well, and so does a minus sign when T is unsigned.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2". A
// failure may leave w already written; the caller then drops its Options as a whole.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

} // namespace

const char* UsageText() {
    return "usage: fairytale [OPTION]...\n"
           "Starts the game at its intro stage, in a window where there is a display.\n"
           "\n"
           "  --headless             no window: frames are drawn off screen and run back to back\n"
           "  --size WxH             the screen size in pixels (default 1920x1080); in a window, its size\n"
           "  --seed N               seeds the random source, for repeatable runs\n"
           "  --prefs FILE           the preferences store (default "
           "~/.local/share/fairytale/preferences.json)\n"
           "  --log FILE             writes the whole log to FILE (standard error has its warnings and\n"
           "                         errors)\n"
           "  --verbose              writes the whole log to standard error too\n"
           "  --script FILE          drives the game with a script of the automation driver\n"
           "  --var NAME=VALUE       gives the script's variable ${NAME} its value; may be repeated\n"
           "  --frames N             stops after N frames\n"
           "  --frame-time SECONDS   game time of one headless frame (default 1/60)\n"
           "  --ads PROFILE          how the simulated ads answer: fill (default), instant, slow, nofill, "
           "off\n"
           "  --screenshot FILE      writes the last frame as PNG\n"
           "  --assets DIR           a folder searched before the game's own assets; may be repeated\n"
           "  --stage NAME           starts at this stage instead of the intro\n"
           "  --fullscreen           starts full screen (F11 toggles it in a window)\n"
           "  --no-grown-up-gate     opens web addresses without asking a grown-up first (tests)\n"
           "  --studio-mode N        the studio's play variant: 2 puzzle first (default), 1 construct, 0 "
           "drawing\n"
           "  --help                 shows this text\n"
           "  --version              shows the game's version\n"
           "\n"
           "Exit status: 0 when the game quits normally, 1 when a script expectation failed, the first\n"
           "stage could not be loaded, no asset folder was found or the screenshot could not be written,\n"
           "2 on a bad command line, "
           "128 + the signal's number when stopped by SIGINT or SIGTERM.\n";
}

const char* UsageHint() {
    return "Try 'fairytale --help' for the options.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs a value", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--help" || a == "-h")
            o.showHelp = true;
        else if (a == "--version")
            o.showVersion = true;
        else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = fmt::format("--size expects WxH in pixels, got \"{}\"", v);
                return std::nullopt;
            }
        } else if (a == "--seed") {
            unsigned seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = fmt::format("--seed expects a whole number, got \"{}\"", v);
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            long frames = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, frames) || frames < 0) {
                error = fmt::format("--frames expects a whole number, got \"{}\"", v);
                return std::nullopt;
            }
            o.frames = frames;
        } else if (a == "--frame-time") {
            if (!value(v)) return std::nullopt;
            float t = 0;
            if (!ParseNumber(v, t) || !(t > 0.0f && t <= 1.0f)) {
                error = fmt::format("--frame-time expects seconds between 0 and 1, got \"{}\"", v);
                return std::nullopt;
            }
            o.frameTime = t;
        } else if (a == "--prefs") {
            if (!value(o.prefsFile)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return std::nullopt;
        } else if (a == "--var") {
            std::string v;
            if (!value(v)) return std::nullopt;
            const size_t eq = v.find('=');
            if (eq == 0 || eq == std::string::npos) {
                error = fmt::format("--var expects NAME=VALUE, got \"{}\"", v);
                return std::nullopt;
            }
            o.scriptVars.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--ads") {
            if (!value(o.adsProfile)) return std::nullopt;
            platform::AdsProfile profile;
            if (!platform::AdsProfileFromName(o.adsProfile, profile)) {
                error = fmt::format("--ads expects one of {}, got \"{}\"", platform::AdsProfileNames(),
                                    o.adsProfile);
                return std::nullopt;
            }
        } else if (a == "--no-grown-up-gate") {
            o.grownUpGate = false;
        } else if (a == "--studio-mode") {
            if (!value(v)) return std::nullopt;
            if (v != "0" && v != "1" && v != "2") {
                error = fmt::format("--studio-mode expects 0, 1 or 2, got \"{}\"", v);
                return std::nullopt;
            }
            o.studioMode = v[0] - '0';
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--stage") {
            if (!value(o.firstStage)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            std::error_code ec;
            if (!std::filesystem::is_directory(v, ec)) {
                error = fmt::format("--assets names no folder: \"{}\"", v);
                return std::nullopt;
            }
            o.assetDirs.push_back(v);
        } else {
            error = fmt::format("unknown option \"{}\"", a);
            return std::nullopt;
        }
    }
    return o;
}

} // namespace game
