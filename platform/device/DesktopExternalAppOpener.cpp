/*
 * Turns a request to open an app into a store link and hands it to DesktopLinkOpener, which gives
 * the answer.
 */
#include "platform/device/DesktopExternalAppOpener.h"

#include <map>

#include "platform/device/DesktopLinkOpener.h"
#include "platform/device/NativeAnswer.h"

namespace Platform {

namespace {

NativeValue CallExternalApp(const NativeArguments& arguments) {
    // The leading NativeAnswer::ArgumentCount arguments belong to the answer; the package id and
    // the extras follow them.
    const NativeAnswer answer = NativeAnswer::FromArguments(arguments);
    const std::string& packageId = ArgumentAt<std::string>(arguments, NativeAnswer::ArgumentCount);
    // A store page takes no extras; they are only checked.
    ArgumentAt<std::map<std::string, std::string>>(arguments, NativeAnswer::ArgumentCount + 1);
    DesktopLinkOpener::Open(DesktopExternalAppOpener::StoreLink(packageId), answer, "store",
                            "none");
    // The direct return value is empty because the result travels through the answer, possibly
    // later.
    return {};
}

}  // namespace

NativeMethods DesktopExternalAppOpener::Methods() {
    return {{"callExternalApp", CallExternalApp}};
}

std::string DesktopExternalAppOpener::StoreLink(const std::string& packageId) {
    return "market://details?id=" + packageId;
}

}  // namespace Platform
