/*
 * Gives physics tests an engine with a physics world, boxes that record what they hear, and frames
 * of exactly one fixed step. The recorders share the fixture's journal, so messages from different
 * objects land in one list in order of arrival and outlive the objects that wrote them.
 */
#pragma once

#include "Harness.h"
#include "platform/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <memory>
#include <string>
#include <vector>

namespace physics_test {

using namespace platform;

// Writes every contact and press hook it receives into a shared journal.
class Recorder : public Component {
public:
    // Not checked for null by the hooks, so it must be set before the first step or press; Box
    // does this right after adding the recorder.
    std::vector<std::string>* journal = nullptr;
    void OnContactBegin(Collider& other) override { Note("Begin", other); }
    void OnContactStay(Collider& other) override { Note("Stay", other); }
    void OnContactEnd(Collider& other) override { Note("End", other); }
    void OnPress() override { journal->push_back(name() + " Press"); }
    void OnRelease() override { journal->push_back(name() + " Release"); }

private:
    void Note(const char* hook, Collider& other) {
        journal->push_back(name() + " " + hook + " " + other.name());
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        world = Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
    }

    // One frame holding exactly one fixed step.
    void FixedSteps(int n = 1) { Step(n, Engine::Get().fixedDeltaTime()); }

    // The position is relative to the parent, if there is one, at z 0.
    SceneObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger, bool rigid,
                     SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetLocalPosition(glm::vec3(pos, 0.0f));
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        if (rigid) o->AddComponent<RigidBody>();
        o->AddComponent<Recorder>()->journal = &journal;
        return o;
    }

    // Compares whole lines, so "Item End Target" does not count "Target End Item".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }

    // Not owned: the engine holds the world, so a test that resets the engine must not use this
    // until it is set again.
    PhysicsWorld* world = nullptr;
    std::vector<std::string> journal;
};

} // namespace physics_test
