/*
 * Collects messages under a lock and gives them away as a whole batch. Senders append at the end,
 * so a batch keeps the order in which they got the lock.
 */
#include "platform/device/MessageQueue.h"

#include <mutex>
#include <utility>

namespace Platform {

namespace {

struct Pending {
    std::mutex lock;
    std::vector<NativeMessage> messages;
};

// Never destroyed: worker threads may still send while the process exits.
Pending& ThePending() {
    static Pending* pending = new Pending;
    return *pending;
}

}  // namespace

void MessageQueue::SendMessage(std::string objectName, std::string methodName,
                               std::string argument) {
    Pending& pending = ThePending();
    std::lock_guard guard(pending.lock);
    pending.messages.push_back({std::move(objectName), std::move(methodName), std::move(argument)});
}

std::vector<NativeMessage> MessageQueue::TakeAll() {
    Pending& pending = ThePending();
    std::lock_guard guard(pending.lock);
    // Leaves an empty vector behind. The caller works through the batch without the lock, so
    // receivers can send new messages without deadlock.
    return std::exchange(pending.messages, {});
}

}  // namespace Platform
