/*
 * Converts between PNG bytes and RGBA8 pictures with libpng's simplified API. Reading parses the
 * header first, checks the size it claims and only then allocates and decodes; writing checks the
 * picture, asks for the encoded size and then encodes into a buffer of that size. Failures
 * reported by libpng leave as PngError with its message, and PngImage frees the library's state on
 * the way out.
 */
#include "platform/io/Png.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/io/AtomicFile.h"

namespace Platform {

namespace {

constexpr std::size_t BytesPerPixel = 4;
// Guards the allocation against a header that claims a huge picture.
constexpr std::size_t MaxPixels = std::size_t{1} << 28;

// Frees libpng's working state however the read or write ends.
class PngImage {
public:
    PngImage() {
        std::memset(&_image, 0, sizeof(_image));
        _image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* Get() { return &_image; }
    std::string Message() const { return _image.message; }

private:
    png_image _image;
};

void CheckSize(const Image& image) {
    const bool positive = image.Width > 0 && image.Height > 0;
    // Multiplied as size_t, so large sides do not overflow int. A 2 x 3 picture needs 24 bytes.
    const std::size_t expected =
        positive ? std::size_t(image.Width) * std::size_t(image.Height) * BytesPerPixel : 0;
    if (!positive || image.Pixels.size() != expected) {
        throw PngError(fmt::format("cannot write a {} x {} picture from {} bytes", image.Width,
                                   image.Height, image.Pixels.size()));
    }
}

}  // namespace

Image ReadPng(std::span<const std::uint8_t> bytes) {
    PngImage png;
    if (!png_image_begin_read_from_memory(png.Get(), bytes.data(), bytes.size())) {
        throw PngError("not a readable PNG: " + png.Message());
    }
    // Set between the two read calls: the header is known by now, and the decoder converts to this
    // format.
    png.Get()->format = PNG_FORMAT_RGBA;
    const std::size_t pixels = std::size_t(png.Get()->width) * png.Get()->height;
    if (pixels == 0 || pixels > MaxPixels) {
        throw PngError(
            fmt::format("PNG size {} x {} is out of range", png.Get()->width, png.Get()->height));
    }
    // The casts cannot overflow: neither side is zero and their product is at most 2^28, so each
    // side fits an int. The buffer is then at most 1 GiB.
    Image image{int(png.Get()->width), int(png.Get()->height),
                std::vector<std::uint8_t>(pixels * BytesPerPixel)};
    if (!png_image_finish_read(png.Get(), nullptr, image.Pixels.data(), 0, nullptr)) {
        throw PngError("corrupt PNG: " + png.Message());
    }
    return image;
}

std::vector<std::uint8_t> WritePng(const Image& image) {
    CheckSize(image);
    PngImage png;
    png.Get()->width = png_uint_32(image.Width);
    png.Get()->height = png_uint_32(image.Height);
    png.Get()->format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first pass only measures; a row stride of 0 means rows without padding.
    if (!png_image_write_get_memory_size(*png.Get(), size, 0, image.Pixels.data(), 0, nullptr)) {
        throw PngError("cannot encode PNG: " + png.Message());
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(png.Get(), bytes.data(), &size, 0, image.Pixels.data(), 0,
                                   nullptr)) {
        throw PngError("cannot encode PNG: " + png.Message());
    }
    bytes.resize(size);
    return bytes;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
    std::string error;
    // The picture is encoded in full before the file is touched, so a PngError from the encoder
    // leaves the target alone.
    if (!WriteFileAtomically(path, WritePng(image), &error)) {
        throw PngError(error);
    }
}

}  // namespace Platform
