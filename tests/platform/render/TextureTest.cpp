/*
 * Checks that a texture decoded from PNG bytes keeps its name, size and pixels, and that bad input
 * throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/io/Png.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

TEST(TextureTest, DecodesAPngWithTheTopRowFirst) {
    // 1 × 2: red above, half-clear blue below.
    const Image image{1, 2, {255, 0, 0, 255, 0, 0, 255, 128}};

    const auto texture = Texture::FromPng("Atlas", WritePng(image));

    EXPECT_EQ(texture->Name(), "Atlas");
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel(0, 1), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(texture->Filter(), FilterMode::Point);
    EXPECT_EQ(texture->Wrap(), WrapMode::Repeat);
}

TEST(TextureTest, RefusesBadBytesAndPixelsThatDoNotFillTheSize) {
    const std::vector<std::uint8_t> notPng = {1, 2, 3, 4};
    EXPECT_THROW(Texture::FromPng("Bad", notPng), PngError);
    // Four RGBA pixels need 16 bytes, so 15 is one short.
    EXPECT_THROW(Texture("Short", 2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    // The empty list does match 0 x 4 pixels, so it is the zero width that must be refused.
    EXPECT_THROW(Texture("Empty", 0, 4, {}), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
