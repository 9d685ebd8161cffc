#include "Harness.h"
#include "Recorder.h"

#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/TypeBuilder.h"

#include <functional>
#include <gmock/gmock.h>
#include <utility>

using namespace platform;
using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and outlives a test, so calls left by an earlier one would break the
        // exact comparisons.
        Recorder::Calls().clear();
    }
    static std::vector<std::string>& Calls() { return Recorder::Calls(); }
    static Recorder* Make(const char* name, SceneObject* parent = nullptr) {
        // With an active parent or none, OnCreate and OnEnable have already run and been recorded
        // when this returns.
        return SceneObject::Create(name, parent)->AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, CreateEnableAtOnceStartBeforeFirstFrame) {
    Recorder* r = Make("A");
    r->recordFrames = true;
    EXPECT_THAT(Calls(), ElementsAre("A.OnCreate", "A.OnEnable"));
    // OnStart waits for the first frame and comes just before OnFrame in it; the second Step adds
    // OnFrame alone.
    Step();
    EXPECT_THAT(Calls(), ElementsAre("A.OnCreate", "A.OnEnable", "A.OnStart", "A.OnFrame"));
    Step();
    EXPECT_EQ(Calls().back(), "A.OnFrame");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "A.OnStart"), 1);
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    // The parent is already inactive, so adding the component runs no hook. OnCreate comes with
    // the first activation and is not repeated by the second, which brings only OnEnable.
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
    // Destruction takes two passes, children first in each: both objects are disabled before
    // either gets OnDestroy.
    SceneObject::DestroyImmediate(&parent->sceneObject());
    EXPECT_THAT(Calls(), ElementsAre("C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"));
}

// Notes, as its object goes, which roots its stage still holds.
class RootWatcher : public Component {
public:
    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }
    void OnDestroy() override {
        const auto& roots = Engine::Get().currentStage().roots();
        Seen().push_back(name() + ": " + roots.front()->name + ".." + roots.back()->name + " (" +
                         std::to_string(roots.size()) + ")");
    }
};
REGISTER_TYPE(RootWatcher) {
    type.Base<Component>();
}

