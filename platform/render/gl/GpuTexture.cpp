/*
 * Copies a picture into an OpenGL texture once, at construction, and binds it to a unit on
 * request. The object owns the texture name until its destructor deletes it.
 */
#include "platform/render/gl/GpuTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/render/Texture.h"

namespace Platform::GL {

GpuTexture::GpuTexture(const Texture& texture) {
    const int width = texture.Width();
    const int height = texture.Height();
    // OpenGL's first row is v = 0, the picture's last one.
    const auto pixels = texture.Pixels();
    const std::size_t row = std::size_t(width) * 4;
    // Rows are swapped end for end: with a height of 3, source row 0 lands in row 2, row 1 stays
    // and row 2 lands in row 0.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + y * row, row, flipped.begin() + (height - 1 - y) * row);
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const GLint filter = texture.Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Level 0 alone is uploaded, so the minifying filter must be one without mipmaps; OpenGL's
    // default filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &_texture);
}

void GpuTexture::Bind(int unit) const {
    // The unit stays active afterwards, so a later glBindTexture acts on it.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _texture);
}

}  // namespace Platform::GL
