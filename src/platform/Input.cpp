#include "platform/Input.h"

namespace platform {

Input::Data& Input::State() {
    static Data data;
    return data;
}

void Input::SetPointerPressed(bool pressed) {
    Data& d = State();
    if (pressed && !d.rawPressed) d.pendingPress = true;
    if (!pressed && d.rawPressed) d.pendingRelease = true;
    d.rawPressed = pressed;
}

void Input::SetKeyPressed(Key k, bool pressed) {
    Data& d = State();
    if (pressed && !d.rawKey[Index(k)]) d.pendingKeyPress[Index(k)] = true;
    d.rawKey[Index(k)] = pressed;
}

void Input::BeginFrame() {
    Data& d = State();
    d.position = d.rawPosition;
    d.pointerDown = d.pendingPress && !d.pointerHeld;
    // A release is reported on the frame after its press when both came between two frames.
    d.pointerUp = d.pointerHeld && (d.pendingRelease || !d.rawPressed);
    if (d.pointerDown) {
        d.pointerHeld = true;
        d.pendingPress = false;
        d.pendingRelease = d.pendingRelease && d.rawPressed ? false : d.pendingRelease;
    } else if (d.pointerUp) {
        d.pointerHeld = false;
        d.pendingRelease = false;
        d.pendingPress = d.pendingPress && d.rawPressed;
    }
    // The capture changes, or the touch is cancelled, between frames: both views lose the touch.
    const bool captureChanged = d.captureWanted != d.captured;
    d.captured = d.captureWanted;
    const bool cancel = d.cancelPending || captureChanged;
    d.cancelPending = false;
    const PointerView device{d.pointerDown, d.pointerHeld, d.pointerUp};
    d.game.Update(device, cancel, d.captured, true);
    d.router.Update(device, cancel, false, true);
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        bool wasHeld = d.keyHeld[i];
        d.keyDown[i] = d.pendingKeyPress[i] && !wasHeld;
        d.keyUp[i] = wasHeld && !d.rawKey[i];
        d.keyHeld[i] = d.keyDown[i] || (wasHeld && d.rawKey[i]);
        if (d.keyDown[i]) d.pendingKeyPress[i] = false;
        d.gameKey[i].Update({d.keyDown[i], d.keyHeld[i], d.keyUp[i]}, captureChanged, d.captured, false);
    }
}

void Input::View::Update(const PointerView& device, bool cancel, bool blocked, bool releaseOnCancel) {
    if (cancel) {
        // The press this view had ends here; what the device still holds is not this view's.
        up = releaseOnCancel && held;
        down = false;
        held = false;
        ignoring = device.held;
        return;
    }
    if (blocked || ignoring) {
        down = held = up = false;
        ignoring = device.held;
        return;
    }
    down = device.down;
    held = device.held;
    up = device.up;
}

void Input::Reset() {
    State() = Data{};
}

bool Input::KeyFromName(std::string_view name, Key& out) {
    if (name == "back" || name == "escape")
        out = Key::Back;
    else if (name == "a")
        out = Key::A;
    else if (name == "q")
        out = Key::Q;
    else if (name == "h")
        out = Key::H;
    else
        return false;
    return true;
}

} // namespace platform
