#include "voxel/BlockStorage.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "voxel/Block.h"
#include "voxel/Chunk.h"

namespace VoxelEngine {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t ArrayBytes = sizeof(Block) * Chunk::BlockCount;

}  // namespace

BlockStorage::BlockStorage(std::size_t chunkCount) {
    const std::size_t bytes = chunkCount * ArrayBytes;
    if (bytes == 0) {
        return;
    }
    _mappingBytes = bytes + HugePage;
    _mapping =
        ::mmap(nullptr, _mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (_mapping == MAP_FAILED) {
        _mapping = nullptr;
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(_mapping);
    _start = static_cast<char*>(_mapping) + ((HugePage - address % HugePage) % HugePage);
    ::madvise(_start, bytes, MADV_HUGEPAGE);
}

BlockStorage::~BlockStorage() {
    if (_mapping != nullptr) {
        ::munmap(_mapping, _mappingBytes);
    }
}

Block* BlockStorage::ConstructArray(std::size_t chunkIndex) {
    Block* first = reinterpret_cast<Block*>(_start + chunkIndex * ArrayBytes);
    for (int i = 0; i < Chunk::BlockCount; ++i) {
        new (first + i) Block;
    }
    return std::launder(first);
}

}  // namespace VoxelEngine
