/*
 * Turns the copied blocks of a chunk into packed quads. The settings choose one of eight
 * instantiations of BlockBuilder through a table, so that the block loop holds no test of them at
 * run time. For a block, the builder looks up its traits, makes room in the lists and then writes
 * either a sprite or the cube faces that the culling answers leave to draw. Room has to be made
 * before the first quad of a block, since the writing steps do not ask again. The write position
 * is worked on as a copy and handed back to the caller's destination at the end.
 */
#include "render/ChunkMeshBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "render/AtlasTiles.h"
#include "render/BlockMeshTraits.h"
#include "render/ChunkBlockCopy.h"
#include "render/CubeFaceSteps.h"
#include "render/FaceCulling.h"
#include "render/QuadShapes.h"
#include "render/SmoothCorners.h"
#include "voxel/Block.h"

namespace VoxelEngine {

namespace {

using FaceDirection = ChunkRenderer::FaceDirection;
using Destination = ChunkMeshWriter::Destination;

// Replaces the minimum light on flat cube faces when light attenuation is off; see FlatLight.
constexpr std::uint8_t FlatLightOfDarkness = 200;

constexpr int Index(FaceDirection direction) {
    return static_cast<int>(direction);
}

// Edge flags with every edge marked.
constexpr std::uint8_t AllEdges = 15;

// The edge flags of a face toward `direction` from the block's neighbours that mark the edge
// across them, a bit per face direction.
constexpr std::uint8_t EdgeFlagsToward(FaceDirection direction, unsigned marksEdges) {
    // Bit `edge` of the result is the bit of direction across[edge] in `marksEdges`. With just the
    // bit of across[2] set the result is 1 << 2 = 4; with all six set it is 15.
    const auto& across = CubeFaceSteps::Of(direction).edgeNeighbours;
    unsigned flags = 0;
    for (int edge = 0; edge < 4; ++edge) {
        flags |= ((marksEdges >> Index(across[edge])) & 1) << edge;
    }
    return static_cast<std::uint8_t>(flags);
}

using EdgeFlagTable = std::array<std::array<std::uint8_t, 64>, ChunkRenderer::FaceCount>;

// A row per face direction and a column per six-bit mask of marking neighbours, so a mask used as
// index must stay below 64.
constexpr EdgeFlagTable MakeEdgeFlags() {
    EdgeFlagTable table{};
    for (int direction = 0; direction < ChunkRenderer::FaceCount; ++direction) {
        for (unsigned marks = 0; marks < 64; ++marks) {
            table[direction][marks] = EdgeFlagsToward(static_cast<FaceDirection>(direction), marks);
        }
    }
    return table;
}

constexpr EdgeFlagTable EdgeFlags = MakeEdgeFlags();

// Quads a cube draws for a face mask.
constexpr std::array<std::uint8_t, 64> MakeFaceCounts() {
    // The mask has a bit per face direction: 0b000101 counts 2 quads, 0 counts none.
    std::array<std::uint8_t, 64> counts{};
    for (unsigned mask = 0; mask < counts.size(); ++mask) {
        counts[mask] = static_cast<std::uint8_t>(std::popcount(mask));
    }
    return counts;
}

constexpr std::array<std::uint8_t, 64> FaceCounts = MakeFaceCounts();

// Takes the chunk's own coordinates, 0 to 7, and gives 0 to 511: (1, 2, 3) is (1 * 8 + 2) * 8 + 3
// = 83. Here z runs fastest, unlike in ChunkBlockCopy::Index.
constexpr int BlockNumber(int x, int y, int z) {
    return (x * Chunk::Size + y) * Chunk::Size + z;
}

// The same light byte four times, v1 in the lowest byte.
constexpr std::uint32_t PackLights(std::uint32_t c) {
    // 0x33 becomes 0x33333333. `c` must fit a byte, or its upper bits would spill into the
    // neighbouring lights.
    return c * 0x01010101u;
}

using SpriteShapes = std::array<std::uint32_t, QuadShapes::AsteriskQuadCount>;

// Block number and edge flags stay zero; the base key made in Sprite brings them.
constexpr std::uint32_t ShapeKey(std::uint8_t shape) {
    return ChunkQuad::Key(0, shape, 0);
}

constexpr SpriteShapes AsteriskShapes = {
    ShapeKey(QuadShapes::Asterisk(0)), ShapeKey(QuadShapes::Asterisk(1)),
    ShapeKey(QuadShapes::Asterisk(2)), ShapeKey(QuadShapes::Asterisk(3)),
    ShapeKey(QuadShapes::Asterisk(4)), ShapeKey(QuadShapes::Asterisk(5)),
};

// The collision cube of a sprite, face by face.
constexpr SpriteShapes SpriteCollisionShapes = {
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Top, BlockVolume::Full)),
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Bottom, BlockVolume::Full)),
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Left, BlockVolume::Full)),
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Right, BlockVolume::Full)),
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Front, BlockVolume::Full)),
    ShapeKey(QuadShapes::CubeFace(FaceDirection::Back, BlockVolume::Full)),
};

