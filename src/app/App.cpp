#include "app/App.h"

#include "app/Systems.h"
#include "gallery/PictureSaver.h"
#include "platform/Assets.h"
#include "platform/AutomationTargets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/Stages.h"
#include "platform/ads/AdsSdk.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "shell/GameController.h"
#include "shell/GameLanguage.h"
#include "shell/GrownUpGate.h"

#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <signal.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include "platform/web/WebHost.h"
#endif

namespace game {

using namespace platform;

namespace {

constexpr const char* kIconFile = "sprites/icon.svg";
constexpr int kIconPixels = 128;

// The signal that asked the run to stop (SIGINT, SIGTERM), 0 while none has.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int signal) {
    // The first asks the run to stop at the end of its frame; a second, while the game is still
    // winding down, ends it at once (every save is whole on disk at any instant).
    if (interrupted) ::_exit(128 + interrupted);
    interrupted = signal;
}

// The size asked for, or the largest of its shape that fits the display.
glm::ivec2 FitToDisplay(int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {width, height};
    if (width <= usable.w && height <= usable.h) return {width, height};
    // The smaller ratio fits both sides and keeps the shape: 1920x1080 on a usable 960x1000 gives
    // min(0.5, 0.93), and so 960x540.
    const float scale = std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                                 static_cast<float>(usable.h) / static_cast<float>(height));
    return {std::max(1, static_cast<int>(static_cast<float>(width) * scale)),
            std::max(1, static_cast<int>(static_cast<float>(height) * scale))};
}

// Writes key only when it returns true, so a caller must not read it otherwise. Android's back
// button shares Key::Back with Escape.
bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Back;
        return true;
    case SDLK_a:
        key = Key::A;
        return true;
    case SDLK_q:
        key = Key::Q;
        return true;
    case SDLK_h:
        key = Key::H;
        return true;
    default:
        return false;
    }
}

} // namespace

App::App(Options options) : options_(std::move(options)) {}
// Defined here because the header only forward-declares RenderDevice, and unique_ptr needs the
// full type to delete it.
App::~App() = default;

bool App::OpenScreen() {
    std::string error;
    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
#ifdef __EMSCRIPTEN__
            // In the browser the window is the page's canvas, as large as the page.
            glm::ivec2 size = WebHost::CanvasSize();
#else
            glm::ivec2 size = FitToDisplay(options_.width, options_.height);
#endif
            if (size != glm::ivec2(options_.width, options_.height))
                Log::Info(
                    fmt::format("The window is {}x{}, the largest that fits the screen (asked for {}x{})",
                                size.x, size.y, options_.width, options_.height));
            device_ = RenderDevice::CreateWindow("Fairy-tale babies", size.x, size.y, true, error);
#ifndef __EMSCRIPTEN__
            if (device_ && !options_.fullscreen) FitFrameToDisplay(size);
#endif
        } else {
            error = SDL_GetError();
        }
        if (!device_ && options_.scriptFile.empty() && !options_.frames) {
            // Headless with no end, there would be nothing to see until the game is killed.
            Log::Error(fmt::format("No window could be opened ({}). Without a display, run the game under "
                                   "Xvfb (xvfb-run tools/play), or headless with an end, for example "
                                   "--headless --frames N --screenshot FILE",
                                   error));
            return false;
        }
        if (!device_) Log::Warning(fmt::format("No window could be opened ({}); running headless", error));
    }
    windowed_ = device_ != nullptr;
    if (windowed_) {
#ifndef __EMSCRIPTEN__
        DressWindow(); // the page's icon is the web app manifest's
#endif
        if (options_.fullscreen) SetFullscreen(true);
        // A child watching the game is not touching the screen: it stays awake while the game runs.
        Device::SetKeepAwake(true);
    }
    // Links open for a player at a window; headless runs only record them (so does the browser
    // build, which has no program to open them with).
#ifdef __EMSCRIPTEN__
    Device::SetLaunchURLs(false);
#else
    Device::SetLaunchURLs(windowed_);
