/*
 * Takes over the name and bytes, leaving their content unchecked.
 */
#include "platform/assets/BinaryAsset.h"

namespace Platform {

BinaryAsset::BinaryAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Asset(std::move(name)), _bytes(std::move(bytes)) {}

}  // namespace Platform
