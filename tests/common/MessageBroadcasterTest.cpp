/*
 * Pins down how the message bus keeps its subscribers and in what order it calls them. Recorder
 * objects subscribe to a bus and write each received message to a shared journal, so a test
 * compares the whole call sequence with the expected lines. A recorder can also run a reaction,
 * which is how tests broadcast, subscribe or throw from inside a delivery. The bus lists objects,
 * not pairs of object and type: one subscription makes an object receive every message type it
 * handles, and one removal ends them all.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"

namespace Ziv::Broadcaster {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using VoxelEngine::BlockType;
using Tools = VoxelGame::ToolData::Tools;
using Journal = std::vector<std::string>;

// The concept is checked at compile time, so a plain int cannot be broadcast or subscribed to.
static_assert(!MessageType<int>);
static_assert(MessageType<Ziv::Android::AndroidBackButtonClickedMessage>);

// One overload for each message type that a Recorder handles. Using a Recorder for a type without
// one fails to compile, while merely broadcasting such a type needs none.
std::string Label(const ChangeBlockMessage& m) {
    return fmt::format("ChangeBlock({})", VoxelEngine::BlockTypeName(m.BlockType()));
}
std::string Label(const BlockChangedMessage& m) {
    return fmt::format("BlockChanged({})", VoxelEngine::BlockTypeName(m.BlockTypeSelected()));
}
// Tools are printed as numbers: the tests below rely on None being 0, Pickaxe 1, TNT 2 and Drill
// 3.
std::string Label(const ChangeToolMessage& m) {
    return fmt::format("ChangeTool({})", static_cast<int>(m.ToolType()));
}
std::string Label(const ToolChangedMessage& m) {
    return fmt::format("ToolChanged({})", static_cast<int>(m.ToolTypeSelected()));
}
std::string Label(const UsingToolMessage&) {
    return "UsingTool";
}

// Writes "<name>:<message>" to the journal, then runs its reaction, if any.
template <MessageType M>
class RecordingHandler : public IMessageSubscriber<M> {
public:
    RecordingHandler(std::string name, Journal& journal)
        : _name(std::move(name)), _journal(journal) {}

    // Empty by default. It may be set or cleared between broadcasts, and assigning nullptr turns
    // it off.
    std::function<void(const M&)> Reaction;

    void OnMessageReceived(const M& message) override {
        // Written before the reaction runs, so the journal shows an outer message ahead of what
        // its reaction broadcasts, and keeps the line even if the reaction throws.
        _journal.push_back(fmt::format("{}:{}", _name, Label(message)));
        if (Reaction) {
            Reaction(message);
        }
    }

private:
    std::string _name;
    // Shared by reference among all recorders of a test, which is what makes the order between
    // them visible. The journal must outlive them.
    Journal& _journal;
};

// Inherits one handler for each message type, so a single object can subscribe under several
// types. All the bases write the same name, which lets the journal identify the object whichever
// handler was called.
template <MessageType... Ms>
class Recorder : public RecordingHandler<Ms>... {
public:
    Recorder(const std::string& name, Journal& journal) : RecordingHandler<Ms>(name, journal)... {}

    template <MessageType M>
    void React(std::function<void(const M&)> reaction) {
        // Selects the base by message type, so M has to be one of the types the Recorder was
        // declared with.
        RecordingHandler<M>::Reaction = std::move(reaction);
    }
};

class MessageBroadcasterTest : public testing::Test {
protected:
    MessageBroadcaster bus;
    Journal journal;
};

TEST_F(MessageBroadcasterTest, ObjectSubscribedForTwoTypesIsListedOnce) {
    Recorder<ChangeBlockMessage, ChangeToolMessage> skills("skills", journal);
    Recorder<ChangeToolMessage> tools("tools", journal);
    bus.Subscribe<ChangeBlockMessage>(skills);
    bus.Subscribe<ChangeToolMessage>(tools);
    // Skills is already listed through its first subscription, so this adds nothing and it keeps
    // its place ahead of tools. The next line repeats the first subscription exactly, with the
    // same result.
    bus.Subscribe<ChangeToolMessage>(skills);
    bus.Subscribe<ChangeBlockMessage>(skills);

    bus.BroadcastMessage(ChangeBlockMessage(BlockType::Sand));
    bus.BroadcastMessage(ChangeToolMessage(Tools::Drill));

    // The later subscriptions neither duplicate skills nor move it behind tools.
    EXPECT_THAT(journal, ElementsAre("skills:ChangeBlock(Sand)", "skills:ChangeTool(3)",
                                     "tools:ChangeTool(3)"));
}

TEST_F(MessageBroadcasterTest, UnsubscribeRemovesTheObjectForEveryType) {
    Recorder<ChangeBlockMessage, ChangeToolMessage> skills("skills", journal);
    Recorder<ChangeToolMessage> tools("tools", journal);
    bus.Subscribe<ChangeBlockMessage>(skills);
    bus.Subscribe<ChangeToolMessage>(skills);
    bus.Subscribe<ChangeToolMessage>(tools);
    // Lets the bus deliver this type once before the removal, so the checks below cover a bus that
    // has already been used.
    bus.BroadcastMessage(ChangeToolMessage(Tools::TNT));
    journal.clear();

    // Only the block type is named, yet the tool message below no longer reaches skills either.
    bus.Unsubscribe<ChangeBlockMessage>(skills);
    bus.BroadcastMessage(ChangeBlockMessage(BlockType::Stone));
    bus.BroadcastMessage(ChangeToolMessage(Tools::Pickaxe));
    EXPECT_THAT(journal, ElementsAre("tools:ChangeTool(1)"));

    journal.clear();
    // Subscribing again for one type restores both handlers, as the Glass line shows. Skills is
    // now listed after tools, because it lost its old place when it was removed.
    bus.Subscribe<ChangeToolMessage>(skills);
    bus.BroadcastMessage(ChangeToolMessage(Tools::None));
    bus.BroadcastMessage(ChangeBlockMessage(BlockType::Glass));
    EXPECT_THAT(journal, ElementsAre("tools:ChangeTool(0)", "skills:ChangeTool(0)",
                                     "skills:ChangeBlock(Glass)"));
}

TEST_F(MessageBroadcasterTest, UnsubscribingAnUnlistedObjectChangesNothing) {
    Recorder<UsingToolMessage> first("first", journal);
    Recorder<UsingToolMessage> stranger("stranger", journal);
    bus.Subscribe<UsingToolMessage>(first);
    // Removing an object that was not added neither throws nor disturbs those that are listed.
    bus.Unsubscribe<UsingToolMessage>(stranger);
    bus.BroadcastMessage(UsingToolMessage());
    EXPECT_THAT(journal, ElementsAre("first:UsingTool"));
}

TEST_F(MessageBroadcasterTest, DeliversInSubscriptionOrder) {
    Recorder<UsingToolMessage> groups("groups", journal);
    Recorder<UsingToolMessage> tools("tools", journal);
    Recorder<UsingToolMessage> bar("bar", journal);
    bus.Subscribe<UsingToolMessage>(groups);
    bus.Subscribe<UsingToolMessage>(tools);
    bus.Subscribe<UsingToolMessage>(bar);
    bus.BroadcastMessage(UsingToolMessage());

    // Removing and adding again moves groups to the end. Without the removal, a second
    // subscription would leave it in front.
    bus.Unsubscribe<UsingToolMessage>(groups);
    bus.Subscribe<UsingToolMessage>(groups);
    bus.BroadcastMessage(UsingToolMessage());

    EXPECT_THAT(journal, ElementsAre("groups:UsingTool", "tools:UsingTool", "bar:UsingTool",
                                     "tools:UsingTool", "bar:UsingTool", "groups:UsingTool"));
}

TEST_F(MessageBroadcasterTest, NestedBroadcastRunsToItsEndInsideTheOuterHandler) {
    Recorder<ChangeToolMessage> skills("skills", journal);
    Recorder<ToolChangedMessage> toolList("toolList", journal);
    Recorder<ChangeToolMessage> other("other", journal);
    Recorder<ToolChangedMessage> blockBar("blockBar", journal);
    // Broadcasts from within a delivery. Both toolList and blockBar get the nested message before
    // other receives the outer one, although other was subscribed before blockBar.
    skills.React<ChangeToolMessage>([this](const ChangeToolMessage& m) {
        bus.BroadcastMessage(ToolChangedMessage(m.ToolType()));
    });
    bus.Subscribe<ChangeToolMessage>(skills);
    bus.Subscribe<ToolChangedMessage>(toolList);
    bus.Subscribe<ChangeToolMessage>(other);
    bus.Subscribe<ToolChangedMessage>(blockBar);

    bus.BroadcastMessage(ChangeToolMessage(Tools::Drill));

    EXPECT_THAT(journal, ElementsAre("skills:ChangeTool(3)", "toolList:ToolChanged(3)",
                                     "blockBar:ToolChanged(3)", "other:ChangeTool(3)"));
}

TEST_F(MessageBroadcasterTest, OnlyHandlersOfTheBroadcastTypeAreCalled) {
    Recorder<BlockChangedMessage> pickaxe("pickaxe", journal);
    Recorder<ToolChangedMessage, BlockChangedMessage> lists("lists", journal);
    bus.Subscribe<BlockChangedMessage>(pickaxe);
    // Subscribed for tool changes only, but it also handles block changes and therefore gets both.
    // Pickaxe has no handler for tool changes and is passed over.
    bus.Subscribe<ToolChangedMessage>(lists);

    bus.BroadcastMessage(ToolChangedMessage(Tools::TNT));
    bus.BroadcastMessage(BlockChangedMessage(BlockType::DoorZNorth));

    EXPECT_THAT(journal, ElementsAre("lists:ToolChanged(2)", "pickaxe:BlockChanged(DoorZNorth)",
                                     "lists:BlockChanged(DoorZNorth)"));
}

TEST_F(MessageBroadcasterTest, BroadcastWithoutHandlersDoesNothing) {
    Recorder<UsingToolMessage, ChangeBlockMessage> unrelated("unrelated", journal);
    // Sent first to an empty bus, then again with one object listed that does not handle the type.
    // Neither case is an error.
    bus.BroadcastMessage(StartedWorldLoadMessage());
    bus.Subscribe<UsingToolMessage>(unrelated);
    bus.BroadcastMessage(StartedWorldLoadMessage());
    bus.BroadcastMessage(Ziv::Android::AndroidBackButtonClickedMessage());
    bus.BroadcastMessage(
        OnOrientationChangeMessage(OnOrientationChangeMessage::ScreenOrientation::Portrait));
    bus.BroadcastMessage(OpenAppChangeMessage(OpenFromApps::ZOLV));
    EXPECT_THAT(journal, IsEmpty());
}

// The virtual destructor makes the type polymorphic, which dynamic_cast needs to check the object
// at run time.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

TEST_F(MessageBroadcasterTest, BadCastIsSwallowedAndOtherFailuresStopDelivery) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool propagates;
    };
    const Case cases[] = {
        {"failed dynamic_cast",
         [] {
             Base base;
             // Base is not a Derived, and a failed cast to a reference throws std::bad_cast, where
             // a pointer cast would give null.
             static_cast<void>(dynamic_cast<Derived&>(base));
         },
         false},
        {"failed any_cast", [] { static_cast<void>(std::any_cast<int>(std::any(1.5))); }, false},
        {"runtime_error", [] { throw std::runtime_error("boom"); }, true},
        {"out_of_range", [] { static_cast<void>(std::vector<int>().at(0)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate bus for each row, because the recorders are destroyed when the row ends and
        // must not remain listed on a bus that is used again.
        MessageBroadcaster localBus;
        journal.clear();
        Recorder<UsingToolMessage> failing("failing", journal);
        Recorder<UsingToolMessage> next("next", journal);
        failing.React<UsingToolMessage>([&c](const UsingToolMessage&) { c.fail(); });
        localBus.Subscribe<UsingToolMessage>(failing);
        localBus.Subscribe<UsingToolMessage>(next);

        if (c.propagates) {
            EXPECT_ANY_THROW(localBus.BroadcastMessage(UsingToolMessage()));
            // The exception leaves BroadcastMessage at once, so next is not called.
            EXPECT_THAT(journal, ElementsAre("failing:UsingTool"));
        } else {
            EXPECT_NO_THROW(localBus.BroadcastMessage(UsingToolMessage()));
            // After a bad cast, delivery goes on with the next subscriber.
            EXPECT_THAT(journal, ElementsAre("failing:UsingTool", "next:UsingTool"));
        }

        journal.clear();
        // Shows that the bus still works after either outcome: the failing object can be removed
        // and the rest are served.
        localBus.Unsubscribe<UsingToolMessage>(failing);
        localBus.BroadcastMessage(UsingToolMessage());
        EXPECT_THAT(journal, ElementsAre("next:UsingTool"));
    }
}

TEST_F(MessageBroadcasterTest, ChangesDuringDeliveryTakeEffectFromTheNextBroadcast) {
    Recorder<UsingToolMessage> first("first", journal);
    Recorder<UsingToolMessage> leaving("leaving", journal);
    Recorder<UsingToolMessage> joining("joining", journal);
    bus.Subscribe<UsingToolMessage>(first);
    bus.Subscribe<UsingToolMessage>(leaving);
    bus.BroadcastMessage(UsingToolMessage());
    journal.clear();

    // Both changes are made while first is being served. The running delivery keeps to the
    // subscribers it began with, so leaving is still called and joining is not.
    first.React<UsingToolMessage>([&](const UsingToolMessage&) {
        bus.Unsubscribe<UsingToolMessage>(leaving);
        bus.Subscribe<UsingToolMessage>(joining);
    });
    bus.BroadcastMessage(UsingToolMessage());
    EXPECT_THAT(journal, ElementsAre("first:UsingTool", "leaving:UsingTool"));

    journal.clear();
    // Clears the reaction so that the second broadcast changes nothing and only shows the effect
    // of the earlier changes.
    first.React<UsingToolMessage>(nullptr);
    bus.BroadcastMessage(UsingToolMessage());
    EXPECT_THAT(journal, ElementsAre("first:UsingTool", "joining:UsingTool"));
}

TEST_F(MessageBroadcasterTest, NestedBroadcastOfTheSameTypeSeesChangesMadeBeforeIt) {
    Recorder<UsingToolMessage> first("first", journal);
    Recorder<UsingToolMessage> leaving("leaving", journal);
    Recorder<UsingToolMessage> last("last", journal);
    bus.Subscribe<UsingToolMessage>(first);
    bus.Subscribe<UsingToolMessage>(leaving);
    bus.Subscribe<UsingToolMessage>(last);
    bus.BroadcastMessage(UsingToolMessage());
    journal.clear();

    bool nested = false;
    first.React<UsingToolMessage>([&](const UsingToolMessage&) {
        // The nested broadcast reaches first again; without this flag it would start another one
        // each time and not end.
        if (nested) {
            return;
        }
        nested = true;
        bus.Unsubscribe<UsingToolMessage>(leaving);
        bus.BroadcastMessage(UsingToolMessage());
    });
    bus.BroadcastMessage(UsingToolMessage());

    // The outer call serves first, whose nested broadcast serves first and last, since leaving has
    // been removed by then. The outer delivery then continues with its own earlier list, which
    // still holds leaving and last.
    EXPECT_THAT(journal, ElementsAre("first:UsingTool", "first:UsingTool", "last:UsingTool",
                                     "leaving:UsingTool", "last:UsingTool"));
}

TEST(MessageBroadcasterInstanceTest, InstanceIsOneBusForTheWholeProcess) {
    // Compares addresses, so two calls must return the very same object and not merely equal ones.
    // The other tests use buses of their own and leave this shared one untouched.
    EXPECT_EQ(&MessageBroadcaster::Instance(), &MessageBroadcaster::Instance());
}

}  // namespace
}  // namespace Ziv::Broadcaster
