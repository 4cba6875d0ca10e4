#pragma once

#include <cstdint>
#include <span>
#include <streambuf>

namespace VoxelEngine {

// Lets a std::istream read bytes held in memory, without copying them; seekable, so readers
// know how much is left. The bytes must outlive the buffer.
class MemoryStreamBuffer : public std::streambuf {
public:
    explicit MemoryStreamBuffer(std::span<const std::uint8_t> bytes);

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

}  // namespace VoxelEngine
