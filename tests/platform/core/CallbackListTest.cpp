#include "Harness.h"
#include "Recorder.h"

#include "platform/CallbackList.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class CallbackListTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Recorder::Calls().clear();
    }
};

TEST_F(CallbackListTest, RuntimeListenersRunInOrderAndAreRemovedByOwnerAndMethod) {
    CallbackList<int> list;
    std::vector<std::string> seen;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    list.AddListener(a, "First", [&](int n) { seen.push_back("a1:" + std::to_string(n)); });
    list.AddListener(b, "First", [&](int n) { seen.push_back("b1:" + std::to_string(n)); });
    list.AddListener(a, "Second", [&](int n) { seen.push_back("a2:" + std::to_string(n)); });
    list.Invoke(4);
    list.RemoveListener(a, "First");
    list.Invoke(5);
    EXPECT_THAT(seen, ElementsAre("a1:4", "b1:4", "a2:4", "b1:5", "a2:5"));
}

TEST_F(CallbackListTest, ChangesWhileRaisingTakeEffectFromTheNextRaise) {
    CallbackList<> list;
    std::vector<std::string> seen;
    list.AddListener(nullptr, "adder", [&] {
        seen.push_back("adder");
        list.AddListener(nullptr, "late", [&] { seen.push_back("late"); });
        list.RemoveListener(nullptr, "victim");
    });
    list.AddListener(nullptr, "victim", [&] { seen.push_back("victim"); });
    list.Invoke();
    EXPECT_THAT(seen, ElementsAre("adder", "victim"));
    seen.clear();
    list.RemoveListener(nullptr, "adder");
    list.Invoke();
    EXPECT_THAT(seen, ElementsAre("late"));
}

// A listener that captures its owner must never run once the owner is gone (it would read freed
// memory), whether the owner is destroyed between raises or by an earlier listener of the same raise.
TEST_F(CallbackListTest, ListenersOfADestroyedOwnerAreNeverCalledAndAreDropped) {
    CallbackList<int> list;
    SceneObject* holder = SceneObject::Create("Holder");
    Recorder* kept = holder->AddComponent<Recorder>();
    Recorder* doomed = SceneObject::Create("Doomed")->AddComponent<Recorder>();
    Recorder* doomedLater = SceneObject::Create("DoomedLater")->AddComponent<Recorder>();
    std::vector<std::string> seen;
    list.AddListener(kept, "Count", [&, kept](int n) {
        seen.push_back(kept->name() + ":" + std::to_string(n));
        if (n == 2) SceneObject::DestroyImmediate(&doomedLater->sceneObject());
    });
    list.AddListener(doomed, "Count",
                     [&, doomed](int n) { seen.push_back(doomed->name() + ":" + std::to_string(n)); });
    list.AddListener(doomedLater, "Count", [&, doomedLater](int n) {
        seen.push_back(doomedLater->name() + ":" + std::to_string(n));
    });
    list.Invoke(1);
    SceneObject::DestroyImmediate(&doomed->sceneObject());
    list.Invoke(2);
    list.Invoke(3);
    EXPECT_THAT(seen, ElementsAre("Holder:1", "Doomed:1", "DoomedLater:1", "Holder:2", "Holder:3"));
    EXPECT_EQ(list.runtimeListenerCount(), 1u);
    // Removing by owner and method still finds the living one, and only it.
    list.RemoveListener(kept, "Count");
    EXPECT_EQ(list.runtimeListenerCount(), 0u);
}

// Owners come and go by the thousand (drag items, effects) without the list ever being raised.
TEST_F(CallbackListTest, OwnersDestroyedBeforeAnyRaiseLeaveNoListeners) {
    CallbackList<> list;
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* owner = SceneObject::Create("Owner");
        list.AddListener(owner, "Ping", [&calls] { ++calls; });
        SceneObject::DestroyImmediate(owner);
    }
    EXPECT_EQ(list.runtimeListenerCount(), 0u);
    list.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST_F(CallbackListTest, AuthoredEntriesRunFirstAndSurviveRemoveAll) {
    ASSERT_TRUE(Stages::Load("CoreCallbacks"));
    Step();
    Recorder* caller = SceneObject::Find("Caller")->GetComponent<Recorder>();
    caller->onPing.AddListener(caller, "runtime", [] { Recorder::Calls().push_back("runtime"); });
    Recorder::Calls().clear();
    caller->onPing.Invoke();
    caller->onCount.Invoke(9);
    EXPECT_THAT(Recorder::Calls(), ElementsAre("Target.Ping", "Target.Say(hello)", "runtime",
                                               "Target.Count(9)", "Target.Count(3)"));
    caller->onPing.RemoveAllListeners();
    Recorder::Calls().clear();
    caller->onPing.Invoke();
    EXPECT_THAT(Recorder::Calls(), ElementsAre("Target.Ping", "Target.Say(hello)"));
    SceneObject::FindPath("Target")->SetActive(false);
    Recorder::Calls().clear();
    caller->onPing.Invoke(); // a method on an inactive object is still called, as authored
    EXPECT_THAT(Recorder::Calls(), ElementsAre("Target.Ping", "Target.Say(hello)"));
}

// A listener may raise its own list again, and add and remove listeners at any depth: the entry
// being called stays put, a listener added during any raise is first called by the next raise
// after the outermost one, and one removed is skipped from then on.
TEST_F(CallbackListTest, NestedRaisesSeeTheListAsItWasWhenTheOutermostBegan) {
    CallbackList<int> list;
    std::vector<std::string> seen;
    list.AddListener(nullptr, "outer", [&](int depth) {
        seen.push_back("outer:" + std::to_string(depth));
        if (depth > 0) return;
        for (int i = 0; i < 100; ++i) // enough to move a growing array
            list.AddListener(nullptr, "late", [&](int d) { seen.push_back("late:" + std::to_string(d)); });
        list.Invoke(1);
        list.RemoveListener(nullptr, "gone");
        list.Invoke(2);
    });
    list.AddListener(nullptr, "gone", [&](int depth) { seen.push_back("gone:" + std::to_string(depth)); });
    list.Invoke(0);
    EXPECT_THAT(seen, ElementsAre("outer:0", "outer:1", "gone:1", "outer:2", "gone:2", "gone:0"));
    EXPECT_EQ(list.runtimeListenerCount(), 101u);
    seen.clear();
    list.RemoveListener(nullptr, "outer");
    list.Invoke(7);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen.front(), "late:7");
    list.RemoveAllListeners();
    EXPECT_EQ(list.runtimeListenerCount(), 0u);
}

} // namespace
