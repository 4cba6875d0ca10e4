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
    // The vertex stage for quad meshes, after the quad format's source: takes each corner's
    // values from its ReadVertex. Empty for a shader that draws no quad meshes.
    std::string_view QuadVertex = {};
};

// By material shader name ("VoxelOpaque", "Skydome", ...); null for a name it does not know.
const ShaderSource* FindShaderSource(std::string_view name);

}  // namespace Platform::GL
