#pragma once

#include <cstdint>

namespace Platform {

// A set of scene object layers for physics queries: bit n stands for layer n (0..31).
using LayerMask = std::uint32_t;

inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

// Whether a query hits trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace Platform
