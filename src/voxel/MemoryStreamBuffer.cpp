/*
 * Presents a byte span as a seekable, read-only stream buffer by making the whole span the get
 * area. Plain reads are then served by the base class, and only seeking needs code here. Relative
 * seeks are turned into absolute ones, so the range check is in one place.
 */
#include "voxel/MemoryStreamBuffer.h"

namespace VoxelEngine {

MemoryStreamBuffer::MemoryStreamBuffer(std::span<const std::uint8_t> bytes) {
    // The get area is only read from: putting back a different character fails.
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekoff(off_type offset,
                                                         std::ios_base::seekdir direction,
                                                         std::ios_base::openmode which) {
    if ((which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (direction == std::ios_base::end) {
        base = egptr() - eback();
    }
    // With 10 bytes, an offset of -4 from the end gives 10 - 4 = 6.
    return seekpos(pos_type(base + offset), which);
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekpos(pos_type position,
                                                         std::ios_base::openmode which) {
    const off_type target = off_type(position);
    // A target equal to the size is valid: it is the end position, which a reader seeks to when it
    // measures the length.
    if ((which & std::ios_base::in) == 0 || target < 0 || target > egptr() - eback()) {
        return pos_type(off_type(-1));
    }
    setg(eback(), eback() + target, egptr());
    return position;
}

}  // namespace VoxelEngine
