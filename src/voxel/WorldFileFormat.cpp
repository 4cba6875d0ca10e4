/*
 * Encodes and decodes the world file: three little-endian 32-bit sides, then two bytes per block.
 * ReadHeader comes first, because it leaves the stream at the block data and checks the sides that
 * ReadBlockData allocates by. Data that falls short by no more than MaxMissingBytes is filled up
 * with zeros and the gap is reported; a larger gap is rejected with a WorldLoadException.
 */
#include "voxel/WorldFileFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <new>
#include <optional>

#include "voxel/WorldLoadException.h"

namespace VoxelEngine {

namespace {

// Pieces in which a stream of unknown length is read.
constexpr std::size_t ReadPiece = 16u << 20;

// Lowest byte first, whatever the machine's own byte order: 300 becomes 2C 01 00 00.
void EncodeInt32(std::int32_t value, std::uint8_t* out) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Each byte is widened to 32 unsigned bits before the shift, as shifting a promoted int by 24
// could run into its sign bit. FF FF FF FF gives -1, which CheckSides rejects.
std::int32_t DecodeInt32(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

std::string SizeText(const WorldFileHeader& header) {
    return fmt::format("{} x {} x {}", header.sizeX, header.sizeY, header.sizeZ);
}

// The sides are checked before the total: BlockDataBytes counts a negative side as 0 and would
// hide it, and bounded sides keep the 64-bit product from overflowing. A side of 0 passes and
// means no block data.
void CheckSides(const WorldFileHeader& header) {
    for (const int side : {header.sizeX, header.sizeY, header.sizeZ}) {
        if (side < 0) {
            throw WorldLoadException("world size " + SizeText(header) + " has a negative side");
        }
        if (side > WorldFileFormat::MaxSide) {
            throw WorldLoadException("world size " + SizeText(header) +
                                     " has a side of 32768 blocks or more");
        }
    }
    if (header.BlockDataBytes() > WorldFileFormat::MaxBlockDataBytes) {
        throw WorldLoadException(fmt::format("world size {} needs {} bytes, more than {}",
                                             SizeText(header), header.BlockDataBytes(),
                                             WorldFileFormat::MaxBlockDataBytes));
    }
}

// Works on the buffer rather than the stream, so a source that cannot seek leaves the stream's
// error flags alone. No value means the length is unknown, not that it is zero.
std::optional<std::uint64_t> RemainingLength(std::istream& stream) {
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr) {
        return std::nullopt;
    }
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1)) {
        return std::nullopt;
    }
    const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    // Goes back before `end` is examined, so that the next read starts at the block data even if
    // the length turns out unusable.
    buffer->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1) || end < here) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(end - here);
}

// Reads up to `count` bytes at the end of `bytes`, growing it; the number read.
std::size_t ReadAppending(std::istream& stream, std::vector<std::uint8_t>& bytes,
                          std::size_t count) {
    const std::size_t filled = bytes.size();
    bytes.resize(filled + count);
    stream.read(reinterpret_cast<char*>(bytes.data() + filled),
                static_cast<std::streamsize>(count));
    // Reaching the end early sets only the fail and end flags and is no error here; the caller
    // sees it from the smaller count.
    if (stream.bad()) {
        throw WorldLoadException("read error in the block data");
    }
    const auto read = static_cast<std::size_t>(stream.gcount());
    // Cuts off the part that was not filled, so the vector's size is the number of bytes really
    // read.
    bytes.resize(filled + read);
    return read;
}

}  // namespace

// A negative side counts as 0, since converting it to unsigned would give a huge factor. A 192 x
// 32 x 192 world needs 2359296 bytes.
std::uint64_t WorldFileHeader::BlockDataBytes() const {
    return static_cast<std::uint64_t>(std::max(sizeX, 0)) *
           static_cast<std::uint64_t>(std::max(sizeY, 0)) *
           static_cast<std::uint64_t>(std::max(sizeZ, 0)) * 2;
}

std::array<std::uint8_t, WorldFileFormat::HeaderSize> WorldFileFormat::EncodeHeader(
    const WorldFileHeader& header) {
    std::array<std::uint8_t, HeaderSize> bytes{};
    EncodeInt32(header.sizeX, bytes.data());
    EncodeInt32(header.sizeY, bytes.data() + 4);
    EncodeInt32(header.sizeZ, bytes.data() + 8);
    return bytes;
}

// The comparison keeps the unsigned subtraction from wrapping when more bytes follow than
// declared; such extra bytes count as nothing missing.
std::uint64_t WorldFileFormat::MissingBytes(const WorldFileHeader& header,
                                            std::uint64_t availableBytes) {
    const std::uint64_t declared = header.BlockDataBytes();
    return declared > availableBytes ? declared - availableBytes : 0;
}

// A gap of exactly MaxMissingBytes still passes.
void WorldFileFormat::CheckLength(const WorldFileHeader& header, std::uint64_t availableBytes) {
    const std::uint64_t declared = header.BlockDataBytes();
    if (MissingBytes(header, availableBytes) > MaxMissingBytes) {
        throw WorldLoadException(
            fmt::format("the header declares {} bytes of block data but only {} follow", declared,
                        availableBytes));
    }
}

WorldFileHeader WorldFileFormat::ReadHeader(std::istream& stream) {
    std::array<std::uint8_t, HeaderSize> bytes{};
    stream.read(reinterpret_cast<char*>(bytes.data()), HeaderSize);
    const auto read = static_cast<std::size_t>(stream.gcount());
    if (read < HeaderSize) {
        throw WorldLoadException(
            fmt::format("{} bytes are too few for the {}-byte world header", read, HeaderSize));
    }
    const WorldFileHeader header{DecodeInt32(bytes.data()), DecodeInt32(bytes.data() + 4),
                                 DecodeInt32(bytes.data() + 8)};
    CheckSides(header);
    return header;
}

std::vector<std::uint8_t> WorldFileFormat::ReadBlockData(std::istream& stream,
                                                         const WorldFileHeader& header,
                                                         std::uint64_t* missingBytes) {
    const std::uint64_t declared = header.BlockDataBytes();
    const std::optional<std::uint64_t> remaining = RemainingLength(stream);
    if (remaining) {
        // Checked before anything is allocated, so a header that declares far more than the stream
        // holds costs no memory.
        CheckLength(header, *remaining);
    }
    try {
        std::vector<std::uint8_t> bytes;
        if (remaining) {
            bytes.reserve(declared);
        }
        // With a known length one read takes everything. Otherwise memory grows only as data
        // arrives: 40 MiB declared is read as 16, 16 and 8 MiB.
        const std::size_t piece = remaining ? declared : ReadPiece;
        while (bytes.size() < declared) {
            const std::size_t wanted = std::min<std::size_t>(piece, declared - bytes.size());
            if (ReadAppending(stream, bytes, wanted) < wanted) {
                break;
            }
        }
        // The first check for streams of unknown length, and a second one in case fewer bytes
        // arrived than the length promised.
        CheckLength(header, bytes.size());
        if (missingBytes != nullptr) {
            *missingBytes = MissingBytes(header, bytes.size());
        }
        // Appends zeros for the missing bytes. It must come after the gap is measured, as the
        // vector then has its full size.
        bytes.resize(declared);
        return bytes;
    } catch (const std::bad_alloc&) {
        throw WorldLoadException(
            fmt::format("cannot allocate {} bytes for a {} world", declared, SizeText(header)));
    }
}

}  // namespace VoxelEngine
