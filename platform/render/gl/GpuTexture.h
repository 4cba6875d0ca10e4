#pragma once

namespace Platform {
class Texture;
}

namespace Platform::GL {

// A Texture on the GPU, with its filter and wrap modes. Needs a current context.
class GpuTexture {
public:
    explicit GpuTexture(const Texture& texture);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Bind(int unit) const;

private:
    unsigned _texture = 0;
};

}  // namespace Platform::GL
