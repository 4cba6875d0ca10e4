#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

// An asset that is a run of bytes, such as a packed world.
class BinaryAsset : public Asset {
public:
    BinaryAsset(std::string name, std::vector<std::uint8_t> bytes);

    std::span<const std::uint8_t> Bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Platform
