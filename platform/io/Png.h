#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace Platform {

// An RGBA8 picture: four bytes a pixel, red first, rows from the top of the picture down.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Bytes that are not a readable PNG, or a picture that cannot be written.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any PNG colour type and depth, converted to RGBA8. Throws PngError.
Image ReadPng(std::span<const std::uint8_t> bytes);

// The same image gives the same bytes. Throws PngError for a size that does not match the pixels.
std::vector<std::uint8_t> WritePng(const Image& image);
// Written through a temporary file and a rename. Throws PngError.
void WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace Platform
