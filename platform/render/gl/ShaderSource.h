#pragma once

#include <string_view>

namespace Platform::GL {

enum class RenderQueue { Opaque, Cutout, Transparent };

// The GLSL of one material shader, without the version line and the keyword defines.
struct ShaderSource {
    std::string_view Name;
    // Defined before the source when not empty.
    std::string_view Variant;
    std::string_view Vertex;
    std::string_view Fragment;
    RenderQueue Queue;
    // For closed surfaces whose faces point out, as solid blocks: their back faces never show.
    bool CullBackFaces = false;
};

// By material shader name ("VoxelOpaque", "Skydome", ...); null for a name it does not know.
const ShaderSource* FindShaderSource(std::string_view name);

}  // namespace Platform::GL
