#pragma once

#include "platform/Component.h"

namespace game {

// Keeps a rectangle below the banner while it shows. A stretched holder gives up its top by the
// banner's height (the top-anchored buttons inside move down, the bottom-anchored ones stay); a
// rectangle pinned to one height, such as a button at the top, moves down whole. Put it on what a
// stage has at its top besides "Canvas/UIButtonsHolder" (which the ads manager moves by name).
class BannerInset : public platform::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    // Puts it `bannerHeight` reference units below its authored place.
    void Apply(float bannerHeight);
    // Every inset of the loaded stages, active or not.
    static void ApplyAll(float bannerHeight);

private:
    float authoredTop_ = 0.0f; // its anchored height when pinned, else its top offset
    bool pinned_ = false;
    bool recorded_ = false;
};

} // namespace game
