/*
 * Defines the fixed regions and finds them by exact name or by number. Results refer to the static
 * objects, so callers never own them.
 */
#include "services/Region.h"

#include <fmt/format.h>

#include <array>

namespace ZivGames::Localization {
namespace {

// Both lookups search this list, so a new region must be added here too, with the array size
// raised.
std::array<const Region*, 2> All() {
    return {&Region::Brazil, &Region::UnitedStates};
}

}  // namespace

RegionNotSupportedException::RegionNotSupportedException(std::string_view region)
    : std::runtime_error(fmt::format("Error - the region \"{}\" is not supported.", region)) {}

const Region Region::Brazil{0, "BR"};
const Region Region::UnitedStates{1, "US"};

const Region& Region::FromString(std::string_view name) {
    for (const Region* region : All()) {
        if (region->Name() == name) {
            return *region;
        }
    }
    throw RegionNotSupportedException(name);
}

const Region& Region::FromInt(int value) {
    for (const Region* region : All()) {
        if (region->Value() == value) {
            return *region;
        }
    }
    // With values 0 and 1 defined, 2 ends here and the message names "2".
    throw RegionNotSupportedException(std::to_string(value));
}

}  // namespace ZivGames::Localization
