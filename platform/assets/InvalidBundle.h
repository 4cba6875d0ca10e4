#pragma once

#include <stdexcept>

namespace Platform {

// A bundle that cannot be read: not a zip archive, a damaged archive or entry, a missing or
// malformed manifest, or an asset that does not decode. The message names the bundle or the
// asset and the reason.
class InvalidBundle : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
