#pragma once

#include <glm/vec2.hpp>

namespace platform {

// The page around the game in the browser build: what the page's scripts (pre.js) gathered since
// the last frame is handed to the engine here, once per frame, and each frame ends by giving the
// browser its turn. Only the browser build has it.
class WebHost {
public:
    // Feeds the frame's input: the one pointer (a mouse, or the finger that touched first; others
    // are ignored until it is lifted), the back key (Escape, or the browser's back), page
    // visibility as pause and resume. Returns true when the page's size changed.
    static bool PumpInput();
    // The canvas's size in the page's pixels (CSS pixels; the drawable has the device's pixel
    // ratio more), as the page lays it out: it fills the page.
    static glm::ivec2 CanvasSize();
    // Keeps the preferences file in the browser's storage when it changed, then lets the browser
    // draw and run its events: until the next display frame, or, while a script plays, only now
    // and then, so that it plays faster than real time.
    static void EndFrame(bool scripted);
    // True when this frame ends with the browser's turn (every frame, or now and then while a
    // script plays): a scripted play draws only those frames.
    static bool YieldDue(bool scripted);
    // The run is over with this status (the page's scripts log it).
    static void Exited(int status);
};

} // namespace platform
