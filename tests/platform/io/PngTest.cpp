/*
 * Checks the PNG reader and writer against each other, against a gray picture encoded by libpng
 * directly, and against damaged input. Images hold four bytes a pixel, and failures on either side
 * are expected as PngError. Sample supplies the picture that most of the tests write, read back or
 * damage.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/Png.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

// A 3 × 2 picture whose every byte differs, with alpha from clear to opaque.
Image Sample() {
    Image image{3, 2, {}};
    // The last of the 24 values is 23 * 11 = 253, so the cast never wraps and no two bytes are
    // equal.
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        image.Pixels.push_back(static_cast<std::uint8_t>(i * 11));
    }
    return image;
}

// `gray` must hold width * height bytes: libpng is given only the pointer and reads that many.
std::vector<std::uint8_t> GrayPng(const std::vector<std::uint8_t>& gray, int width, int height) {
    png_image png;
    // libpng wants the structure zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> bytes(1024);
    // Goes in as the room available and comes out as the length written, to which the buffer is
    // then cut.
    png_alloc_size_t size = bytes.size();
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, gray.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(PngTest, RoundTripKeepsSizeAndEveryByteAndIsReproducible) {
    const Image image = Sample();
    const std::vector<std::uint8_t> bytes = WritePng(image);

    const Image read = ReadPng(bytes);
    EXPECT_EQ(read.Width, 3);
    EXPECT_EQ(read.Height, 2);
    EXPECT_EQ(read.Pixels, image.Pixels);
    EXPECT_EQ(WritePng(image), bytes);
}

TEST(PngTest, WritesFilesThatReadBack) {
    TempFolder folder;
    // The folder is new and has no "icons" in it, so this also requires WritePng to create missing
    // parents.
    WritePng(folder / "icons/sample.png", Sample());

    const auto bytes = ReadFileBytes(folder / "icons/sample.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ReadPng(*bytes).Pixels, Sample().Pixels);
}

TEST(PngTest, ConvertsOtherFormatsToOpaqueRgba) {
    const Image read = ReadPng(GrayPng({0, 128, 255, 7}, 2, 2));

    ASSERT_EQ(read.Pixels.size(), 16u);
    // Bytes 4 to 7 are the second pixel: gray 128 becomes three equal colours with alpha 255. The
    // size assertion above keeps these iterators in range.
    const std::vector<std::uint8_t> second(read.Pixels.begin() + 4, read.Pixels.begin() + 8);
    EXPECT_EQ(second, (std::vector<std::uint8_t>{128, 128, 128, 255}));
}

TEST(PngTest, RefusesBytesThatAreNotAPng) {
    const std::vector<std::uint8_t> valid = WritePng(Sample());
    std::vector<std::uint8_t> corrupt = valid;
    // XOR with a value other than zero always changes the byte, and a PNG chunk carries a checksum
    // over its type and data.
    corrupt[corrupt.size() / 2 + 8] ^= 0x5a;
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    // The signature is 8 bytes long. Cutting 20 from the end removes the closing 12-byte chunk and
    // 8 bytes of the one before.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'}},
        {"signature only", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 8)},
        {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.end() - 20)},
        {"corrupt data", corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadPng(c.bytes), PngError);
    }
}

TEST(PngTest, RefusesToWritePixelsThatDoNotFillTheSize) {
    Image shortImage = Sample();
    shortImage.Pixels.pop_back();
    EXPECT_THROW(WritePng(shortImage), PngError);
    // Zero pixels do fill a size of 0 by 0, yet an empty picture has to be refused as well.
    EXPECT_THROW(WritePng(Image{0, 0, {}}), PngError);
}

}  // namespace
}  // namespace Platform
