#pragma once

#include <string>

namespace ZivGames::NativePlugins {

// The device's country.
class IRegionResolver {
public:
    virtual ~IRegionResolver() = default;

    // A country code such as "BR", or empty when unknown.
    virtual std::string RetrieveDeviceLocationCode() = 0;
};

}  // namespace ZivGames::NativePlugins
