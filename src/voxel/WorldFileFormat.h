#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <vector>

namespace VoxelEngine {

// The size at the start of a world file: three little-endian signed 32-bit integers.
struct WorldFileHeader {
    int sizeX = 0;
    int sizeY = 0;
    int sizeZ = 0;

    // Two bytes per block.
    std::uint64_t BlockDataBytes() const;
};

// A world file is the 12-byte header followed by the world bytes, two per block (type, light),
// x varying fastest, then y, then z. No magic number, version or checksum; bytes after the
// block data are ignored.
class WorldFileFormat {
public:
    static constexpr std::size_t HeaderSize = 12;
    // Block coordinates are 16-bit.
    static constexpr int MaxSide = 32767;
    // As much as one array of the original game held.
    static constexpr std::uint64_t MaxBlockDataBytes = 0x7fffffff;
    // How much block data a short file may lack; the missing blocks read as zeros. Bounds
    // what a few bytes of header can make us allocate (64 MiB: a world 27 times the default).
    static constexpr std::uint64_t MaxMissingBytes = 64ull << 20;

    static std::array<std::uint8_t, HeaderSize> EncodeHeader(const WorldFileHeader& header);

    // Both throw WorldLoadException with a one-line reason. ReadHeader refuses a stream shorter
    // than the header, a negative side and a side of 32,768 or more, and block data larger than
    // MaxBlockDataBytes.
    static WorldFileHeader ReadHeader(std::istream& stream);
    // How many bytes of the block data the header declares are not among `availableBytes`.
    static std::uint64_t MissingBytes(const WorldFileHeader& header, std::uint64_t availableBytes);
    // Refuses block data that lacks more than MaxMissingBytes of what the header declares.
    static void CheckLength(const WorldFileHeader& header, std::uint64_t availableBytes);
    // Reads the block data that follows the header. A stream that ends early leaves the rest
    // zero, unless it lacks more than MaxMissingBytes: when the stream's length is known that
    // is refused before anything is allocated, otherwise the data grows as it arrives.
    // `missingBytes`, when given, receives how many bytes were left zero.
    static std::vector<std::uint8_t> ReadBlockData(std::istream& stream,
                                                   const WorldFileHeader& header,
                                                   std::uint64_t* missingBytes = nullptr);
};

}  // namespace VoxelEngine
