/*
 * Checks the saved world format and how World loads it. A file is a 12-byte header with three
 * sizes, followed by two bytes per block, type then light, with x running fastest. FileBytes
 * builds such files and LoadBytes feeds them through a seekable or a pipe-like stream, which must
 * behave alike. The sizes in the file replace the world's visible sizes while its chunk grid stays
 * as constructed, so several tests look at cells that lie in one but not in the other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "voxel/World.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldLoadException.h"

namespace VoxelEngine {
namespace {

std::string FileBytes(const WorldFileHeader& header, const std::vector<std::uint8_t>& data) {
    const auto encoded = WorldFileFormat::EncodeHeader(header);
    std::string bytes(encoded.begin(), encoded.end());
    bytes.append(data.begin(), data.end());
    return bytes;
}

// Gives 3, 10, 17 and so on, modulo 256. As 7 is odd, the values repeat only after 256 bytes, so
// data shifted by a few bytes does not match.
std::vector<std::uint8_t> Pattern(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// Hands out its text a few bytes at a time and cannot seek, like a pipe.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string text) : _text(std::move(text)) {}

protected:
    // Exposes at most five bytes per call, so the 12-byte header arrives in pieces of 5, 5 and 2
    // and a reader has to keep asking.
    int_type underflow() override {
        if (_next >= _text.size()) {
            return traits_type::eof();
        }
        const std::size_t count = std::min<std::size_t>(5, _text.size() - _next);
        setg(_text.data() + _next, _text.data() + _next, _text.data() + _next + count);
        _next += count;
        // The conversion keeps a data byte of 0xFF from being mistaken for the end of the stream.
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string _text;
    std::size_t _next = 0;
};

enum class StreamKind { Seekable, Pipe };

void LoadBytes(World& world, const std::string& bytes, StreamKind kind) {
    if (kind == StreamKind::Seekable) {
        std::istringstream stream(bytes);
        world.LoadFromStream(stream);
    } else {
        PipeBuffer buffer(bytes);
        std::istream stream(&buffer);
        world.LoadFromStream(stream);
    }
}

TEST(WorldFileFormatTest, HeaderIsThreeLittleEndianSignedInts) {
    EXPECT_EQ(WorldFileFormat::EncodeHeader({192, 32, 192}),
              (std::array<std::uint8_t, 12>{0xC0, 0, 0, 0, 0x20, 0, 0, 0, 0xC0, 0, 0, 0}));
    // Distinct bytes in 0x01020304 show the order, low byte first, and the negative values show
    // two's complement.
    EXPECT_EQ(WorldFileFormat::EncodeHeader({-1, 0x01020304, INT_MIN}),
              (std::array<std::uint8_t, 12>{0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0, 0, 0, 0x80}));
}

TEST(WorldFileFormatTest, LoadTakesTheSizesAndBytesAndToleratesExtraOrMissingData) {
    struct Case {
        const char* name;
        std::size_t dataBytes;  // of 2 * 24 * 16 * 8 = 6144
    };
    // 3001 is odd on purpose: the data stops after the type byte of block 1500, whose light byte
    // is missing.
    const Case cases[] = {
        {"exact", 6144}, {"extra bytes", 6144 + 9}, {"ends inside", 3001}, {"header only", 0}};
    const std::vector<std::uint8_t> data = Pattern(6144 + 9);
    for (const StreamKind kind : {StreamKind::Seekable, StreamKind::Pipe}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (kind == StreamKind::Pipe ? " pipe" : ""));
            // Chunks are 8 cells a side, so 3 x 2 x 1 chunks match the file's 24 x 16 x 8 blocks.
            World world("files", "", 3, 2, 1);
            const std::vector<std::uint8_t> given(data.begin(), data.begin() + c.dataBytes);
            LoadBytes(world, FileBytes({24, 16, 8}, given), kind);

            EXPECT_EQ(world.WorldVisibleSizeX(), 24);
            EXPECT_EQ(world.WorldVisibleSizeY(), 16);
            EXPECT_EQ(world.WorldVisibleSizeZ(), 8);
            const auto bytes = world.WorldInBytes();
            ASSERT_EQ(bytes.size(), 6144u);
            // Extra bytes are ignored and missing ones read as zero, so only this many can match
            // the pattern.
            const std::size_t kept = std::min<std::size_t>(c.dataBytes, 6144);
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kept, data.begin()));
            EXPECT_TRUE(std::all_of(bytes.begin() + kept, bytes.end(),
                                    [](std::uint8_t b) { return b == 0; }));
            const Block& last = world(23, 15, 7);
            EXPECT_EQ(last.ByteType(), kept == 6144 ? data[6142] : 0);
            // Light reads as at least 51 even where the stored byte is 0; the check above shows
            // that the stored bytes themselves are not raised.
            EXPECT_EQ(last.Light(), kept == 6144 ? std::max<int>(data[6143], 51) : 51);
        }
    }
}

TEST(WorldFileFormatTest, MalformedHeadersFailAndLeaveTheWorldAsItWas) {
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // Each size has to be below 32768, and the total is limited too, as 30000 cubed shows. The
    // last two rows pass those limits but lack too much data: 2049 x 128 x 128 blocks need 32768
    // bytes more than the 64 MiB that may be missing.
    const Case cases[] = {
        {"", "too few"},
        {std::string(11, '\0'), "too few"},
        {FileBytes({-1, 8, 8}, {}), "negative"},
        {FileBytes({8, 8, INT_MIN}, {}), "negative"},
        {FileBytes({8, 32768, 8}, {}), "32768"},
        {FileBytes({INT_MAX, 1, 1}, {}), "32768"},
        {FileBytes({30000, 30000, 30000}, {}), "more than"},
        {FileBytes({32767, 32767, 1}, Pattern(100)), "only 100 follow"},
        {FileBytes({2049, 128, 128}, {}), "only 0 follow"},
    };
    for (const StreamKind kind : {StreamKind::Seekable, StreamKind::Pipe}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.reason << " " << c.bytes.size()
                                            << (kind == StreamKind::Pipe ? " pipe" : ""));
            World world("files", "", 1, 1, 1);
            // Puts a recognisable block into the world, so a load that cleared or replaced the
            // data before failing would be noticed.
            world.Set(1, 2, 3, Block(BlockType::Stone, 1, 2, 3));
            const std::vector<std::uint8_t> before(world.WorldInBytes().begin(),
                                                   world.WorldInBytes().end());
            try {
                LoadBytes(world, c.bytes, kind);
                // Records the failure without leaving the test, so the state checks below still
                // run.
                ADD_FAILURE() << "loaded";
            } catch (const WorldLoadException& e) {
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
            EXPECT_EQ(world.WorldVisibleSizeX(), 8);
            EXPECT_TRUE(std::equal(before.begin(), before.end(), world.WorldInBytes().begin()));
            EXPECT_EQ(world(1, 2, 3).Type(), BlockType::Stone);
        }
    }
}

TEST(WorldFileFormatTest, AShortFileMayLackUpToTheAllowanceOfBlockData) {
    // 2048 x 128 x 128 blocks take exactly the 64 MiB allowance.
    World world("files", "", 1, 1, 1);
    // The two bytes given are the type and light of the first block. Type 1 is Grass, and the
    // zeros filled in after it read as Dirt.
    std::istringstream stream(FileBytes({2048, 128, 128}, {1, 2}));
    world.LoadFromStream(stream);
    EXPECT_EQ(world.WorldInBytes().size(), WorldFileFormat::MaxMissingBytes);
    EXPECT_EQ(world(0, 0, 0).Type(), BlockType::Grass);
    EXPECT_EQ(world(1, 0, 0).Type(), BlockType::Dirt);
}

TEST(WorldFileFormatTest, AFileLargerThanTheGridReadsUnknownBeyondIt) {
    World world("files", "", 1, 1, 1);
    // The file is twice as wide as the grid's single chunk, so x from 8 to 15 lies inside the
    // world's sizes but has no chunk to hold it.
    std::vector<std::uint8_t> data(2 * 16 * 8 * 8, 0);
    data[2 * 3] = static_cast<std::uint8_t>(BlockType::Sand);
    data[2 * 3 + 1] = 200;
    std::istringstream stream(FileBytes({16, 8, 8}, data));
    world.LoadFromStream(stream);

    EXPECT_EQ(world(3, 0, 0).Type(), BlockType::Sand);
    EXPECT_EQ(world(3, 0, 0).Light(), 200);
    const Block& beyondGrid = world(12, 0, 0);
    EXPECT_EQ(beyondGrid.Type(), BlockType::Unknown);
    EXPECT_EQ(beyondGrid.Light(), 51);
    EXPECT_EQ(beyondGrid.GetChunk(), nullptr);
    // x = 16 is outside the file's sizes as well, which gives WorldBound instead of Unknown.
    EXPECT_EQ(world(16, 0, 0).Type(), BlockType::WorldBound);
    // Dividing 12 by 8 would name chunk 1, which the grid does not have; the index given is 0 0 0.
    EXPECT_EQ(world.GetChunkIndex({12, 0, 0}), Vector3i(0, 0, 0));
}

TEST(WorldFileFormatTest, AFileSmallerThanTheGridReadsWorldBoundBeyondItsSizes) {
    World world("files", "", 2, 1, 1);
    // Taken before the write and the load, this reference shows that the block object stays in
    // place through both.
    Block& cachedBefore = world(10, 1, 1);
    world.Set(10, 1, 1, Block(BlockType::Brick, 10, 1, 1));
    std::istringstream stream(FileBytes({4, 4, 4}, Pattern(2 * 64)));
    world.LoadFromStream(stream);

    EXPECT_EQ(world(5, 0, 0).Type(), BlockType::WorldBound);
    EXPECT_EQ(world(0, 4, 0).Type(), BlockType::WorldBound);
    // The last of the 64 blocks, number 63, has its type at byte 126.
    EXPECT_EQ(world(3, 3, 3).ByteType(), Pattern(128)[126]);
    EXPECT_EQ(cachedBefore.Type(), BlockType::Brick) << "cached blocks stay as they were";

    // Both changes hit cells that have a chunk but lie outside the 4 x 4 x 4 box, one through the
    // world and one through the block itself.
    world.Set(12, 2, 2, Block(BlockType::Lava, 12, 2, 2));
    cachedBefore.SetType(BlockType::Stone);
    EXPECT_EQ(world.WorldInBytes().size(), 128u);
    EXPECT_TRUE(
        std::equal(world.WorldInBytes().begin(), world.WorldInBytes().end(), Pattern(128).begin()))
        << "cells outside the world box have no bytes to write";
    // Local x = 5 in chunk 1 is world x = 13. Read through the chunk, the cell gives its own
    // block, not the WorldBound that the world gives beyond its sizes.
    EXPECT_EQ(world.ChunkAt(1, 0, 0)(5, 0, 0).Type(), BlockType::Dirt);
}

}  // namespace
}  // namespace VoxelEngine
