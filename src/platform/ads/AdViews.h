#pragma once

#include "platform/Object.h"

#include <functional>

namespace platform {

class SceneObject;
class Text;

// What a shown full-screen ad puts on the screen: a persistent card in front of everything,
// marked as an advertisement, that swallows every touch but its close button's.
struct AdCardView {
    Ref<SceneObject> root;
    Ref<Text> countdown; // the video's countdown line (empty text for an interstitial)
};
AdCardView BuildAdCard(bool video, std::function<void()> close);

// The banner's strip across the top of the screen (persistent, inactive until placed).
Ref<SceneObject> BuildBannerStrip();
// The strip's height in screen pixels; changes nothing when it is already that high.
void SetBannerStripHeight(SceneObject& strip, float pixels);

} // namespace platform
