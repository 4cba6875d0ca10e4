/*
 * Builds the small scenes and textures that the GL tests draw, and compares the pixels read back.
 * TileColor is the link between the two: TileAtlas paints with it, and tests expect it on the
 * screen.
 */
#include "GlTestScene.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace Platform::GL {

Color32 PixelAt(const Image& image, int x, int y) {
    // Four bytes a pixel, rows from the top: (36, 8) in a picture 64 wide starts at byte (8 x 64 +
    // 36) x 4 = 2192. The position is not checked, so it must lie inside the picture.
    const std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance) {
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return testing::AssertionSuccess();
    }
    // The unary plus prints a channel as a number; a bare uint8_t would print as a character.
    return testing::AssertionFailure()
           << "(" << +actual.r << ", " << +actual.g << ", " << +actual.b << ", " << +actual.a
           << ") is not (" << +expected.r << ", " << +expected.g << ", " << +expected.b << ", "
           << +expected.a << ")";
}

MeshRenderer& AddSquare(Engine& engine, const std::string& name, const glm::vec3& centre,
                        const glm::vec4& color, Transform* parent) {
    SceneObject& object = engine.CreateObject(name, parent);
    object.GetTransform().SetPosition(centre);
    auto& renderer = object.AddComponent<MeshRenderer>();
    const BoxMesh::Box box{glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 0.1f)};
    BoxMesh::Build(std::span(&box, 1), BoxMesh::DefaultTileSize, renderer.GetMesh());
    renderer.GetMaterial()->SetShaderName("Model");
    renderer.GetMaterial()->SetColor("_Color", color);
    return renderer;
}

Color32 TileColor(int tile) {
    // Tile 19 is column 3, row 2, so (110, 80, 200). Tiles run from 0 to 63: row 7 gives 230, but
    // row 8 would give 260 and wrap in a byte.
    return {static_cast<std::uint8_t>(20 + 30 * (tile % 8)),
            static_cast<std::uint8_t>(20 + 30 * (tile / 8)), 200, 255};
}

std::shared_ptr<Texture> TileAtlas() {
    constexpr int Texels = 2;
    constexpr int Size = 8 * Texels;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Integer division turns texels into tiles: x = 6, y = 5 is column 3, row 2, so tile
            // 19.
            const Color32 color = TileColor(y / Texels * 8 + x / Texels);
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
    }
    return std::make_shared<Texture>("BlockAtlas", Size, Size, std::move(pixels));
}

}  // namespace Platform::GL
