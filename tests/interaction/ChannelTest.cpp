/*
 * Checks how channels deliver a raise to their listeners: who hears it, in what order, and what
 * happens when listeners come or go meanwhile. Listeners join a channel when enabled and leave
 * when disabled or destroyed, and a raise walks them from the newest to the oldest. The first
 * tests build channels in memory; the later ones load stages whose listeners name a channel file.
 */
#include "InteractionTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "platform/Resources.h"
#include "platform/Stages.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace game;
using testing::ElementsAre;

namespace {

class ChannelTest : public testing_support::InteractionTest {
protected:
    // Names in the order they were called, so one comparison covers order, omissions and repeats.
    std::vector<std::string> heard;

    // The object stays inactive until its channel and response are set, because enabling is what
    // registers the listener; activated earlier, it would find no channel.
    GameEventListener* Listen(const std::string& name, std::shared_ptr<GameEvent> channel) {
        SceneObject* o = MakeInactive(name);
        auto* l = o->AddComponent<GameEventListener>();
        l->gameEvent = std::move(channel);
        l->response.AddListener(l, "Note", [this, name] { heard.push_back(name); });
        o->SetActive(true);
        return l;
    }
    GameEventListener_Int* ListenInt(const std::string& name, std::shared_ptr<GameEvent_Int> channel) {
        SceneObject* o = MakeInactive(name);
        auto* l = o->AddComponent<GameEventListener_Int>();
        l->gameEvent = std::move(channel);
        // The callback goes on the listener itself here, and the value is recorded with the name,
        // as in "A:3".
        l->AddListener(l, "Note", [this, name](int v) { heard.push_back(name + ":" + std::to_string(v)); });
        o->SetActive(true);
        return l;
    }
};

TEST_F(ChannelTest, RaiseRunsTheLastRegisteredFirst) {
    auto channel = std::make_shared<GameEvent>();
    Listen("A", channel);
    Listen("B", channel);
    Listen("C", channel);
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("C", "B", "A"));
}

TEST_F(ChannelTest, AListenerThatLeavesDuringTheRaiseSkipsNobody) {
    auto channel = std::make_shared<GameEvent>();
    Listen("A", channel);
    GameEventListener* b = Listen("B", channel);
    Listen("C", channel);
    // Added after "Note", so B is recorded before it switches itself off. A, registered earlier
    // and so still to come, must not be skipped as the list shrinks.
    b->response.AddListener(b, "Leave", [b] { b->sceneObject().SetActive(false); });
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("C", "B", "A"));
    heard.clear();
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("C", "A"));
}

TEST_F(ChannelTest, ResponsesThatUnregisterOthersOrRegisterNewOnesDuringARaise) {
    auto channel = std::make_shared<GameEvent>();
    GameEventListener* a = Listen("A", channel);
    GameEventListener* b = Listen("B", channel);
    GameEventListener* c = Listen("C", channel);
    // C, heard first, switches A and B off and brings in D: nobody is heard twice, D not yet.
    c->response.AddListener(c, "Shuffle", [&] {
        a->sceneObject().SetActive(false);
        b->sceneObject().SetActive(false);
        Listen("D", channel);
    });
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("C"));
    heard.clear();
    // Without this the second raise would shuffle again and add another D. The channel now holds C
    // and then D, so D is heard first.
    c->response.RemoveListener(c, "Shuffle");
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("D", "C"));
}

TEST_F(ChannelTest, ReEnabledListenerIsAppendedAgain) {
    auto channel = std::make_shared<GameEvent>();
    GameEventListener* a = Listen("A", channel);
    Listen("B", channel);
    // Leaving and rejoining moves A from the front of the list to its end: A, B becomes B, A, and
    // A is heard first. The size check shows that it is not listed twice.
    a->SetEnabled(false);
    a->SetEnabled(true);
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre("A", "B"));
    EXPECT_EQ(channel->listeners().size(), 2u);
}

TEST_F(ChannelTest, DestroyedListenersAndUnloadedStagesLeaveTheChannel) {
    auto channel = std::make_shared<GameEvent>();
    GameEventListener* a = Listen("A", channel);
    Listen("B", channel);
    SceneObject::DestroyImmediate(&a->sceneObject());
    EXPECT_EQ(channel->listeners().size(), 1u);
    // Resetting the engine destroys the remaining listener, while the test's own pointer keeps the
    // channel alive. Raising it afterwards would call into freed objects if any had stayed
    // registered.
    Engine::Get().Reset();
    EXPECT_TRUE(channel->listeners().empty());
    channel->Rise();
    EXPECT_THAT(heard, ElementsAre());
}

