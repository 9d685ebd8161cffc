#include "platform/web/WebHost.h"

#include "platform/AutomationTargets.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <cerrno>
#include <emscripten.h>
#include <optional>

// Events as the page queued them: [kind, x, y] triples of numbers (see pre.js).
EM_JS(int, fairytale_take_events, (float* out, int capacity),
      { return Module.fairytaleInput.take(out, capacity); });
EM_JS(int, fairytale_canvas_width, (), { return Module.fairytaleInput.canvasWidth(); });
EM_JS(int, fairytale_canvas_height, (), { return Module.fairytaleInput.canvasHeight(); });
EM_JS(void, fairytale_keep_preferences, (), { Module.fairytaleStore.keep(); });
EM_ASYNC_JS(void, fairytale_wait_frame, (int scripted), { await Module.fairytaleFrames.wait(scripted); });
EM_JS(void, fairytale_exited, (int status), { Module.fairytaleFrames.exited(status); });
EM_JS(int, fairytale_yield_due, (int scripted), { return Module.fairytaleFrames.due(scripted); });

namespace platform {
namespace {

// The kinds of pre.js's queue.
enum Kind {
    PointerMove = 0,
    PointerDown = 1,
    PointerUp = 2,
    BackDown = 3,
    BackUp = 4,
    Hidden = 5,
    Shown = 6
};
constexpr int kEventCapacity = 64;

} // namespace

bool WebHost::PumpInput() {
    float events[kEventCapacity * 3];
    const int count = fairytale_take_events(events, kEventCapacity);
    for (int i = 0; i < count; ++i) {
        const int kind = static_cast<int>(events[i * 3]);
        const glm::vec2 at{events[i * 3 + 1], events[i * 3 + 2]};
        switch (kind) {
        case PointerMove:
        case PointerDown:
        case PointerUp:
            Input::SetPointerPosition(Screen::FromWindow(at));
            if (kind != PointerMove) Input::SetPointerPressed(kind == PointerDown);
            break;
        case BackDown:
        case BackUp:
            Input::SetKeyPressed(Key::Back, kind == BackDown);
            break;
        case Hidden:
        case Shown:
            Device::Pause(kind == Hidden);
            // What saves on pause is in the browser's storage before the page may be closed.
            if (kind == Hidden) fairytale_keep_preferences();
            break;
        default:
            break;
        }
    }
    static glm::ivec2 known{-1, -1};
    const glm::ivec2 size = CanvasSize();
    const bool changed = known.x >= 0 && size != known;
    known = size;
    return changed;
}

glm::ivec2 WebHost::CanvasSize() {
    return {fairytale_canvas_width(), fairytale_canvas_height()};
}

bool WebHost::YieldDue(bool scripted) {
    return fairytale_yield_due(scripted ? 1 : 0) != 0;
}

void WebHost::EndFrame(bool scripted) {
    fairytale_keep_preferences();
    if (YieldDue(scripted)) fairytale_wait_frame(scripted ? 1 : 0);
}

void WebHost::Exited(int status) {
    fairytale_keep_preferences();
    fairytale_exited(status);
}

} // namespace platform

// For the page's tests, as the script runner's `tap PATH` does: where the object at a scene path
// shows, in window pixels from the top-left (x, y into `out`); false when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE int fairytale_locate(const char* path, float* out) {
    using namespace platform;
    SceneObject* object = SceneObject::FindPath(path);
    if (!object) return 0;
    std::optional<glm::vec2> at = ScreenCentreOf(*object);
    if (!at) return 0;
    out[0] = static_cast<float>(Screen::offset().x) + at->x;
    out[1] = static_cast<float>(Screen::offset().y) + static_cast<float>(Screen::height()) - at->y;
    return 1;
}

// The browser has no programs to start; the game only records the addresses it would open here
// (App turns launching off), so this is never reached, and answers that nothing started.
#include <spawn.h>
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