#endif
    // Where frames follow the clock, a saved picture's files are made while the game plays on;
    // a run of fixed steps waits for them at the tap, so it plays the same every time.
    game::PictureSaver::waitForResult = !windowed_ || !options_.scriptFile.empty();
    if (!device_) device_ = RenderDevice::CreateHeadless(options_.width, options_.height, error);
    if (!device_) Log::Error(fmt::format("No off-screen surface either ({}); nothing will be drawn", error));
    glm::ivec2 size = device_ ? device_->DrawableSize() : glm::ivec2(options_.width, options_.height);
    Screen::SetWindowSize(size.x, size.y);
    return true;
}

void App::FitFrameToDisplay(glm::ivec2 size) {
    // The window manager puts a title bar and borders around the window: the whole frame, not just
    // the game's part of it, must fit the display's work area. The frame is known once the window
    // is mapped; a manager that has not answered within a moment adds nothing to go by.
    SDL_Window* window = device_->Window();
    SDL_Rect usable;
    if (!window || SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0)
            break;
        SDL_Delay(10);
    }
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    if (roomW <= 0 || roomH <= 0 || (size.x <= roomW && size.y <= roomH)) return;
    const float scale = std::min(static_cast<float>(roomW) / static_cast<float>(size.x),
                                 static_cast<float>(roomH) / static_cast<float>(size.y));
    const glm::ivec2 fitted{std::max(1, static_cast<int>(static_cast<float>(size.x) * scale)),
                            std::max(1, static_cast<int>(static_cast<float>(size.y) * scale))};
    SDL_SetWindowSize(window, fitted.x, fitted.y);
    SDL_SetWindowPosition(window, usable.x + left + (roomW - fitted.x) / 2,
                          usable.y + top + (roomH - fitted.y) / 2);
    Log::Info(
        fmt::format("The window is {}x{}, so that it fits the screen with its frame ({} px above, {} below)",
                    fitted.x, fitted.y, top, bottom));
}

void App::DressWindow() {
    std::string error;
    RgbaImage icon;
    std::optional<std::filesystem::path> file = Assets::Resolve(kIconFile);
    if (!file)
        Log::Warning(fmt::format("The window icon \"{}\" is missing from the asset folders", kIconFile));
    else if (!SvgRasterizer::RasterizeFile(file->string(), kIconPixels, kIconPixels, icon, error))
        Log::Warning(fmt::format("The window icon could not be drawn: {}", error));
    else
        device_->SetIcon(icon);
}

void App::SetFullscreen(bool fullscreen) {
    std::string error;
    if (!device_->SetFullscreen(fullscreen, error)) {
        Log::Warning(fmt::format("Could not {} full screen: {}", fullscreen ? "go" : "leave", error));
        return;
    }
    // The drawable size follows as after a resize (the window event that follows says the same).
    FollowDrawableSize();
}

void App::FollowDrawableSize() {
    glm::ivec2 size = device_->DrawableSize();
    Screen::SetWindowSize(size.x, size.y);
}

int App::Boot() {
    // A player's terminal hears of what went wrong; the game's own story is for the log file.
    Log::SetStderrLevel(options_.verbose ? LogLevel::Info : LogLevel::Warning);
    if (!options_.logFile.empty() && !Log::OpenFile(options_.logFile)) {
        std::fprintf(stderr, "fairytale: cannot write the log file %s\n", options_.logFile.c_str());
        return 1;
    }
    Log::SetCapture(!options_.scriptFile.empty()); // only the script runner reads it back
    if (!FindAssets()) return 1;
    if (!options_.firstStage.empty() && !Assets::Resolve("stages/" + options_.firstStage + ".json")) {
        std::fprintf(stderr, "fairytale: --stage: no stage \"%s\" in the asset folders\n%s",
                     options_.firstStage.c_str(), UsageHint());
        return 2;
    }
    seed_ = options_.seed.value_or(static_cast<unsigned>(std::time(nullptr)));
    Random::Seed(seed_);
    Preferences::Open(options_.prefsFile.empty() ? Preferences::DefaultFile() : options_.prefsFile);
    GameLanguage::ChooseAtStart([](const char* name) { return std::getenv(name); });
    if (!OpenScreen()) return 1;
    InstallSystems();
    std::string first = options_.firstStage.empty() ? FAIRYTALE_FIRST_STAGE : options_.firstStage;
    if (!Stages::Load(first)) {
        Log::Error(fmt::format("The first stage \"{}\" could not be loaded", first));
        return 1;
    }
    Engine::Get().SwitchStageNow();
    return 0;
}

