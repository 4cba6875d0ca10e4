/*
 * Carries the receiver and method names of an asynchronous call and turns its outcome into a
 * queued message. Success and Error differ only in the method name they send.
 */
#include "platform/device/NativeAnswer.h"

#include "platform/device/MessageQueue.h"

namespace Platform {

NativeAnswer NativeAnswer::FromArguments(const NativeArguments& arguments) {
    return NativeAnswer(ArgumentAt<std::string>(arguments, 0),
                        ArgumentAt<std::string>(arguments, 1),
                        ArgumentAt<std::string>(arguments, 2));
}

NativeAnswer::NativeAnswer(std::string receiver, std::string success, std::string error)
    : _receiver(std::move(receiver)), _success(std::move(success)), _error(std::move(error)) {}

// Only queues the answer, so it can be called from a worker thread; the names are copied and the
// object stays reusable.
void NativeAnswer::Success(std::string argument) const {
    MessageQueue::SendMessage(_receiver, _success, std::move(argument));
}

void NativeAnswer::Error(std::string argument) const {
    MessageQueue::SendMessage(_receiver, _error, std::move(argument));
}

}  // namespace Platform
