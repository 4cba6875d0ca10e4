#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/io/Png.h"
#include "platform/render/Color32.h"

namespace Platform {
class Engine;
class MeshRenderer;
class Texture;
class Transform;
}  // namespace Platform

namespace Platform::GL {

// x from the left, y from the top of a picture read back from a target.
Color32 PixelAt(const Image& image, int x, int y);
// Every channel within the tolerance; the message shows both colours.
testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2);
// A 2 × 2 square facing a camera that looks along +z, drawn in a plain colour by the "Model"
// shader of a MeshRenderer.
MeshRenderer& AddSquare(Engine& engine, const std::string& name, const glm::vec3& centre,
                        const glm::vec4& color, Transform* parent = nullptr);
// The colour of tile n of TileAtlas: red and green count its column and row.
Color32 TileColor(int tile);
// A "BlockAtlas" of 8 x 8 plain tiles of 2 x 2 texels, numbered as the block atlas: left to
// right, top to bottom of the picture.
std::shared_ptr<Texture> TileAtlas();

}  // namespace Platform::GL
