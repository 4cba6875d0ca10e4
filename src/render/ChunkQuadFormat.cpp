/*
 * Turns packed chunk quads into four vertices each, once in C++ and once as shader text. The shape
 * corners and edge coordinates come from the same C++ tables on both sides, printed into the
 * shader source when the single instance is made. The block position, light and atlas arithmetic
 * is written out twice, so a change to the packing or to one side has to be made on the other as
 * well, or drawn quads part from the corners computed here.
 */
#include "render/ChunkQuadFormat.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <vector>

#include "render/AtlasTiles.h"
#include "render/QuadShapes.h"

namespace VoxelEngine {

namespace {

// The shape number has five bits in the packed word, so at most 32 shapes fit; one more would
// spill into the edge flags.
static_assert(QuadShapes::Count <= 1 << ChunkQuad::ShapeBits);

constexpr int EdgeFlagCount = 1 << ChunkQuad::EdgeBits;
constexpr int FrontEdge = 1;
constexpr int BackEdge = 2;
constexpr int LeftEdge = 4;
constexpr int RightEdge = 8;

// Edge coordinates of an edge without a flag.
constexpr float EdgeInset = 0.06f;
constexpr float EdgeOutset = 0.94f;

using EdgeTable = std::array<std::array<glm::vec2, 4>, EdgeFlagCount>;

// Corners run lower left, upper left, upper right, lower right. Flags 5, front and left, give left
// 0, right 0.94, bottom 0.06 and top 1, so the corners are (0, 0.06), (0, 1), (0.94, 1) and (0.94,
// 0.06).
constexpr EdgeTable MakeEdgeCoordinates() {
    EdgeTable table{};
    for (int flags = 0; flags < EdgeFlagCount; ++flags) {
        const float left = (flags & LeftEdge) != 0 ? 0.0f : EdgeInset;
        const float right = (flags & RightEdge) != 0 ? 1.0f : EdgeOutset;
        const float bottom = (flags & BackEdge) != 0 ? 0.0f : EdgeInset;
        const float top = (flags & FrontEdge) != 0 ? 1.0f : EdgeOutset;
        table[flags] = {glm::vec2(left, bottom), glm::vec2(left, top), glm::vec2(right, top),
                        glm::vec2(right, bottom)};
    }
    return table;
}

constexpr EdgeTable EdgeCoordinatesTable = MakeEdgeCoordinates();

// The shape's corners moved to the block.
std::array<glm::vec3, 4> PositionsOf(const ChunkQuad& quad) {
    // Undoes x * 64 + y * 8 + z: block 83 gives x 1, y 2, z 3.
    const glm::vec3 at(static_cast<float>(quad.block >> 6),
                       static_cast<float>((quad.block >> 3) & 7),
                       static_cast<float>(quad.block & 7));
    std::array<glm::vec3, 4> positions = QuadShapes::Of(static_cast<std::uint8_t>(quad.shape));
    for (glm::vec3& position : positions) {
        position += at;
    }
    return positions;
}

// A float literal that reads back as the same float.
std::string Literal(float value) {
    // Nine significant digits are enough to restore any finite float. A whole value prints without
    // a point, as 1, which the vec constructors accept.
    return fmt::format("{:.9g}", value);
}

std::string Vec3(const glm::vec3& value) {
    return fmt::format("vec3({}, {}, {})", Literal(value.x), Literal(value.y), Literal(value.z));
}

std::string Vec2(const glm::vec2& value) {
    return fmt::format("vec2({}, {})", Literal(value.x), Literal(value.y));
}

// The corners of every shape and the edge coordinates of every flag set, four at a time.
std::string TablesSource() {
    // Flattened in shape order, then corner order, because the shader finds a corner at shape * 4
    // + corner; the edge list below follows the same rule with the flags.
    std::vector<std::string> corners;
    for (int shape = 0; shape < QuadShapes::Count; ++shape) {
        for (const glm::vec3& corner : QuadShapes::Of(static_cast<std::uint8_t>(shape))) {
            corners.push_back(Vec3(corner));
        }
    }
    std::vector<std::string> edges;
    for (const auto& flags : EdgeCoordinatesTable) {
        for (const glm::vec2& edge : flags) {
            edges.push_back(Vec2(edge));
        }
    }
    return fmt::format(
        "const vec3 ShapeCorners[{}] = vec3[]({});\nconst vec2 EdgeCorners[{}] = "
        "vec2[]({});\n",
        corners.size(), fmt::join(corners, ", "), edges.size(), fmt::join(edges, ", "));
}

// The masks and shifts repeat ChunkQuad's layout as plain numbers: 9 bits of block, 5 of shape, 4
// of edges. An atlas tile is 0.125 wide and drawn 0.001 inside its border, so a tile at (0.25,
// 0.5) spans u 0.251 to 0.374 and v 0.501 to 0.624.
constexpr std::string_view ReadVertexSource = R"(
void ReadVertex(uvec4 quad, int corner, out vec3 position, out vec4 color, out vec2 uv0,
                out vec2 uv1) {
    uint block = quad.w & 511u;
    uint shape = (quad.w >> 9) & 31u;
    uint edges = (quad.w >> 14) & 15u;
    vec3 at = vec3(float(block >> 6), float((block >> 3) & 7u), float(block & 7u));
    position = ShapeCorners[shape * 4u + uint(corner)] + at;
    float light = float((quad.z >> (8 * corner)) & 255u) / 255.0;
    color = vec4(light, light, light, 0.0);
    vec2 tile = uintBitsToFloat(quad.xy);
    vec2 near = tile + 0.001;
    vec2 far = (tile + 0.125) + -0.001;
    uv0 = vec2(corner >= 2 ? far.x : near.x, corner == 1 || corner == 2 ? far.y : near.y);
    uv1 = EdgeCorners[edges * 4u + uint(corner)];
}
)";

}  // namespace