// One build's blocks, decided and written one at a time. Holds the destination by value, so
// that the write position stays in registers across the stores.
template <bool SmoothLight, bool VoxelBorder, bool LightAttenuation>
class BlockBuilder {
public:
    BlockBuilder(const ChunkBlockCopy& copy, AtlasTiles& tiles, FaceCulling& culling,
                 ChunkMeshWriter& writer, const Destination& destination)
        : _copy(copy), _tiles(tiles), _culling(culling), _writer(writer), _at(destination) {}

    // To be stored back by the caller after building: the destination given to the constructor is
    // not updated, and a spill may have replaced the position altogether.
    const Destination& At() const { return _at; }

    // Blocks are visited x outermost, z innermost.
    int Occupied() {
        for (int x = 0; x < Chunk::Size; ++x) {
            for (int y = 0; y < Chunk::Size; ++y) {
                // `column & (column - 1)` drops the lowest set bit, so the loop runs once per
                // occupied block: 0b00101000 gives z = 3, then z = 5, then ends.
                for (unsigned column = _copy.Occupied(x, y); column != 0; column &= column - 1) {
                    const int z = std::countr_zero(column);
                    const BlockType type = _copy.Type(x, y, z);
                    // Tested before Build, so that nothing of this block is written, while the
                    // quads of the blocks before it stay in the destination.
                    if (_culling.HasModel(type)) [[unlikely]] {
                        return BlockNumber(x, y, z);
                    }
                    Build(x, y, z, type);
                }
            }
        }
        return -1;
    }

    // Inline, so that the builder's state stays in registers.
    [[gnu::always_inline]] void Build(int x, int y, int z, BlockType type) {
        const BlockMeshTraits& traits = BlockMeshTraits::Of(type);
        // BuildBlock hands over blocks of whatever type, so types without a mesh have to be turned
        // away here.
        if (!traits.meshed) {
            return;
        }
        // Two numberings of the same block: `index` counts cells of the copy with its shell,
        // `number` the chunk's own blocks. Block (0, 0, 0) has index 1 + 10 + 100 = 111 and number
        // 0.
        const int index = ChunkBlockCopy::Index(x, y, z);
        const int number = BlockNumber(x, y, z);
        if (traits.foliage) {
            // The collision cube has as many quads as the asterisk, so one count with `copied` set
            // covers both lists.
            MakeRoom(traits.list, QuadShapes::AsteriskQuadCount, true);
            Sprite(traits, _copy.Lights() + index, _tiles.Of(type), number);
            return;
        }
        // The answers for the six neighbours come in one word; Gather draws one kind of bit out of
        // it into a mask by face direction. Faces in `alwaysDrawn` are added whatever the
        // neighbour is.
        const std::uint64_t answers = _culling.NeighbourAnswers(traits.row, _copy.Types() + index);
        const unsigned faces =
            traits.alwaysDrawn | FaceCulling::Gather(answers, FaceCulling::DrawnBit);
        if (faces == 0) {
            return;
        }
        MakeRoom(traits.list, FaceCounts[faces], traits.cutoutCube);
        const int marksBit =
            traits.glass ? FaceCulling::MarksEdgeOfGlassBit : FaceCulling::MarksEdgeBit;
        // The key is packed once, for the face toward Top, and CubeFace adds the step to its own
        // face. Without a voxel border both edge masks are zero and EdgeFlagsOf does not read
        // them.
        const Cube cube{
            _copy.Lights() + index,
            _tiles.Of(type).data(),
            ChunkQuad::Key(number, QuadShapes::CubeFace(FaceDirection::Top, traits.volume), 0),
            VoxelBorder ? FaceCulling::Gather(answers, FaceCulling::OpensEdgeBit) : 0,
            VoxelBorder ? FaceCulling::Gather(answers, marksBit) : 0,
            traits.list,
            traits.smooth,
            traits.cutoutCube};
        // The order in which a cube's faces are built.
        CubeFaces<FaceDirection::Top, FaceDirection::Front, FaceDirection::Left,
                  FaceDirection::Back, FaceDirection::Right, FaceDirection::Bottom>(faces, cube);
    }

private:
    // What the faces of one block share; lights point at the block in the copy.
    struct Cube {
        const std::uint8_t* lights;
        const glm::vec2* tiles;  // by face direction
        std::uint32_t key;       // of the block and its volume's face toward Top
        unsigned opensEdges;
        unsigned marksEdges;
        int list;
        bool smooth;
        bool copied;  // a collision-only copy follows each face
    };

