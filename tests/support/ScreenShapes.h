#pragma once

#include "ads/AdsManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/ads/AdsSdk.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/MenuManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace testing_support {

// The landscape shapes of phones and tablets, each 1080 pixels high.
struct ScreenShape {
    const char* name;
    int width, height;
};
inline constexpr ScreenShape kLandscapeShapes[] = {
    {"4:3", 1440, 1080},  {"3:2", 1620, 1080},  {"16:10", 1728, 1080}, {"16:9", 1920, 1080},
    {"18:9", 2160, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080},
};

// Something a child taps: a button's rectangle or a collider's bounds, in screen pixels
// (origin bottom-left) and in reference units (pixels divided by the interface's scale).
struct TapTarget {
    std::string path;
    glm::vec2 min{0.0f}, max{0.0f}; // pixels
    float unitsPerPixel = 1.0f;
    glm::vec2 sizeUnits() const { return (max - min) * unitsPerPixel; }
};

struct TapTargetRules {
    float minSize = 120.0f;      // reference units, in both directions
    float bottomMargin = 100.0f; // reference units along the bottom edge where nothing is tapped
    float settleSeconds = 0.6f;  // after the stage (or a pop-up) opens, before looking
    bool popUps = true;          // also open each pop-up of the stage's menu manager in turn
    // Also look with the banner showing (the default ads profile): nothing to tap lies under it.
    bool banner = true;
    // Which live colliders count as tapped (default: all of them).
    std::function<bool(const platform::Collider&)> tappable;
    // Runs once the stage has started, before the check (for example to show buttons that
    // appear later in play).
    std::function<void()> prepare;
};

inline std::string PathOf(const platform::SceneObject& object) {
    std::string path = object.name;
    for (const platform::SceneObject* p = object.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

// Interface units per pixel of the stage's "Canvas" (or of any root canvas), for world colliders.
inline float StageUnitsPerPixel() {
    platform::SceneObject* canvasObject = platform::SceneObject::Find("Canvas");
    platform::Canvas* canvas = canvasObject ? canvasObject->GetComponent<platform::Canvas>() : nullptr;
    if (!canvas)
        for (platform::Canvas* c : platform::Canvas::All())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) canvas = c;
    if (canvas) return 1.0f / canvas->scaleFactor();
    return 1080.0f / static_cast<float>(platform::Screen::height());
}

// Every active button and every live (tappable) collider of the loaded stages.
inline std::vector<TapTarget> CollectTapTargets(const TapTargetRules& rules = {}) {
    using namespace platform;
    std::vector<TapTarget> targets;
    Canvas::SyncAll();
    auto widen = [](TapTarget& t, glm::vec2 p) {
        t.min = glm::min(t.min, p);
        t.max = glm::max(t.max, p);
    };
    auto fresh = [](const SceneObject& o, float unitsPerPixel) {
        TapTarget t;
        t.path = PathOf(o);
        t.min = glm::vec2(std::numeric_limits<float>::max());
        t.max = glm::vec2(std::numeric_limits<float>::lowest());
        t.unitsPerPixel = unitsPerPixel;
        return t;
    };
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* button = o.GetComponent<Button>(); button && button->isActiveAndEnabled()) {
            UiRect* rect = UiRect::Of(&o);
            Canvas* canvas = Canvas::RootOf(o);
            const Camera* camera = canvas ? canvas->camera() : Camera::main();
            if (rect && camera) {
                TapTarget t = fresh(o, canvas ? 1.0f / canvas->scaleFactor() : StageUnitsPerPixel());
                glm::vec3 corners[4];
                rect->GetWorldCorners(corners);
                for (const glm::vec3& c : corners)
                    widen(t, glm::vec2(camera->WorldToScreenPoint(c)));
                targets.push_back(t);
            }
        }
        for (const auto& component : o.components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->IsSimulated() || (rules.tappable && !rules.tappable(*collider)))
                continue;
            const Camera* camera = Camera::main();
            if (!camera) continue;
            const glm::mat4& m = o.transform().localToWorld();
            std::vector<ColliderPiece> pieces;
            collider->BuildPieces(glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])), pieces);
            TapTarget t = fresh(o, StageUnitsPerPixel());
            const glm::vec2 origin(m[3]);
            auto add = [&](glm::vec2 world) {
                widen(t, glm::vec2(camera->WorldToScreenPoint({world, 0.0f})));
            };
            for (const ColliderPiece& piece : pieces) {
                if (piece.circle) {
                    add(origin + piece.center - glm::vec2(piece.radius));
                    add(origin + piece.center + glm::vec2(piece.radius));
                } else {
                    for (int i = 0; i < piece.count; ++i)
                        add(origin + piece.points[size_t(i)]);
                }
            }
            if (!pieces.empty()) targets.push_back(t);
        }
        for (int i = 0; i < o.childCount(); ++i)
            visit(*o.GetChild(i));
    };
    platform::Engine& engine = platform::Engine::Get();
    for (platform::Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            visit(*root);
    return targets;
}