// Succeeds when there is at least one root. With --assets mods the roots are mods, then the game's
// own folder; if the latter is missing, mods alone will do, with a warning.
bool App::FindAssets() {
    // Folders given on the command line come first, then the game's own.
    std::vector<std::filesystem::path> roots(options_.assetDirs.begin(), options_.assetDirs.end());
    std::vector<std::filesystem::path> looked;
    std::optional<std::filesystem::path> own = Assets::FindGameFolder(Assets::ExecutableFolder(), looked);
    if (own) {
        roots.push_back(*own);
    } else {
        std::vector<std::string> places;
        for (const auto& p : looked)
            places.push_back(fmt::format("\"{}\"", p.string()));
        std::string where = places.empty() ? "nowhere (the executable's folder is unknown)"
                                           : fmt::format("{}", fmt::join(places, ", "));
        if (roots.empty()) {
            Log::Error(
                fmt::format("No asset folder found: looked in {}. Install the game with cmake --install, "
                            "run it from its build folder, or name a folder with --assets",
                            where));
            return false;
        }
        Log::Warning(fmt::format(
            "The game's own asset folder was not found (looked in {}); using only --assets", where));
    }
    Assets::SetRoots(std::move(roots));
    return true;
}

void App::InstallSystems() {
#ifdef __EMSCRIPTEN__
    // A scripted play in the browser records its sounds, as a headless run does, for the script
    // to check them.
    InstallGameSystems(device_.get(), !windowed_ || !options_.scriptFile.empty());
#else
    InstallGameSystems(device_.get(), !windowed_);
#endif
    AdsProfile ads = AdsProfile::Fill;
    if (!options_.adsProfile.empty()) AdsProfileFromName(options_.adsProfile, ads);
    // Nobody watches a headless run without a script: its ads close themselves.
    AdsSdk::Install(ads, !windowed_ && options_.scriptFile.empty());
    GrownUpGate::enabled = options_.grownUpGate;
    if (options_.studioMode) GameController::gameMode = *options_.studioMode;
    if (auto* renderer = Engine::Get().GetSystem<SceneRenderer>()) {
        renderer->drawEveryFrame = windowed_;
        renderer->spreadOpeningArt = windowed_; // a headless frame is drawn for a screenshot, whole
    }
}

void App::PumpEvents() {
    if (!windowed_) return;
    Engine& engine = Engine::Get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
#ifdef __EMSCRIPTEN__
        // The page's own pointer events feed the pointer (WebHost), the mouse and every finger.
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
            e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP)
            continue;
