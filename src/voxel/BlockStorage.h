#pragma once

#include <cstddef>

namespace VoxelEngine {

class Block;

// The block arrays of every chunk of one world in one reservation. The system commits the memory
// as it is first written, in 2 MiB pages where it allows them: untouched chunks cost nothing and a
// generated world takes few page faults. Addresses never change.
class BlockStorage {
public:
    explicit BlockStorage(std::size_t chunkCount);
    ~BlockStorage();
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;

    // Constructs the chunk's 512 empty slots; call once per chunk.
    Block* ConstructArray(std::size_t chunkIndex);

private:
    char* _start = nullptr;
    void* _mapping = nullptr;
    std::size_t _mappingBytes = 0;
};

}  // namespace VoxelEngine
