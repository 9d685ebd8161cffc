#include "Harness.h"
#include "Recorder.h"

#include "platform/SceneObject.h"
#include "platform/Stage.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Recorder::Calls().clear();
    }
    static std::vector<std::string>& Calls() { return Recorder::Calls(); }
    static Recorder* Make(const char* name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent)->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, CreateEnableAtOnceStartBeforeFirstFrame) {
    Recorder* r = Make("A");
    r->recordFrames = true;
    EXPECT_THAT(Calls(), ElementsAre("A.OnCreate", "A.OnEnable"));
    Step();
    EXPECT_THAT(Calls(), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnStart", "A.OnFrame"));
    Step();
    EXPECT_EQ(Calls().back(), "A.OnFrame");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "A.OnStart"), 1);
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    Make("C", parent);
    EXPECT_TRUE(Calls().empty());
    parent->SetActive(true);
    EXPECT_THAT(Calls(), ElementsAre("C.OnCreate", "C.OnEnable"));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(Calls(), ElementsAre("C.OnCreate", "C.OnEnable", "C.OnDisable", "C.OnEnable"));
}

TEST_F(LifecycleTest, DeactivationAndDestructionGoChildrenFirst) {
    Recorder* parent = Make("P");
    Make("C", &parent->sceneObject());
    Calls().clear();
    parent->sceneObject().SetActive(false);
    EXPECT_THAT(Calls(), ElementsAre("C.OnDisable", "P.OnDisable"));
    parent->sceneObject().SetActive(true);
    Calls().clear();
    SceneObject::DestroyImmediate(&parent->sceneObject());
    EXPECT_THAT(Calls(), ElementsAre("C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsGoEmpty) {
    Recorder* r = Make("A");
    Ref<SceneObject> obj(&r->sceneObject());
    Ref<Recorder> comp(r);
    Ref<Transform> tr(&r->transform());
    SceneObject::Destroy(obj.Get());
    EXPECT_TRUE(obj) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    EXPECT_EQ(SceneObject::Find("A", true), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateInsideAHookIsDeferredWithAnError) {
    struct Killer : Component {
        Ref<SceneObject> victim;
        void OnDisable() override { SceneObject::DestroyImmediate(victim.Get()); }
    };
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    a->AddComponent<Killer>()->victim = b;
    Ref<SceneObject> bRef(b);
    a->SetActive(false);
    EXPECT_TRUE(LogContains("use Destroy"));
    EXPECT_TRUE(bRef);
    Step();
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, InstantiateRunsCreateBeforeReturningAndRemapsInnerRefs) {
    SceneObject* original = SceneObject::Create("Orig");
    SceneObject* child = SceneObject::Create("Child", original);
    SceneObject* outside = SceneObject::Create("Outside");
    Recorder* r = original->AddComponent<Recorder>();
    r->other = child;
    r->otherRecorder = Ref<Recorder>(nullptr);
    r->list = {Ref<SceneObject>(outside), Ref<SceneObject>(child)};
    r->number = 7;
    Calls().clear();
    SceneObject* copy = SceneObject::Instantiate(*original, glm::vec3(3, 4, 0), glm::quat(1, 0, 0, 0));
    EXPECT_THAT(Calls(), ElementsAre("Orig.OnCreate", "Orig.OnEnable"));
    Recorder* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, r);
    EXPECT_EQ(rc->number, 7);
    EXPECT_EQ(rc->other.Get(), copy->FindChild("Child"));
    EXPECT_EQ(rc->list[0].Get(), outside) << "references outside the copied tree stay";
    EXPECT_EQ(rc->list[1].Get(), copy->FindChild("Child"));
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3.0f);
}

TEST_F(LifecycleTest, SetParentKeepsOrMovesWorldPosition) {
    SceneObject* parent = SceneObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    SceneObject* a = SceneObject::Create("A");
    a->transform().SetLocalPosition({1, 1, 0});
    a->SetParent(parent, true);
    EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform().localPosition().x, -4.5f, 1e-5f);
    SceneObject* b = SceneObject::Create("B");
    b->transform().SetLocalPosition({1, 1, 0});
    b->SetParent(parent, false);
    EXPECT_NEAR(b->transform().position().x, 12.0f, 1e-5f);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(SceneObject::FindPath("P/A"), a);
    EXPECT_EQ(parent->transform().Find("B"), &b->transform());
}

TEST_F(LifecycleTest, ComponentLookupsHonourInactiveObjects) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* hidden = SceneObject::Create("Hidden", root);
    hidden->SetActive(false);
    Recorder* r = hidden->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(SceneObject::Find("Hidden"), nullptr);
    EXPECT_EQ(SceneObject::Find("Hidden", true), hidden);
}

TEST_F(LifecycleTest, PauseReachesActiveComponents) {
    Make("A");
    SceneObject::Create("Off")->AddComponent<Recorder>();
    SceneObject::Find("Off")->SetActive(false);
    Calls().clear();
    Engine::Get().SendPause(true);
    Engine::Get().SendPause(false);
    EXPECT_THAT(Calls(), ElementsAre("A.OnPause(True)", "A.OnPause(False)"));
}

} // namespace

namespace {

class Persister : public Component {
public:
    void OnCreate() override { SceneObject::MakePersistent(&sceneObject()); }
};

TEST_F(LifecycleTest, ARootThatLeavesItsStageWhileWakingDoesNotSkipTheNext) {
    auto stage = std::make_unique<Stage>("S", false);
    auto first = std::make_unique<SceneObject>("First");
    first->AddComponent<Persister>();
    auto second = std::make_unique<SceneObject>("Second");
    second->AddComponent<Recorder>();
    stage->AddRoot(std::move(first));
    stage->AddRoot(std::move(second));
    Engine::Get().QueueStage(std::move(stage), nullptr, 0);
    Engine::Get().SwitchStageNow();
    EXPECT_THAT(Calls(), ElementsAre("Second.OnCreate", "Second.OnEnable"));
    EXPECT_EQ(SceneObject::Find("First")->stage(), &Engine::Get().persistentStage());
}

} // namespace
