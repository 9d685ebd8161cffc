#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "studio/ColorizeDefault.h"
#include "studio/ComplexDrawable.h"
#include "studio/RegionPaint.h"
#include "studio/UndoController.h"

namespace {

using PaintStepT = game::Step;
using platform::Color;
using platform::SceneObject;
using platform::SpriteRenderer;

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

class RegionPaintTest : public testing_support::EngineTest {
protected:
    static SceneObject* Region(const std::string& name, Color tint, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->AddComponent<SpriteRenderer>()->color = tint;
        return o;
    }
    static Color TintOf(SceneObject* o) { return o->GetComponent<SpriteRenderer>()->color; }
    game::UndoController* MakeUndo() {
        return SceneObject::Create("History")->AddComponent<game::UndoController>();
    }
};

TEST_F(RegionPaintTest, AFillRecordsWhatTheRegionShowedAndOnlyWhenTheColourChanges) {
    struct Case {
        const char* name;
        bool sprite;
        Color before;
        Color fill;
        bool fills;
    };
    const Case cases[] = {
        {"white to red", true, kWhite, kRed, true},
        {"red to blue", true, kRed, kBlue, true},
        {"red again", true, kRed, kRed, false},
        {"no sprite", false, kWhite, kRed, false},
    };
    for (const Case& c : cases) {
        game::UndoController* undo = MakeUndo();
        SceneObject* region = c.sprite ? Region(c.name, c.before) : SceneObject::Create(c.name);
        EXPECT_EQ(game::PaintRegion(*region, c.fill, undo), c.fills) << c.name;
        ASSERT_EQ(undo->undoCount(), c.fills ? 1u : 0u) << c.name;
        if (c.sprite) {
            EXPECT_EQ(TintOf(region), c.fills ? c.fill : c.before) << c.name;
        }
        if (!c.fills) continue;
        const PaintStepT* step = undo->PeekUndo();
        EXPECT_EQ(step->type, PaintStepT::Paint);
        EXPECT_EQ(step->target.Get(), region);
        EXPECT_EQ(step->color, c.before) << c.name;
        EXPECT_EQ(step->previewColor, c.fill) << c.name;
    }
}

TEST_F(RegionPaintTest, AFillWithoutAHistoryStillPaints) {
    SceneObject* region = Region("Region", kWhite);
    EXPECT_TRUE(game::PaintRegion(*region, kGreen, nullptr));
    EXPECT_EQ(TintOf(region), kGreen);
}

TEST_F(RegionPaintTest, AComplexRegionPaintsItsPartsAndAFixedPartKeepsItsOwnColourUnlessWhite) {
    SceneObject* region = Region("Roof", kWhite);
    SceneObject* plain = Region("RoofEdge", kWhite);
    SceneObject* fixed = Region("Chimney", kWhite);
    fixed->AddComponent<game::ColorizeDefault>()->interactionColor = kBlue;
    SceneObject* bare = SceneObject::Create("NoSprite");
    auto* complex = region->AddComponent<game::ComplexDrawable>();
    complex->objects = {plain, fixed, bare};

    game::UndoController* undo = MakeUndo();
    EXPECT_TRUE(game::PaintRegion(*region, kRed, undo));
    EXPECT_EQ(TintOf(region), kRed);
    EXPECT_EQ(TintOf(plain), kRed);
    EXPECT_EQ(TintOf(fixed), kBlue);
    EXPECT_EQ(undo->undoCount(), 1u); // one step for the region with all its parts

    game::TintRegion(*region, kWhite);
    EXPECT_EQ(TintOf(fixed), kWhite);
}

TEST_F(RegionPaintTest, UndoSwapsTheColourBackAndRedoSwapsItAgain) {
    SceneObject* region = Region("Region", kWhite);
    SceneObject* part = Region("Part", kWhite);
    region->AddComponent<game::ComplexDrawable>()->objects = {part};
    PaintStepT step = game::PaintStep(*region, kWhite, kRed);
    game::TintRegion(*region, kRed);
    game::SwapPaint(step); // undo
    EXPECT_EQ(TintOf(region), kWhite);
    EXPECT_EQ(TintOf(part), kWhite);
    EXPECT_EQ(step.color, kRed);
    game::SwapPaint(step); // redo
    EXPECT_EQ(TintOf(region), kRed);
    EXPECT_EQ(TintOf(part), kRed);
    EXPECT_EQ(step.color, kWhite);
}

TEST_F(RegionPaintTest, AStepWhoseRegionIsGoneOrHiddenChangesNothing) {
    SceneObject* region = Region("Region", kRed);
    PaintStepT step = game::PaintStep(*region, kWhite, kRed);
    region->SetActive(false);
    game::SwapPaint(step);
    EXPECT_EQ(TintOf(region), kRed);
    EXPECT_EQ(step.color, kWhite);
    SceneObject::DestroyImmediate(region);
    game::SwapPaint(step); // the picture is gone: nothing to paint, nothing to crash on
    EXPECT_EQ(step.target.Get(), nullptr);
    EXPECT_EQ(step.color, kWhite);
}

} // namespace