#endif
        switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_MOUSEMOTION:
            Input::SetPointerPosition(
                Screen::FromWindow({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            Input::SetPointerPosition(
                Screen::FromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            Input::SetPointerPressed(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The first finger only; SDL numbers fingers from 0 per touch device.
            if (e.tfinger.fingerId != 0) break;
            Input::SetPointerPosition(
                Screen::FromWindow({e.tfinger.x * static_cast<float>(Screen::windowWidth()),
                                    e.tfinger.y * static_cast<float>(Screen::windowHeight())}));
            if (e.type != SDL_FINGERMOTION) Input::SetPointerPressed(e.type == SDL_FINGERDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!device_->IsFullscreen());
                break;
            }
            Key key;
            if (!e.key.repeat && KeyOf(e.key.keysym.sym, key))
                Input::SetKeyPressed(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                FollowDrawableSize();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !backgrounded_) {
                backgrounded_ = true;
                Device::Pause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && backgrounded_) {
                backgrounded_ = false;
                Device::Pause(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Device::Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Device::Pause(false);
            break;
        default:
            break;
        }
    }
#ifdef __EMSCRIPTEN__
    if (WebHost::PumpInput()) {
        const glm::ivec2 size = WebHost::CanvasSize();
        SDL_SetWindowSize(device_->Window(), size.x, size.y);
        FollowDrawableSize();
    }
#endif
}

void App::StepFrame() {
    PumpEvents();
    Engine& engine = Engine::Get();
    float dt = options_.frameTime;
    if (windowed_ && options_.scriptFile.empty()) {
        // In a window, frames follow the clock (capped at 60 per second, and never more than
        // a tenth of a second at once, so a stall does not turn into a jump).
        double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
        if (lastTicks_ == 0.0) lastTicks_ = now - options_.frameTime;
        dt = static_cast<float>(std::min(0.1, now - lastTicks_));
        lastTicks_ = now;
    }
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (and must get its turn for the page to show anything). A
    // scripted play runs frames back to back and shows only those before the browser's turn.
    const bool scripted = !options_.scriptFile.empty();
    auto* renderer = Engine::Get().GetSystem<SceneRenderer>();
    if (renderer && scripted) renderer->drawEveryFrame = false;
    engine.StepFrame(dt);
    if (WebHost::YieldDue(scripted)) {
        if (renderer && scripted) renderer->DrawNow();
        if (device_) device_->Present();
    }
    WebHost::EndFrame(scripted);
#else
    engine.StepFrame(dt);
    if (device_) device_->Present();
    if (windowed_) {
        Uint64 now = SDL_GetTicks64();
        if (frameStartMs_ && now - frameStartMs_ < 16)
            SDL_Delay(static_cast<Uint32>(16 - (now - frameStartMs_)));
        frameStartMs_ = SDL_GetTicks64();
    }
#endif
}

int App::RunFrames() {
    Engine& engine = Engine::Get();
    // -1 stands for no limit. A limit of 3 runs frames 0, 1 and 2, and a limit of 0 runs none.
    long limit = options_.frames.value_or(-1);
    for (long frame = 0; (limit < 0 || frame < limit) && !engine.quitRequested() && !interrupted; ++frame)
        StepFrame();
    return 0;
}

bool App::Screenshot(const std::string& file, std::string& error) {
    if (!device_) {
        error = "there is nothing to take a screenshot of";
        return false;
    }
    // A renderer that does not draw every frame may have no current picture, so one is drawn just
    // before saving.
    if (auto* renderer = Engine::Get().GetSystem<SceneRenderer>(); renderer && !renderer->drawEveryFrame)
        renderer->DrawNow();
    return device_->SavePng(file, error);
}

int App::RunScript() {
    ScriptRunner::Hooks hooks;
    hooks.stepFrame = [this] { StepFrame(); };
    hooks.locate = [](SceneObject& o) { return ScreenCentreOf(o); };
    hooks.readText = [](SceneObject& o) { return TextShownOn(o); };
    hooks.screenshot = [this](const std::string& f, std::string& e) { return Screenshot(f, e); };
    hooks.interrupted = [] { return interrupted != 0; };
    hooks.seed = seed_;
    hooks.frameTime = options_.frameTime;
    for (const auto& [name, value] : options_.scriptVars)
        hooks.variables[name] = value;
    ScriptRunner runner(hooks);
    std::string error;
    if (!runner.Load(options_.scriptFile, error)) {
        Log::Error(error);
        return 1;
    }
    if (!runner.Run(error)) {
        Log::Error(error);
        return 1;
    }
    return 0;
}

// The screenshot comes first because it needs the stage and the device. The engine is reset before
// the device because SceneRenderer was built on it, and the log closes last to catch messages from
// the steps before.
bool App::Shutdown() {
    // Leaving the screen pauses the game first, as a phone does, so whatever saves on pause is saved.
    Engine& engine = Engine::Get();
    bool shot = true;
    if (!options_.screenshotFile.empty()) {
        std::string error;
        shot = Screenshot(options_.screenshotFile, error);
        if (!shot)
            Log::Error(
                fmt::format("The screenshot {} could not be written: {}", options_.screenshotFile, error));
    }
    engine.SendPause(true);
    engine.Reset();
    device_.reset();
    Log::CloseFile();
    return shot;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A stop asked for before now, held back by a mask inherited from whoever started the game,
    // arrives here, and later ones are never held back.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

int App::Run() {
    if (int status = Boot()) {
        Engine::Get().Reset();
        Log::CloseFile();
        return status;
    }
    int status = options_.scriptFile.empty() ? RunFrames() : RunScript();
    const int signal = interrupted;
    if (signal) Log::Warning(fmt::format("Stopped by signal {}", signal));
    if (!Shutdown() && status == 0) status = 1;
    // The shell's convention: a run ended by a signal says which.
    status = signal ? 128 + signal : status;
#ifdef __EMSCRIPTEN__
    WebHost::Exited(status);
#endif
    return status;
}

} // namespace game
