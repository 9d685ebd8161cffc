/*
 * Builds the scene objects of the ads in code: a full-screen card and a banner strip, each under
 * its own persistent root canvas with the same high sorting order. Small helpers create one
 * element and give it an image or a text, and the builders return references to the few objects
 * that change later. SetBannerStripHeight finds the strip's parts by the names they were built
 * with, so a renamed element must be renamed in both places.
 */
#include "platform/ads/AdViews.h"

#include "platform/SceneObject.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// In front of every canvas of the game.
constexpr int kSortingOrder = 1000;

// Equal anchors make size the element's own width and height; anchors from 0 to 1 with an empty
// size make it fill its parent.
SceneObject* Element(const char* name, SceneObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    UiRect& r = UiRect::Ensure(*o);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
}

Image* Fill(SceneObject* o, Color color, bool catchesPointer) {
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

Text* Label(SceneObject* o, const char* text, int size, Color color) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    // Labels let the pointer through, so a tap on the X reaches the button beneath it.
    t->raycastTarget = false;
    return t;
}

// The root is persistent, so whoever asked for it has to destroy it.
SceneObject* RootCanvas(const char* name, float planeDistance, bool scaled) {
    SceneObject* root = SceneObject::Create(name);
    UiRect::Ensure(*root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->planeDistance = planeDistance;
    canvas->sortingOrder = kSortingOrder;
    if (scaled) root->AddComponent<CanvasScaler>();
    root->AddComponent<HitTester>();
    SceneObject::MakePersistent(root);
    return root;
}

constexpr Color kInk{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kMark{0.98f, 0.78f, 0.10f, 1.0f};

} // namespace

AdCardView BuildAdCard(bool video, std::function<void()> close) {
    SceneObject* root = RootCanvas(AdsSdk::kCardName, 0.5f, true);
    const glm::vec2 full0(0.0f), full1(1.0f), centre(0.5f);
    // Fills the screen and catches the pointer, which keeps touches from the game. It is created
    // first, so the later elements lie over it.
    Fill(Element("Cover", root, full0, full1, centre, {}, {}), {0.16f, 0.18f, 0.26f, 1.0f}, true);
    Fill(Element("Frame", root, centre, centre, centre, {0, -20}, {1300, 640}), {0.93f, 0.93f, 0.90f, 1.0f},
         false);
    SceneObject* mark = Element("Mark", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {620, 110});
    Fill(mark, kMark, false);
    Label(Element("Label", mark, full0, full1, centre, {}, {}), "ADVERTISEMENT", 64, kInk);
    Label(Element("Title", root, centre, centre, centre, {0, 60}, {1200, 200}),
          video ? "A video advertisement" : "An advertisement", 90, kInk);
    Text* countdown = Label(Element("Countdown", root, centre, centre, centre, {0, -140}, {1200, 120}), "",
                            70, {0.20f, 0.35f, 0.70f, 1.0f});
    // Small and in the corner, where a grown-up looks for it.
    SceneObject* closeButton =
        Element("CloseButton", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -24}, {120, 120});
    Fill(closeButton, {0.85f, 0.85f, 0.85f, 1.0f}, true);
    // The callback moves into the button, so whatever it captures must live as long as the card.
    closeButton->AddComponent<Button>()->onClick.AddListener(std::move(close));
    Label(Element("X", closeButton, full0, full1, centre, {}, {}), "X", 80, kInk);
    return {Ref<SceneObject>(root), Ref<Text>(countdown)};
}

Ref<SceneObject> BuildBannerStrip() {
    // Unscaled: one interface unit is one screen pixel, as the SDK measures the banner.
    SceneObject* root = RootCanvas(AdsSdk::kBannerName, 0.6f, false);
    // Starts with no height. The pivot is on the top edge, so a height set later extends
    // downwards.
    SceneObject* strip = Element("Strip", root, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0, 0});
    Fill(strip, {0.97f, 0.97f, 0.97f, 1.0f}, true);
    // Stretches with the strip's height from its left edge; the width stays 0 until
    // SetBannerStripHeight sets it.
    SceneObject* mark = Element("Mark", strip, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Fill(mark, kMark, false);
    Label(Element("Text", strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "Ad  -  a banner advertisement", 40,
          kInk);
    root->SetActive(false);
    return Ref<SceneObject>(root);
}

void SetBannerStripHeight(SceneObject& strip, float pixels) {
    SceneObject* s = strip.FindChild("Strip");
    UiRect* r = s ? UiRect::Of(s) : nullptr;
    if (!r || r->sizeDelta().y == pixels) return;
    // The mark and the text follow the height: at 90 pixels the mark is 144 wide and the font size
    // is 40, cut from 40.5.
    r->SetSizeDelta({0.0f, pixels});
    if (SceneObject* mark = s->FindChild("Mark"))
        if (UiRect* m = UiRect::Of(mark)) m->SetSizeDelta({pixels * 1.6f, 0.0f});
    if (SceneObject* text = s->FindChild("Text"))
        if (Text* t = text->GetComponent<Text>()) t->fontSize = static_cast<int>(pixels * 0.45f);
}

} // namespace platform
