#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

enum class Key { Back, A, Q, H, Count };

// What the player does this frame, sampled once at the start of the frame (phase 1).
// One pointer only: a touch screen's first finger, or the mouse. Screen pixels, origin at
// the bottom-left, y up. The window and the automation driver feed it through the Set/Press
// calls; tests do the same.
class Input {
public:
    // The pointer as the frame sees it.
    static bool GetPointerDown() { return State().pointerDown; } // pressed this frame
    static bool GetPointer() { return State().pointerHeld; }     // held
    static bool GetPointerUp() { return State().pointerUp; }     // released this frame
    static glm::vec2 pointerPosition() { return State().position; }

    static bool GetKeyDown(Key k) { return State().keyDown[Index(k)]; }
    static bool GetKey(Key k) { return State().keyHeld[Index(k)]; }
    static bool GetKeyUp(Key k) { return State().keyUp[Index(k)]; }

    static bool multiTouchEnabled() { return State().multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

    // Feeding input: the latest raw state; BeginFrame turns it into this frame's edges.
    static void SetPointerPosition(glm::vec2 screen) { State().rawPosition = screen; }
    static void SetPointerPressed(bool pressed);
    static void SetKeyPressed(Key k, bool pressed);
    static void BeginFrame();
    static void Reset();

    static bool KeyFromName(std::string_view name, Key& out);

private:
    struct Data {
        glm::vec2 position{0.0f}, rawPosition{0.0f};
        bool rawPressed = false, pointerHeld = false, pointerDown = false, pointerUp = false;
        // A press and release between two frames still count as one press.
        bool pendingPress = false, pendingRelease = false;
        bool rawKey[static_cast<int>(Key::Count)] = {};
        bool pendingKeyPress[static_cast<int>(Key::Count)] = {};
        bool keyHeld[static_cast<int>(Key::Count)] = {};
        bool keyDown[static_cast<int>(Key::Count)] = {};
        bool keyUp[static_cast<int>(Key::Count)] = {};
        bool multiTouch = true;
    };
    static Data& State();
    static int Index(Key k) { return static_cast<int>(k); }
};

} // namespace platform