    // The quick test knows just the block's own list, so blocks that also write to the
    // collision-only list take the full one.
    void MakeRoom(int list, unsigned quads, bool copied) {
        if (!copied && _at.HasRoomForCube(list)) [[likely]] {
            return;
        }
        if (!_at.HasRoom(list, quads, copied)) [[unlikely]] {
            // The spilled destination replaces the old one whole; list positions kept from before
            // the call must not be used after it.
            _at = _writer.Spill(_at);
        }
    }

    // The fold over the comma operator runs left to right, so the quads are written in the order
    // of the template arguments.
    template <FaceDirection... Directions>
    [[gnu::always_inline]] void CubeFaces(unsigned faces, const Cube& cube) {
        ((((faces >> Index(Directions)) & 1) != 0 ? CubeFace<Directions>(cube) : void()), ...);
    }

    template <FaceDirection Direction>
    [[gnu::always_inline]] void CubeFace(const Cube& cube) {
        constexpr int neighbour = CubeFaceSteps::Of(Direction).neighbour;
        // A face is lit from the cell it looks into, not from the block's own. Flat light fills
        // the low four bytes, one per corner, and leaves the rest of the register zero.
        const __m128i lights = SmoothLight && cube.smooth
                                   ? SmoothCorners::Of<Direction>(cube.lights + neighbour)
                                   : _mm_cvtsi32_si128(static_cast<int>(
                                         PackLights(FlatLight(cube.lights[neighbour]))));
        const glm::vec2& tile = cube.tiles[Index(Direction)];
        // Adding works because the edge flags in `cube.key` are still zero and the step just moves
        // the shape from Top to this direction.
        const std::uint32_t key = cube.key + ChunkQuad::Key(0, QuadShapes::CubeFaceStep(Direction),
                                                            EdgeFlagsOf<Direction>(cube));
        _at.writer.Quad(tile, lights, key, _at.lists[cube.list]);
        // MakeRoom was given the same flag, so the second list has room for this copy.
        if (cube.copied) {
            _at.writer.Quad(tile, lights, key, _at.lists[BlockMeshTraits::CollisionOnlyList]);
        }
    }

    // A face toward open space or water marks the edges across which the block's own layer is
    // open, water or a model (or anything but glass, for glass).
    template <FaceDirection Direction>
    static std::uint8_t EdgeFlagsOf(const Cube& cube) {
        if constexpr (!VoxelBorder) {
            return AllEdges;
        }
        if (((cube.opensEdges >> Index(Direction)) & 1) == 0) {
            return 0;
        }
        return EdgeFlags[Index(Direction)][cube.marksEdges];
    }

    static std::uint8_t FlatLight(std::uint8_t neighbourLight) {
        // With attenuation off, a neighbour at Block::MinLight gives 200, and a brighter one keeps
        // its value. Smoothed faces and sprites do not pass through here.
        if (!LightAttenuation && neighbourLight == Block::MinLight) {
            return FlatLightOfDarkness;
        }
        return neighbourLight;
    }

    // Lit by the brightest of its six neighbours; never culled.
    [[gnu::always_inline]] void Sprite(const BlockMeshTraits& traits, const std::uint8_t* lights,
                                       const AtlasTiles::Faces& tiles, int number) {
        const auto light = [lights](FaceDirection direction) -> std::uint32_t {
            return lights[CubeFaceSteps::Of(direction).neighbour];
        };
        // Neighbours of 51, 51, 120, 255, 60 and 51 give 255, which lights the four corners of
        // every quad alike.
        const std::uint32_t brightest =
            std::max(std::max(std::max(light(FaceDirection::Left), light(FaceDirection::Right)),
                              std::max(light(FaceDirection::Top), light(FaceDirection::Bottom))),
                     std::max(light(FaceDirection::Front), light(FaceDirection::Back)));
        const __m128i colors = _mm_cvtsi32_si128(static_cast<int>(PackLights(brightest)));
        const glm::vec2& tile = tiles[Index(FaceDirection::Top)];
        const std::uint32_t base = ChunkQuad::Key(number, 0, VoxelBorder ? 0 : AllEdges);
        _at.writer.Quads(tile, colors, base, AsteriskShapes, _at.lists[traits.list]);
        _at.writer.Quads(tile, colors, base, SpriteCollisionShapes,
                         _at.lists[BlockMeshTraits::CollisionOnlyList]);
    }

