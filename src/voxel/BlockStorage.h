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

    // Constructs the empty slots of every chunk, 512 per chunk in chunk order, and returns the
    // first; call once.
    Block* ConstructArrays();

private:
    char* _start = nullptr;
    std::size_t _bytes = 0;
    void* _mapping = nullptr;
    std::size_t _mappingBytes = 0;
};

}  // namespace VoxelEngine
