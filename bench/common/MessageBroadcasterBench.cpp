/*
 * Measures the cost of broadcasting one message to subscribers that count what they receive. The
 * first benchmark has every subscriber listen for the message sent; the second splits the same
 * total between two message types, so that half of them do not listen for it.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"

namespace Ziv::Broadcaster {
namespace {

constexpr int SubscriberCount = 100;

template <MessageType M>
class CountingSubscriber : public IMessageSubscriber<M> {
public:
    void OnMessageReceived(const M&) override { ++Received; }
    int Received = 0;
};

void BM_BroadcastToHundredHandlers(benchmark::State& state) {
    MessageBroadcaster bus;
    // Sized in full before the first Subscribe, because growing the vector later would move
    // subscribers already handed to the bus by reference.
    std::vector<CountingSubscriber<UsingToolMessage>> subscribers(SubscriberCount);
    for (auto& subscriber : subscribers) {
        bus.Subscribe<UsingToolMessage>(subscriber);
    }
    for (auto _ : state) {
        bus.BroadcastMessage(UsingToolMessage());
    }
    benchmark::DoNotOptimize(subscribers.front().Received);
}
BENCHMARK(BM_BroadcastToHundredHandlers);

void BM_BroadcastToHundredSubscribersHalfHandling(benchmark::State& state) {
    MessageBroadcaster bus;
    std::vector<CountingSubscriber<UsingToolMessage>> handling(SubscriberCount / 2);
    std::vector<CountingSubscriber<WorldCreationFinishedMessage>> others(SubscriberCount / 2);
    // Subscribes the two kinds in turn, 50 of each, so a broadcast has 50 handlers, not 100.
    for (int i = 0; i < SubscriberCount / 2; ++i) {
        bus.Subscribe<UsingToolMessage>(handling[i]);
        bus.Subscribe<WorldCreationFinishedMessage>(others[i]);
    }
    for (auto _ : state) {
        bus.BroadcastMessage(UsingToolMessage());
    }
    benchmark::DoNotOptimize(handling.front().Received);
}
BENCHMARK(BM_BroadcastToHundredSubscribersHalfHandling);

}  // namespace
}  // namespace Ziv::Broadcaster
