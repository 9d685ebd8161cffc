// One router for the pointer: the interface takes a press first, world colliders get the rest,
// in the same order whichever system was added first.
#include "UiTestSupport.h"

#include "platform/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;

namespace {

class Journal : public Component,
                public PointerDownHandler,
                public PointerEnterHandler,
                public PointerExitHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPress() override { Note("Press"); }
    void OnRelease() override { Note("Release"); }

private:
    void Note(const char* what) { journal->push_back(name() + " " + what); }
};

// The main camera shows 10 world units over 1080 pixels, centred on the screen: a 4x4 box at the
// origin covers pixels 744..1176 across, and the panel (860..1060) sits in front of its middle.
class PointerRouterTest : public testing_support::UiTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Start again with the two systems in the order under test.
        Engine::Get().Reset();
        bool physicsFirst = GetParam();
        if (physicsFirst) Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        if (!physicsFirst) Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<Camera>();
        SceneObject* panel = Element("Panel", &MakeCanvas("Canvas")->sceneObject(), {960, 540}, {200, 200});
        panel->AddComponent<Journal>()->journal = &journal;
        SceneObject* world = SceneObject::Create("World");
        world->AddComponent<BoxCollider>()->size = {4.0f, 4.0f};
        world->AddComponent<Journal>()->journal = &journal;
    }
    std::vector<std::string> journal;
};

TEST_P(PointerRouterTest, AnInterfaceElementTakesThePressBeforeAColliderBehindIt) {
    Tap({960, 540});
    EXPECT_THAT(journal, ElementsAre("Panel enter", "Panel down"));
}

TEST_P(PointerRouterTest, APressOutsideTheInterfaceGoesToTheColliderBeforeTheInterfaceHearsOfIt) {
    MoveTo({960, 540});
    PressAt({1100, 540}); // leaves the panel and lands on the box in the same frame
    MoveTo({960, 540});   // the release goes to the pressed collider wherever the pointer is
    ReleaseAt({960, 540});
    EXPECT_THAT(journal,
                ElementsAre("Panel enter", "World Press", "Panel exit", "Panel enter", "World Release"));
}

INSTANTIATE_TEST_SUITE_P(SystemOrder, PointerRouterTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PhysicsFirst") : std::string("InterfaceFirst");
                         });

} // namespace
