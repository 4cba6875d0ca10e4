/*
 * Walks a mover through a trigger box and checks who hears of it, how often and in which frame. A
 * log component on each object writes events as text with the other object's name and the frame
 * count, so tests compare whole histories. The fixture's setup uses up frame 1, so step n of a
 * walk runs in frame n + 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ITriggerListener.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {
namespace {

constexpr float Step = 0.02f;

// Records what its object's colliders report, with the frame.
class TriggerLog : public Component, public ITriggerListener {
public:
    void OnTriggerEnter(Collider& other) override { Record("enter ", other); }
    void OnTriggerExit(Collider& other) override { Record("exit ", other); }

    std::vector<std::string> events;
    std::function<void(Collider&)> onEnter;

private:
    void Record(const char* what, Collider& other) {
        events.push_back(what + other.Object().Name() + " @" +
                         std::to_string(GetEngine().Time().frameCount));
        // "enter" and "exit" share their first letter, so the second decides. The event is stored
        // before the callback runs and so stays in the log even if the callback destroys the other
        // object.
        if (onEnter && what[0] == 'e' && what[1] == 'n') {
            onEnter(other);
        }
    }
};

// A trigger box from x = 4 to 6 and a mover that walks through it along x, half a unit a frame.
class TriggerTest : public testing::Test {
protected:
    TriggerTest() {
        SceneObject& field = engine.CreateObject("Field");
        field.GetTransform().SetPosition({5, 1, 0});
        trigger = &field.AddComponent<BoxCollider>();
        trigger->SetSize({2, 2, 2});
        trigger->SetIsTrigger(true);
        fieldLog = &field.AddComponent<TriggerLog>();

        SceneObject& player = engine.CreateObject("Player");
        player.GetTransform().SetPosition({0.25f, 1, 0});
        mover = &player.AddComponent<CharacterController>();
        playerLog = &player.AddComponent<TriggerLog>();
        engine.RunFrame(Step);
    }

    // Each frame moves the mover half a unit: its capsule overlaps the box from frame 8 (x = 3.75)
    // to frame 13 (x = 6.25).
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            // After n steps x is 0.25 + 0.5n: 3.75 after seven, in frame 8, and 6.75 after
            // thirteen, in frame 14, the first one clear of the box.
            mover->Move({0.5f, 0, 0});
            engine.RunFrame(Step);
        }
    }

    Engine engine;
    BoxCollider* trigger = nullptr;
    CharacterController* mover = nullptr;
    TriggerLog* fieldLog = nullptr;
    TriggerLog* playerLog = nullptr;
};

TEST_F(TriggerTest, BothObjectsHearOneEnterAndOneExitAtTheStepsOfTheCrossing) {
    Walk(20);
    EXPECT_EQ(fieldLog->events, (std::vector<std::string>{"enter Player @8", "exit Player @14"}));
    EXPECT_EQ(playerLog->events, (std::vector<std::string>{"enter Field @8", "exit Field @14"}));
    // Steps of 0.5 from 0.25 are exact in binary, so plain equality works: 0.25 + 20 * 0.5.
    EXPECT_EQ(mover->GetTransform().Position().x, 10.25f) << "a trigger does not block";
}

TEST_F(TriggerTest, OnlyPairsWithSomethingThatMovesAreReported) {
    SceneObject& wall = engine.CreateObject("Wall");
    // Wall and crate both overlap the field, but only the crate has a body, and a kinematic one is
    // enough. Staying inside for three frames adds no second enter.
    wall.GetTransform().SetPosition({5, 1, 0.5f});
    wall.AddComponent<BoxCollider>();
    SceneObject& crate = engine.CreateObject("Crate");
    crate.GetTransform().SetPosition({5, 1, -0.5f});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().SetIsKinematic(true);
    engine.RunFrames(3, Step);
    EXPECT_EQ(fieldLog->events, (std::vector<std::string>{"enter Crate @2"}));
}

TEST_F(TriggerTest, ColliderThatLeavesTheWorldInsideGetsNoExitAndEntersAgainWhenBack) {
    Walk(9);  // to frame 10, inside
    ASSERT_EQ(fieldLog->events.size(), 1u);
    // Frames 11 and 12 run without the collider, so its overlap in frame 13 counts as new.
    mover->SetEnabled(false);
    engine.RunFrames(2, Step);
    mover->SetEnabled(true);
    engine.RunFrame(Step);
    EXPECT_EQ(fieldLog->events, (std::vector<std::string>{"enter Player @8", "enter Player @13"}));
}

TEST_F(TriggerTest, DisabledListenersHearNothing) {
    fieldLog->SetEnabled(false);
    Walk(20);
    EXPECT_TRUE(fieldLog->events.empty());
    // The player still hears both events: the pair is tracked, and only the disabled listener is
    // passed over.
    EXPECT_EQ(playerLog->events.size(), 2u);
}

TEST_F(TriggerTest, AListenerMayDestroyWhatEntered) {
    fieldLog->onEnter = [this](Collider& other) { engine.Destroy(other.Object()); };
    // Seven steps end in frame 8, where the player enters and is destroyed. An eighth would use
    // the mover pointer after its object is gone.
    Walk(7);
    engine.RunFrames(3, Step);
    EXPECT_EQ(fieldLog->events, (std::vector<std::string>{"enter Player @8"}));
    EXPECT_EQ(engine.Find("Player"), nullptr);
}

}  // namespace
}  // namespace Platform
