#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>

namespace VoxelEngine {

// An integer 3-vector: block positions, chunk indices and local positions inside a chunk.
struct Vector3i {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3i() = default;
    constexpr Vector3i(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Vector3i(int x, int y) : x(x), y(y), z(0) {}
    // Each component rounded to the nearest integer, halves to the even neighbour, whatever the
    // floating-point rounding mode. Components must lie within the int range.
    explicit Vector3i(const glm::vec3& v);

    constexpr int DistanceSquared(const Vector3i& v) const { return DistanceSquared(*this, v); }
    static constexpr int DistanceSquared(const Vector3i& a, const Vector3i& b) {
        return DistanceSquared(a, b.x, b.y, b.z);
    }
    static constexpr int DistanceSquared(const Vector3i& a, int bx, int by, int bz) {
        int dx = a.x - bx;
        int dy = a.y - by;
        int dz = a.z - bz;
        return dx * dx + dy * dy + dz * dz;
    }

    constexpr bool operator==(const Vector3i&) const = default;
    constexpr bool Equals(const Vector3i& other) const { return *this == other; }

    friend constexpr Vector3i operator+(const Vector3i& a, const Vector3i& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3i operator-(const Vector3i& a, const Vector3i& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }

    explicit operator glm::vec3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    // x ^ (y << 2) ^ (z >> 2), the shift right arithmetic; the shift left wraps like unsigned.
    constexpr int GetHashCode() const {
        return x ^ static_cast<int>(static_cast<std::uint32_t>(y) << 2) ^ (z >> 2);
    }

    // "Vector3i(x y z)"
    std::string ToString() const;
};

}  // namespace VoxelEngine

template <>
struct std::hash<VoxelEngine::Vector3i> {
    std::size_t operator()(const VoxelEngine::Vector3i& v) const noexcept {
        return static_cast<std::uint32_t>(v.GetHashCode());
    }
};
