/*
 * Gives out the launch deep link on the first request and an empty string on later ones.
 */
#include "platform/device/DesktopUrlScheme.h"

#include "platform/device/LaunchArguments.h"

namespace Platform {

NativeMethods DesktopUrlScheme::Methods(std::shared_ptr<DesktopUrlScheme> urlScheme) {
    return {{"getLastUrlSchemeUsed", [urlScheme](const NativeArguments&) {
                 return NativeValue{urlScheme->TakeLastUrlSchemeUsed()};
             }}};
}

std::string DesktopUrlScheme::TakeLastUrlSchemeUsed() {
    if (_reported) {
        return {};
    }
    // Set even when the link is empty, so the first request uses up the only report.
    _reported = true;
    return LaunchArguments::DeepLink();
}

}  // namespace Platform
