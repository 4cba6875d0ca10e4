/*
 * Turns the review call into a log line and an attempt to open the store link. DesktopLinkOpener
 * gets the answer along with the names for both outcomes.
 */
#include "platform/device/DesktopStoreReview.h"

#include "platform/core/Log.h"
#include "platform/device/DesktopLinkOpener.h"
#include "platform/device/NativeAnswer.h"

namespace Platform {

namespace {

// After the answer's three: title, message, yes, no, remind-later texts, then the link.
constexpr std::size_t StoreLinkIndex = NativeAnswer::ArgumentCount + 5;

// The link is argument 3 + 5 = 8, so a call needs at least nine arguments; with fewer, ArgumentAt
// throws before the link is opened. The button texts, 5 to 7, are not read.
NativeValue AskForReview(const NativeArguments& arguments) {
    const NativeAnswer answer = NativeAnswer::FromArguments(arguments);
    Log::Info("[NativePlugins] Review prompt \"{}\": {}",
              ArgumentAt<std::string>(arguments, NativeAnswer::ArgumentCount),
              ArgumentAt<std::string>(arguments, NativeAnswer::ArgumentCount + 1));
    DesktopLinkOpener::Open(ArgumentAt<std::string>(arguments, StoreLinkIndex), answer,
                            "YesButtonSelected", "LaterButtonSelected");
    return {};
}

}  // namespace

NativeMethods DesktopStoreReview::Methods() {
    return {{"AskForReview", AskForReview}};
}

}  // namespace Platform