// Tearing a stage down takes its roots off the front: each goes once, in order, and while one
// goes it and the roots after it are still in the stage, in their order (its hooks may look them up).
TEST_F(LifecycleTest, TearingDownManyRootsDestroysEachOnceInOrder) {
    constexpr int kRoots = 3000;
    std::vector<std::string> expected;
    for (int i = 0; i < kRoots; ++i) {
        const std::string name = "R" + std::to_string(i);
        Recorder* r = Make(name.c_str());
        if (i % 1000 == 999) r->sceneObject().AddComponent<RootWatcher>();
        expected.push_back(name + ".OnDestroy");
    }
    Calls().clear();
    RootWatcher::Seen().clear();
    Engine::Get().currentStage().DestroyAll();
    std::vector<std::string> destroyed;
    for (const std::string& call : Calls())
        if (call.ends_with(".OnDestroy")) destroyed.push_back(call);
    EXPECT_EQ(destroyed, expected);
    EXPECT_THAT(RootWatcher::Seen(), ElementsAre("R999: R999..R2999 (2001)", "R1999: R1999..R2999 (1001)",
                                                 "R2999: R2999..R2999 (1)"));
    EXPECT_TRUE(Engine::Get().currentStage().roots().empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsGoEmpty) {
    Recorder* r = Make("A");
    Ref<SceneObject> obj(&r->sceneObject());
    Ref<Recorder> comp(r);
    Ref<Transform> tr(&r->transform());
    // Destroy leaves the object alive until Step, which removes it with its components, so the
    // references to the object, the component and the transform all turn empty.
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
    // The plain pointer b cannot tell whether its object still exists after the Step; a Ref can.
    Ref<SceneObject> bRef(b);
    // Switching A off runs Killer's hook in the middle of the walk. The immediate request is
    // logged as an error and carried out at the next Step, as Destroy would be.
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
    // The references cover both outcomes of a copy: child lies inside the tree and is replaced by
    // the copy's own Child, while outside stays the same object.
    r->other = child;
    r->otherRecorder = Ref<Recorder>(nullptr);
    r->list = {Ref<SceneObject>(outside), Ref<SceneObject>(child)};
    r->number = 7;
    Calls().clear();
    // glm::quat takes w first, so this is the identity rotation. Child has no Recorder, which is
    // why only two calls follow.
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
    // Keeping the world position recomputes the local one: (1 - 10) / 2 = -4.5. With false the
    // local value is kept and the object moves in the world: 10 + 2 * 1 = 12.
    a->SetParent(parent, true);
    EXPECT_NEAR(a->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform().localPosition().x, -4.5f, 1e-5f);
    SceneObject* b = SceneObject::Create("B");
    b->transform().SetLocalPosition({1, 1, 0});
    b->SetParent(parent, false);
    EXPECT_NEAR(b->transform().position().x, 12.0f, 1e-5f);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // A was attached first and holds index 0; B takes that place, and the lookups by path and name
    // below do not depend on the order.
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
    // Searches downwards and by name pass over inactive objects unless called with true. The
    // search upwards starts at the object itself and finds its component although the object is
    // inactive.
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
    // Takes the object out of its stage's roots while the stage is still waking them.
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
    // The queue takes ownership of the stage, and SwitchStageNow makes the switch without waiting
    // for a frame.
    Engine::Get().QueueStage(std::move(stage), nullptr, 0);
    Engine::Get().SwitchStageNow();
    // A walk by plain index would miss Second: when First leaves, Second slides from index 1 to 0
    // while the walk goes on to 1.
    EXPECT_THAT(Calls(), ElementsAre("Second.OnCreate", "Second.OnEnable"));
    EXPECT_EQ(SceneObject::Find("First")->stage(), &Engine::Get().persistentStage());
}

// Runs one change of the tree from inside a hook of the object it sits on.
class TreeChanger : public Component {
public:
    std::function<void(TreeChanger&)> onEnable, onDisable;
    void OnEnable() override {
        // The function is emptied before it is called, so it runs once even if its own change to
        // the tree fires the hook again.
        if (onEnable) std::exchange(onEnable, nullptr)(*this);
    }
    void OnDisable() override {
        if (onDisable) std::exchange(onDisable, nullptr)(*this);
    }
};

// Every object's activeInHierarchy agrees with its own flag and its parent's, and each live
// component sits on an active object.
void ExpectConsistent(const SceneObject& o) {
    SCOPED_TRACE(o.Path());
    // A root has no parent to ask, so its own flag decides. Checking each object against its
    // parent, level by level, covers the whole chain of ancestors.
    bool should = o.activeSelf() && (o.parent() ? o.parent()->activeInHierarchy() : true);
    EXPECT_EQ(o.activeInHierarchy(), should);
    for (int i = 0; i < o.childCount(); ++i)
        ExpectConsistent(*o.GetChild(i));
}

// Hooks that move, add or reorder children while their parent is being switched on or off: the
// walk still reaches every child, so none stays active under an inactive parent (or the reverse).
TEST_F(LifecycleTest, HooksThatChangeTheTreeDuringAWalkSkipNoSibling) {
    struct Case {
        const char* what;
        bool deactivating; // else the parent is switched on
        std::function<void(TreeChanger&, SceneObject& parent)> arm;
    };
    const Case cases[] = {
        {"OnDisable leaves for the root", true,
         [](TreeChanger& t, SceneObject&) {
             t.onDisable = [](TreeChanger& c) { c.sceneObject().SetParent(nullptr); };
         }},
        {"OnDisable moves itself last", true,
         [](TreeChanger& t, SceneObject&) {
             t.onDisable = [](TreeChanger& c) { c.transform().SetAsLastSibling(); };
         }},
        {"OnDisable moves a later sibling first", true,
         [](TreeChanger& t, SceneObject& p) {
             // Child 2 is C, after Changer at 0 and B at 1. Moving it to the front shifts both up
             // by one in the middle of the walk.
             t.onDisable = [&p](TreeChanger&) { p.GetChild(2)->SetSiblingIndex(0); };
         }},
        {"OnEnable leaves for the root", false,
         [](TreeChanger& t, SceneObject&) {
             t.onEnable = [](TreeChanger& c) { c.sceneObject().SetParent(nullptr); };
         }},
        {"OnEnable adds a child before itself", false,
         [](TreeChanger& t, SceneObject& p) {
             t.onEnable = [&p](TreeChanger&) {
                 SceneObject* added = SceneObject::Create("Added", &p);
                 added->SetSiblingIndex(0);
             };
         }},
        {"OnEnable moves a sibling under another", false,
         [](TreeChanger& t, SceneObject& p) {
             // C is then reached through B instead of P, and must still get OnEnable just once.
             t.onEnable = [&p](TreeChanger&) { p.GetChild(2)->SetParent(p.GetChild(1)); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty tree, so the objects of the one before do not take part
        // in the checks.
        Engine::Get().Reset();
        Calls().clear();
        SceneObject* parent = SceneObject::Create("P");
        // Switched off before the children exist, so their first OnEnable comes from the walk
        // under test.
        if (!c.deactivating) parent->SetActive(false);
        TreeChanger* changer = SceneObject::Create("Changer", parent)->AddComponent<TreeChanger>();
        Make("B", parent);
        Make("C", parent);
        // Armed only after B and C are in place, since the changes pick children by index. The
        // list is cleared next, so the counts below hold calls of the walk alone.
        c.arm(*changer, *parent);
        Calls().clear();
        parent->SetActive(!c.deactivating);
        // Changer may have become a root of its own, so the check starts from the stage's roots
        // and not just from P.
        for (const auto& root : Engine::Get().currentStage().roots())
            ExpectConsistent(*root);
        const char* hook = c.deactivating ? "OnDisable" : "OnEnable";
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), std::string("B.") + hook), 1);
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), std::string("C.") + hook), 1);
        // The walk has to settle without the engine logging that the tree kept changing.
        EXPECT_FALSE(LogContains("kept changing"));
    }
}

TEST_F(LifecycleTest, DestroyImmediateOfAComponentInsideAHookIsDeferredWithAnError) {
    SceneObject* a = SceneObject::Create("A");
    Ref<Recorder> victim(a->AddComponent<Recorder>());
    TreeChanger* changer = a->AddComponent<TreeChanger>();
    // The victim sits on the same object as the component whose hook destroys it, so it must
    // outlast the walk over that object's own components; Step then removes it.
    changer->onDisable = [&](TreeChanger&) { SceneObject::DestroyImmediate(victim.Get()); };
    a->SetActive(false);
    EXPECT_TRUE(LogContains(
        "DestroyImmediate of a component of A while the hierarchy is being changed; use Destroy"));
    EXPECT_TRUE(victim);
    Step();
    EXPECT_FALSE(victim);
}

} // namespace
