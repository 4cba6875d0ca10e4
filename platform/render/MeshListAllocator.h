#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Platform {

// The allocator of a mesh's lists: growing a list leaves the new elements of plain-data types
// unwritten, so a list can be sized first and written in place once.
template <class T>
class MeshListAllocator {
public:
    using value_type = T;

    MeshListAllocator() = default;
    template <class U>
    MeshListAllocator(const MeshListAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* pointer, std::size_t count) noexcept {
        std::allocator<T>().deallocate(pointer, count);
    }

    // Plain data (an implicit-lifetime type) needs no constructor run to be written.
    template <class U>
    void construct(U* pointer) {
        if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>)) {
            ::new (static_cast<void*>(pointer)) U();
        }
    }
    template <class U, class... Args>
    void construct(U* pointer, Args&&... args) {
        ::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
    }

    template <class U>
    friend bool operator==(const MeshListAllocator&, const MeshListAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace Platform
