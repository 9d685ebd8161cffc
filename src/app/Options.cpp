#include "app/Options.h"

#include "platform/ads/AdsSdk.h"

#include <charconv>
#include <fmt/format.h>

namespace game {

namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) &&
           ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

} // namespace

const char* UsageText() {
    return "usage: fairytale [--headless] [--size WxH] [--seed N] [--prefs FILE] [--log FILE] [--script "
           "FILE]\n"
           "                 [--frames N] [--frame-time SECONDS] [--ads PROFILE] [--screenshot FILE] "
           "[--assets DIR]\n"
           "                 [--stage NAME] [--fullscreen] [--no-grown-up-gate]\n"
           "                 [--help] [--version]\n";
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
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--stage") {
            if (!value(o.firstStage)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assetDirs.push_back(v);
        } else {
            error = fmt::format("unknown option \"{}\"", a);
            return std::nullopt;
        }
    }
    return o;
}

} // namespace game
