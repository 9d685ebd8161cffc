/*
 * Checks interface widgets by the numbers they produce: a clamped fill, a multiplied alpha, list
 * positions and scroll offsets. The first three tests set values and read results directly, with
 * the list rebuilt by hand, while the scroll test also sends pointer input through the fixture's
 * event system. Expected positions follow from the sizes passed to Element, so changing a size
 * means working out the numbers below it again.
 */
#include "UiTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using testing_support::UiTest;

class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, FillAmountIsHeldWithinZeroAndOne) {
    Image image;
    image.fillAmount = 0.0f;
    int steps = 0;
    // Fifty float additions of 0.02 stay just below 1; the 51st is held at 1.
    while (image.fillAmount < 1.0f) {
        image.fillAmount += 0.02f;
        ++steps;
    }
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(static_cast<float>(image.fillAmount), 1.0f);
    // The clamp applies to compound assignment too: 1 - 3 would be -2 and is held at 0.
    image.fillAmount -= 3.0f;
    EXPECT_EQ(static_cast<float>(image.fillAmount), 0.0f);
}

TEST_F(WidgetsTest, CanvasGroupAlphaMultipliesDownTheTree) {
    SceneObject* outer = Element<void>("Outer", &canvas->sceneObject(), {500, 500}, {100, 100});
    SceneObject* inner = Element<void>("Inner", outer, {50, 50}, {100, 100});
    SceneObject* leaf = Element<Image>("Leaf", inner, {50, 50}, {10, 10});
    auto* image = leaf->GetComponent<Image>();
    image->color.a = 0.5f;
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.4f;
    // Both groups and the image's own colour count: 0.5 * 0.4 * 0.5 = 0.1. A disabled group drops
    // out of the product, which leaves 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.1f);
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.25f);
}

TEST_F(WidgetsTest, ListLayoutStacksActiveChildrenInOrder) {
    SceneObject* list = Element<void>("List", &canvas->sceneObject(), {500, 500}, {300, 600});
    auto* layout = list->AddComponent<ListLayout>();
    layout->paddingTop = 10;
    layout->paddingLeft = 20;
    layout->spacing = 5;
    SceneObject* a = Element<void>("A", list, {0, 0}, {100, 50});
    SceneObject* hidden = Element<void>("Hidden", list, {0, 0}, {100, 1000});
    hidden->SetActive(false);
    SceneObject* b = Element<void>("B", list, {0, 0}, {80, 70});
    // B gets a different pivot from A, so the layout must take the pivot into account. The checks
    // compare corners, since the local position alone depends on the pivot.
    UiRect::Of(b)->SetPivot({0, 1});
    layout->Rebuild();
    // The list's top-left corner is (-150, 300) in its own space.
    auto topLeftOf = [](SceneObject* o) {
        glm::vec3 c[4];
        UiRect::Of(o)->GetLocalCorners(c);
        return glm::vec2(o->transform().localPosition() + c[1]);
    };
    // Left edge: -150 + 20 = -130. A's top is 300 - 10 = 290 and B's is 290 - 50 - 5 = 235, so the
    // inactive child takes neither its 1000 units nor a spacing.
    EXPECT_EQ(topLeftOf(a), glm::vec2(-130, 290));
    EXPECT_EQ(topLeftOf(b), glm::vec2(-130, 235));
    EXPECT_FLOAT_EQ(layout->preferredLength(), 10 + 50 + 5 + 70);

    layout->axis = LayoutAxis::Horizontal;
    layout->childAlignment = LayoutAlignment::End;
    layout->paddingBottom = 4;
    layout->Rebuild();
    auto bottomLeftOf = [](SceneObject* o) {
        glm::vec3 c[4];
        UiRect::Of(o)->GetLocalCorners(c);
        return glm::vec2(o->transform().localPosition() + c[0]);
    };
    // Along the row B starts at -130 + 100 + 5 = -25. End alignment puts both on the bottom edge,
    // raised by the padding: -300 + 4 = -296.
    EXPECT_EQ(bottomLeftOf(a), glm::vec2(-130, -296));
    EXPECT_EQ(bottomLeftOf(b), glm::vec2(-25, -296));
}

TEST_F(WidgetsTest, ScrollViewNormalizedPositionsMoveTheContent) {
    SceneObject* view = Element<void>("Scroll", &canvas->sceneObject(), {500, 500}, {200, 300});
    view->AddComponent<RaycastTargetGraphic>();
    SceneObject* content = SceneObject::Create("Content", view);
    UiRect& c = UiRect::Ensure(*content);
    c.SetAnchors({0, 1}, {1, 1});
    c.SetPivot({0.5f, 1});
    c.SetSizeDelta({0, 900}); // 600 units hidden below the view
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->content = &c;
    scroll->horizontal = false;
    // Position 1 is the top and 0 the bottom, so the offset is (1 - position) * 600; 0.25 gives
    // 450.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(c.anchoredPosition().y, 600.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(c.anchoredPosition().y, 450.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(7.0f); // held at the top
    EXPECT_NEAR(c.anchoredPosition().y, 0.0f, 1e-3f);

    // Dragging up by 100 pixels scrolls by 100 units; dragging far down stops at the top.
    PressAt({500, 500});
    MoveTo({500, 550});
    // The 30 pixels sideways must leave x at 0, because horizontal scrolling is off.
    MoveTo({530, 600});
    ReleaseAt({530, 600});
    EXPECT_NEAR(c.anchoredPosition().y, 100.0f, 1e-2f);
    EXPECT_NEAR(c.anchoredPosition().x, 0.0f, 1e-4f);
    // The content is 100 units from the top, so a downward drag of 200 already goes past the end.
    PressAt({500, 500});
    MoveTo({500, 300});
    ReleaseAt({500, 100});
    EXPECT_NEAR(c.anchoredPosition().y, 0.0f, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}