    const ChunkBlockCopy& _copy;
    AtlasTiles& _tiles;
    FaceCulling& _culling;
    ChunkMeshWriter& _writer;
    Destination _at;
};

// Filled by position from a braced list in ChunkMeshBuilder, so the order of the members matters.
struct Parts {
    const ChunkBlockCopy& copy;
    AtlasTiles& tiles;
    FaceCulling& culling;
    ChunkMeshWriter& writer;
};

template <bool SmoothLight, bool VoxelBorder, bool LightAttenuation>
int BuildOccupiedWith(const Parts& parts, Destination& destination) {
    BlockBuilder<SmoothLight, VoxelBorder, LightAttenuation> builder(
        parts.copy, parts.tiles, parts.culling, parts.writer, destination);
    const int model = builder.Occupied();
    destination = builder.At();
    return model;
}

// Unlike BuildOccupiedWith, this does not ask whether the type has a model; that is left to the
// caller.
template <bool SmoothLight, bool VoxelBorder, bool LightAttenuation>
void BuildBlockWith(const Parts& parts, Destination& destination, int x, int y, int z) {
    BlockBuilder<SmoothLight, VoxelBorder, LightAttenuation> builder(
        parts.copy, parts.tiles, parts.culling, parts.writer, destination);
    builder.Build(x, y, z, parts.copy.Type(x, y, z));
    destination = builder.At();
}

// By ChunkMeshBuilder::Mode.
template <template <bool, bool, bool> class Function>
struct ByMode {
    // The index is the template arguments read as bits, first one highest: entry 5 is <true,
    // false, true>. The order must match Mode().
    static constexpr auto Table = std::array{
        Function<false, false, false>::Call, Function<false, false, true>::Call,
        Function<false, true, false>::Call,  Function<false, true, true>::Call,
        Function<true, false, false>::Call,  Function<true, false, true>::Call,
        Function<true, true, false>::Call,   Function<true, true, true>::Call,
    };
};

// A function template cannot be a template template argument, so this struct carries it into
// ByMode.
template <bool SmoothLight, bool VoxelBorder, bool LightAttenuation>
struct OccupiedCall {
    static constexpr auto Call = BuildOccupiedWith<SmoothLight, VoxelBorder, LightAttenuation>;
};

template <bool SmoothLight, bool VoxelBorder, bool LightAttenuation>
struct BlockCall {
    static constexpr auto Call = BuildBlockWith<SmoothLight, VoxelBorder, LightAttenuation>;
};

}  // namespace

ChunkMeshBuilder::ChunkMeshBuilder(const ChunkBlockCopy& copy, AtlasTiles& tiles,
                                   FaceCulling& culling, ChunkMeshWriter& writer, Settings settings)
    : _copy(copy), _tiles(tiles), _culling(culling), _writer(writer), _settings(settings) {}

// The destination comes back advanced even when the build stops at a model. Another call starts
// again at the first block, not after that model.
int ChunkMeshBuilder::BuildOccupied(ChunkMeshWriter::Destination& destination) const {
    return ByMode<OccupiedCall>::Table[Mode()]({_copy, _tiles, _culling, _writer}, destination);
}

void ChunkMeshBuilder::BuildBlock(ChunkMeshWriter::Destination& destination, int x, int y,
                                  int z) const {
    ByMode<BlockCall>::Table[Mode()]({_copy, _tiles, _culling, _writer}, destination, x, y, z);
}

// The settings as three bits, smooth light highest.
int ChunkMeshBuilder::Mode() const {
    // Smooth light with attenuation but no border gives 4 | 1 = 5.
    return (_settings.smoothLight ? 4 : 0) | (_settings.voxelBorder ? 2 : 0) |
           (_settings.lightAttenuation ? 1 : 0);
}

}  // namespace VoxelEngine
