/*
 * Tests the order in which an Event calls its handlers and what happens when handlers change the
 * list during a run. The fixture adds handlers that note their index in a shared list, and Run
 * clears that list, invokes the event and returns the notes. The tests repeat this with several
 * handler counts, comparing runs before and after a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace Platform {
namespace {

// Handlers of an event that note their index in `calls`; their count spans the lists kept on the
// stack and on the heap.
class EventTest : public ::testing::TestWithParam<int> {
protected:
    std::vector<Event<>::Id> AddNoting(int count) {
        std::vector<Event<>::Id> ids;
        for (int i = 0; i < count; ++i) {
            // The index is captured by value, as the loop variable is gone when the handler runs.
            ids.push_back(event.Add([this, i] { calls.push_back(i); }));
        }
        return ids;
    }
    std::vector<int> Run() {
        calls.clear();
        event.Invoke();
        return calls;
    }
    static std::vector<int> Upto(int count) {
        std::vector<int> indices;
        for (int i = 0; i < count; ++i) {
            indices.push_back(i);
        }
        return indices;
    }

    Event<> event;
    std::vector<int> calls;
};

TEST_P(EventTest, HandlersRunInTheOrderTheyWereAddedAndRemovedOnesNoMore) {
    const std::vector<Event<>::Id> ids = AddNoting(GetParam());
    EXPECT_EQ(Run(), Upto(GetParam()));
    event.Remove(ids.front());
    std::vector<int> rest = Upto(GetParam());
    rest.erase(rest.begin());
    EXPECT_EQ(Run(), rest);
}

TEST_P(EventTest, ChangesMadeWhileRunningCountFromTheNextRun) {
    const int count = GetParam();
    // Declared ahead of the handler and captured by reference, because an id is known only once
    // Add has returned.
    Event<>::Id first = 0;
    std::vector<Event<>::Id> noting;
    first = event.Add([&] {
        calls.push_back(-1);
        event.Remove(first);
        event.Remove(noting.back());
        // The inner handler reaches `calls` through its own copy of `this`, so it still works once
        // the outer one has been removed.
        event.Add([&] { calls.push_back(-2); });
    });
    noting = AddNoting(count);

    std::vector<int> expected{-1};
    for (int i : Upto(count)) {
        expected.push_back(i);
    }
    EXPECT_EQ(Run(), expected) << "the removed handlers still run, the added one not yet";
    // With a count of 8, the first run gives -1 and 0 to 7, the second 0 to 6 and then -2.
    expected = Upto(count - 1);
    expected.push_back(-2);
    EXPECT_EQ(Run(), expected);
}

TEST_P(EventTest, AHandlerMayRemoveItselfAndKeepUsingWhatItCaptured) {
    AddNoting(GetParam());
    Event<>::Id self = 0;
    std::string seen;
    // A string of 64 characters lies on the heap in the usual libraries, so reading it after the
    // handler was removed would show if its captures had been freed mid-call.
    self = event.Add([&, name = std::string(64, 'x')] {
        event.Remove(self);
        event.Clear();
        seen = name;
    });
    Run();
    EXPECT_EQ(seen, std::string(64, 'x'));
    EXPECT_TRUE(event.Empty());
}

// Two of the tests add one more handler, so they run with 2, 8, 9, 10 and 21.
INSTANTIATE_TEST_SUITE_P(HandlerCounts, EventTest, ::testing::Values(1, 7, 8, 9, 20));

TEST(EventArgumentsTest, EveryHandlerGetsTheSameArguments) {
    Event<const std::string&, int> event;
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        event.Add([&](const std::string& text, int number) {
            seen.push_back(text + std::to_string(number));
        });
    }
    // A handler that received a moved-from string would note "3" instead of "hit3".
    event.Invoke("hit", 3);
    EXPECT_EQ(seen, std::vector<std::string>(10, "hit3"));
}

}  // namespace
}  // namespace Platform
