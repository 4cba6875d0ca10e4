#include "voxel/BlockStorage.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "voxel/Block.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t ArrayBytes = sizeof(Block) * Chunk::BlockCount;

// With Block's trivial default constructor (private, so no trait can check it): an implicit
// lifetime.
static_assert(std::is_trivially_destructible_v<Block>);

}  // namespace

BlockStorage::BlockStorage(std::size_t chunkCount) {
    _bytes = chunkCount * ArrayBytes;
    if (_bytes == 0) {
        return;
    }
    _mappingBytes = _bytes + HugePage;
    _mapping =
        ::mmap(nullptr, _mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (_mapping == MAP_FAILED) {
        _mapping = nullptr;
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(_mapping);
    _start = static_cast<char*>(_mapping) + ((HugePage - address % HugePage) % HugePage);
    ::madvise(_start, _bytes, MADV_HUGEPAGE);
}

BlockStorage::~BlockStorage() {
    if (_mapping != nullptr) {
        ::munmap(_mapping, _mappingBytes);
    }
}

// The mapping starts zero-filled and all-zero bytes are an empty slot, so the arrays need no
// writes: moving their bytes onto themselves creates the blocks (they have an implicit lifetime)
// without touching the pages, which stay uncommitted until a block is stored.
Block* BlockStorage::ConstructArrays() {
    if (_bytes == 0) {
        return nullptr;
    }
    return static_cast<Block*>(std::memmove(_start, _start, _bytes));
}

}  // namespace VoxelEngine
