/*
 * Holds the sides of a move's collisions as a bit set: Sides with Below is 1 | 4 = 5, and HasFlag
 * finds either in it.
 */
#pragma once

#include <cstdint>

namespace Platform {

// The sides on which a character mover's move collided.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// For a `flag` of several bits, one in common is enough; None gives false.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace Platform