TEST_F(ChannelTest, IntChannelKeepsItsValueAndPassesItToEveryCallback) {
    auto channel = std::make_shared<GameEvent_Int>();
    EXPECT_EQ(channel->GetValue(), 0);
    // A raise with nobody listening still stores its value.
    channel->Rise(7);
    EXPECT_EQ(channel->GetValue(), 7);
    GameEventListener_Int* a = ListenInt("A", channel);
    ListenInt("B", channel);
    // Listeners run newest first, but the callbacks within one listener run in the order they were
    // added, hence A before A2.
    a->AddListener(a, "Second", [this](int v) { heard.push_back("A2:" + std::to_string(v)); });
    channel->Rise(3);
    EXPECT_THAT(heard, ElementsAre("B:3", "A:3", "A2:3"));
    heard.clear();
    a->RemoveListener(a, "Second");
    channel->Rise(4);
    EXPECT_THAT(heard, ElementsAre("B:4", "A:4"));
}

TEST_F(ChannelTest, RemoveAllListenersKeepsTheAuthoredResponse) {
    ASSERT_TRUE(Stages::Load("InteractionChannels"));
    Step();
    SceneObject* listener = SceneObject::FindPath("Listener");
    ASSERT_NE(listener, nullptr);
    auto* l = listener->GetComponent<GameEventListener>();
    ASSERT_NE(l, nullptr);
    int runtime = 0;
    l->AddListener(l, "Count", [&] { ++runtime; });
    EXPECT_TRUE(LogContains("Count"));
    // Removes what was added at run time but not the response set in the stage file: the count
    // stays 0 while the lamp is still switched off.
    l->RemoveAllListeners();
    l->gameEvent->Rise();
    EXPECT_EQ(runtime, 0);
    EXPECT_FALSE(SceneObject::FindPath("Lamp", true)->activeSelf());
}

TEST_F(ChannelTest, OneChannelFileIsOneObjectAcrossStages) {
    ASSERT_TRUE(Stages::Load("InteractionChannels"));
    Step();
    SceneObject* listener = SceneObject::FindPath("Listener");
    // Keeps this listener through the second load, so that an old and a new one exist side by side
    // and their channels can be compared.
    SceneObject::MakePersistent(listener);
    auto* kept = listener->GetComponent<GameEventListener>();
    ASSERT_TRUE(Stages::Load("InteractionChannels"));
    Step();
    auto* fresh = SceneObject::FindPath("Listener")->GetComponent<GameEventListener>();
    ASSERT_NE(kept, fresh);
    EXPECT_EQ(kept->gameEvent.get(), fresh->gameEvent.get());
    EXPECT_EQ(kept->gameEvent.get(), Resources::Load<GameEvent>("Interaction/LabDone").get());
    // Both listeners are registered on the one shared object, so a raise would reach each of them.
    EXPECT_EQ(kept->gameEvent->listeners().size(), 2u);
}

TEST_F(ChannelTest, AListenerWithoutAChannelIsReportedAndHearsNothing) {
    SceneObject* o = MakeInactive("Deaf");
    o->AddComponent<GameEventListener>();
    o->AddComponent<GameEventListener_Int>();
    o->SetActive(true);
    // Switching off is tried as well, since leaving must also cope with having no channel.
    o->SetActive(false);
    EXPECT_TRUE(LogContains("GameEventListener on Deaf: gameEvent is not set"));
    EXPECT_TRUE(LogContains("GameEventListener_Int on Deaf: gameEvent is not set"));
}

TEST_F(ChannelTest, AStageNamingAMissingChannelFileIsRefusedWithTheFileAndPlace) {
    EXPECT_FALSE(Stages::Load("InteractionMissingChannel"));
    Step();
    EXPECT_TRUE(LogContains("Interaction/NoSuchChannel"));
    // The place is a path into the stage's JSON, leading to the exact field that names the absent
    // file.
    EXPECT_TRUE(LogContains("/objects/0/components/0/gameEvent"));
}

} // namespace