// The bottom of the banner's strip in screen pixels (origin bottom-left), or the screen's top when
// no banner shows.
inline float BannerBottomPixels() {
    const float h = static_cast<float>(platform::Screen::height());
    platform::SceneObject* banner = platform::SceneObject::Find(platform::AdsSdk::kBannerName);
    platform::SceneObject* strip =
        banner && banner->activeInHierarchy() ? banner->FindChild("Strip") : nullptr;
    platform::UiRect* rect = strip ? platform::UiRect::Of(strip) : nullptr;
    return rect ? h - rect->sizeDelta().y : h;
}

// Where an interface object is drawn, in screen pixels from the bottom-left corner.
struct ScreenRect {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};
inline ScreenRect ScreenRectOf(platform::SceneObject& o) {
    ScreenRect r{glm::vec2(std::numeric_limits<float>::max()),
                 glm::vec2(std::numeric_limits<float>::lowest())};
    platform::UiRect* rect = platform::UiRect::Of(&o);
    platform::Canvas* canvas = platform::Canvas::RootOf(o);
    const platform::Camera* camera = canvas ? canvas->camera() : platform::Camera::main();
    if (!rect || !camera) return ScreenRect{};
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    for (const glm::vec3& c : corners) {
        const glm::vec2 p(camera->WorldToScreenPoint(c));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

// Checks the tap targets now: each lies inside the screen, below the banner when it shows, clear
// of the bottom margin, and is at least the minimum size. `where` names the situation in failure
// messages. Returns how many targets it looked at.
inline int ExpectTapTargetsFitNow(const std::string& where, const TapTargetRules& rules = {}) {
    const float w = static_cast<float>(platform::Screen::width()),
                h = static_cast<float>(platform::Screen::height());
    const float slack = 0.5f; // pixels of rounding
    const float top = BannerBottomPixels();
    const std::vector<TapTarget> targets = CollectTapTargets(rules);
    // A tap on the part of the stage's content that lies under a corner button (home, rate) would
    // leave the level or open the grown-ups' gate instead.
    for (const TapTarget& content : targets) {
        if (content.path.rfind("Canvas/Content/", 0) != 0) continue;
        for (const TapTarget& corner : targets)
            if (corner.path.rfind("Canvas/UIButtonsHolder/", 0) == 0 &&
                content.min.x < corner.max.x - slack && corner.min.x < content.max.x - slack &&
                content.min.y < corner.max.y - slack && corner.min.y < content.max.y - slack)
                ADD_FAILURE() << where << ": " << content.path << " lies under " << corner.path;
    }
    for (const TapTarget& t : targets) {
        SCOPED_TRACE(where + ": " + t.path);
        const glm::vec2 units = t.sizeUnits();
        EXPECT_GE(t.min.x, -slack) << "sticks out on the left";
        EXPECT_LE(t.max.x, w + slack) << "sticks out on the right";
        EXPECT_LE(t.max.y, h + slack) << "sticks out at the top";
        if (top < h) {
            EXPECT_LE(t.max.y, top + slack) << "lies under the banner (" << h - top << " px)";
        }
        EXPECT_GE(t.min.y * t.unitsPerPixel, rules.bottomMargin - slack) << "lies along the bottom edge";
        EXPECT_GE(units.x, rules.minSize - 0.01f) << "too narrow to tap";
        EXPECT_GE(units.y, rules.minSize - 0.01f) << "too low to tap";
    }
    return static_cast<int>(targets.size());
}

// The game's ads as a real run has them with the default profile: the simulated network that
// fills every load after half a second, and the persistent ads manager, initialised, with its
// banner loaded. Does nothing when they are there already.
inline void InstallDefaultAds() {
    using namespace platform;
    if (!AdsSdk::Get()) AdsSdk::Install(AdsProfile::Fill, true);
    if (game::AdsManager::Instance()) return;
    SceneObject* holder = SceneObject::Create("AdsManager");
    auto* ads = holder->AddComponent<game::AdsManager>();
    ads->Initialize();
    Engine& engine = Engine::Get();
    const double end = engine.time() + 1.0;
    while (engine.time() < end)
        engine.StepFrame(1.0f / 60.0f);
}

// The ads' statics back at their start, for the tests that follow.
inline void ForgetAds() {
    game::AdsManager::bannerHeight = 0.0f;
    game::AdsManager::allowBannerShowing = true;
    game::AdsManager::OnVideoRewarded.Clear();
    game::AdsManager::rewardPlayer = false;
}

// Loads `stage` at every landscape shape and checks its tap targets once it has settled, then
// again with each pop-up of its menu manager open in turn. Installs the engine systems a stage
// needs if they are missing. Call it from a test whose engine was reset (EngineTest and its
// descendants); it leaves the screen at 1920x1080. Returns how many targets it looked at in all
// (-1 when the stage could not be loaded or moved on too early).
inline int ExpectTapTargetsFit(const std::string& stage, const TapTargetRules& rules = {}) {
    using namespace platform;
    Engine& engine = Engine::Get();
    if (!engine.GetSystem<AudioSystem>()) AudioSystem::Install(true);
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem(std::make_unique<PhysicsWorld>());
    if (!engine.GetSystem<EventSystem>()) engine.AddSystem(std::make_unique<EventSystem>());
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem(std::make_unique<AnimationSystem>());
    auto stepSeconds = [&](float seconds) {
        const double end = engine.time() + seconds - 1e-6;
        while (engine.time() < end)
            engine.StepFrame(1.0f / 60.0f);
    };
    int checked = 0;
    bool ok = false;
    // Leaves the screen and the ads as the other tests expect them, however the check ends.
    struct Restore {
        bool ads = false;
        ~Restore() {
            Screen::SetSize(1920, 1080);
            if (ads) ForgetAds();
        }
    } restore;
    auto run = [&] {
        // First without the banner, then (unless told not to) with the default ads and their banner.
        for (const bool banner : {false, true}) {
            if (banner && !rules.banner) break;
            if (banner) {
                restore.ads = true;
                InstallDefaultAds();
            }
            for (const ScreenShape& shape : kLandscapeShapes) {
                Screen::SetSize(shape.width, shape.height);
                // Round -1 looks at the stage itself, round i with its i-th pop-up open.
                for (int round = -1;; ++round) {
                    const std::string where =
                        stage + " at " + shape.name + (banner ? " with the banner" : " without a banner");
                    ASSERT_TRUE(Stages::Load(stage)) << where;
                    // The switch, then the stage's first frame (its components' start).
                    engine.StepFrame(1.0f / 60.0f);
                    engine.StepFrame(1.0f / 60.0f);
                    ASSERT_EQ(Stages::CurrentName(), stage) << where;
                    // A stage shows the banner as it starts; this round looks without it.
                    if (!banner)
                        if (game::AdsManager* ads = game::AdsManager::Instance()) ads->HideBanner(false);
                    if (rules.prepare) rules.prepare();
                    SceneObject* canvas = SceneObject::Find("Canvas");
                    auto* manager = canvas ? canvas->GetComponent<game::MenuManager>() : nullptr;
                    const int popUps =
                        manager && rules.popUps ? static_cast<int>(manager->disabledObjects.size()) : 0;
                    if (round >= popUps) break;
                    std::string situation = where;
                    if (round >= 0) {
                        SceneObject* popUp = manager->disabledObjects[size_t(round)].Get();
                        ASSERT_NE(popUp, nullptr) << where << ": pop-up " << round;
                        manager->ShowPopUpMenu(popUp);
                        situation += " with " + popUp->name + " open";
                    }
                    stepSeconds(rules.settleSeconds);
                    ASSERT_EQ(Stages::CurrentName(), stage)
                        << situation << ": the stage moved on while settling";
                    checked += ExpectTapTargetsFitNow(situation, rules);
                }
            }
        }
        ok = true;
    };
    run();
    return ok ? checked : -1;
}

} // namespace testing_support