ChunkQuadFormat::ChunkQuadFormat()
    : _vertexSource(TablesSource() + std::string(ReadVertexSource)) {}

// Made on the first call and kept until the program ends, so meshes can hold its address.
const ChunkQuadFormat& ChunkQuadFormat::Instance() {
    static const ChunkQuadFormat format;
    return format;
}

ChunkQuadFormat::Vertices ChunkQuadFormat::VerticesOf(const ChunkQuad& quad) {
    const std::array<glm::vec3, 4> positions = PositionsOf(quad);
    const AtlasTiles::Coordinates uvs = AtlasTiles::CornersOf(quad.tile);
    // The edges value indexes the table unchecked and has to be 0 to 15; Unpack's mask ensures
    // that for packed quads.
    const auto& edges = EdgeCoordinatesTable[quad.edges];
    Vertices vertices;
    for (int corner = 0; corner < 4; ++corner) {
        // The cast keeps the low byte after the shift: lights 0x40302010 give corner 2 the value
        // 0x30.
        const auto light = static_cast<std::uint8_t>(quad.lights >> (8 * corner));
        vertices[corner] = {positions[corner],
                            {light, light, light, 0},
                            {uvs[2 * corner], uvs[2 * corner + 1]},
                            edges[corner]};
    }
    return vertices;
}

void ChunkQuadFormat::Corners(std::span<const Platform::MeshQuad> quads,
                              std::span<glm::vec3> corners) const {
    auto corner = corners.begin();
    for (const Platform::MeshQuad& quad : quads) {
        const std::array<glm::vec3, 4> positions = PositionsOf(ChunkQuad::Unpack(quad));
        // The copy returns the place after the last corner written, so quad n fills entries 4n to
        // 4n + 3. The caller's span needs room for four corners a quad; nothing here checks it.
        corner = std::copy(positions.begin(), positions.end(), corner);
    }
}

}  // namespace VoxelEngine
