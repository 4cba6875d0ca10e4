/*
 * Keeps the deep link in one process-wide string, empty until set; DeepLink returns a reference to
 * it, without locking.
 */
#include "platform/device/LaunchArguments.h"

namespace Platform {

namespace {

std::string& TheDeepLink() {
    static std::string link;
    return link;
}

}  // namespace

void LaunchArguments::SetDeepLink(std::string link) {
    TheDeepLink() = std::move(link);
}

const std::string& LaunchArguments::DeepLink() {
    return TheDeepLink();
}

}  // namespace Platform
