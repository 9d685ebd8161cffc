#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace platform {

enum class Key { Back, A, Q, H, Count };

// What the player does this frame, sampled once at the start of the frame (phase 1).
// One pointer only: a touch screen's first finger, or the mouse. Screen pixels, origin at
// the bottom-left, y up. The window and the automation driver feed it through the Set/Press
// calls; tests do the same.
//
// There are two views of the pointer. The game's (GetPointer*, GetKey*) is what components read.
// The router's (RouterPointer) is what the event system routes to the interface. They are the
// same until something covers the game: while a full-screen layer has captured the input, the
// game sees no pointer and no key at all, and the router still serves the layer's own buttons.
// A touch that was down when the capture began ends there in both views (the game sees its
// release that frame), and a finger still down when it ends is ignored until it is lifted.
class Input {
public:
    struct PointerView {
        bool down = false; // pressed this frame
        bool held = false;
        bool up = false; // released this frame
    };

    // The pointer as the game sees it.
    static bool GetPointerDown() { return State().game.down; } // pressed this frame
    static bool GetPointer() { return State().game.held; }     // held
    static bool GetPointerUp() { return State().game.up; }     // released this frame
    static glm::vec2 pointerPosition() { return State().position; }
    // The pointer as the event system routes it.
    static const PointerView& RouterPointer() { return State().router; }

    static bool GetKeyDown(Key k) { return State().gameKey[Index(k)].down; }
    static bool GetKey(Key k) { return State().gameKey[Index(k)].held; }
    static bool GetKeyUp(Key k) { return State().gameKey[Index(k)].up; }
    // A key pressed this frame while the input is captured (for the layer that captured it).
    static bool CapturedKeyDown(Key k) { return State().captured && State().keyDown[Index(k)]; }

    static bool multiTouchEnabled() { return State().multiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

    // From the next frame on, the game sees no pointer and no key until the capture is let go.
    static void SetCaptured(bool captured) { State().captureWanted = captured; }
    static bool captured() { return State().captured; }
    // Ends the touch in progress at the next frame, as if the finger were lifted there; the finger
    // still down is ignored until it is lifted. A game leaving the screen does this.
    static void CancelTouch() { State().cancelPending = true; }

    // Feeding input: the latest raw state; BeginFrame turns it into this frame's edges.
    static void SetPointerPosition(glm::vec2 screen) { State().rawPosition = screen; }
    static void SetPointerPressed(bool pressed);
    static void SetKeyPressed(Key k, bool pressed);
    static void BeginFrame();
    static void Reset();

    static bool KeyFromName(std::string_view name, Key& out);

private:
    // One consumer's view of a button: the device's edges, minus what was taken from it.
    struct View : PointerView {
        bool ignoring = false; // the rest of a cancelled press
        // A cancel reports the release of a held pointer; a held key just goes quiet (its release
        // would be a press to whoever acts on key-up).
        void Update(const PointerView& device, bool cancel, bool blocked, bool releaseOnCancel);
    };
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
        bool captureWanted = false, captured = false, cancelPending = false;
        View game, router;
        View gameKey[static_cast<int>(Key::Count)];
    };
    static Data& State();
    static int Index(Key k) { return static_cast<int>(k); }
};

} // namespace platform
