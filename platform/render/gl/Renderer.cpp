#include "platform/render/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/GpuTexture.h"
#include "platform/render/gl/RenderTarget.h"

namespace Platform::GL {

namespace {

// The value a shader reads when neither the material nor the globals set it.
float DefaultFloat(std::string_view name) {
    return name == "_Cutoff" ? 0.5f : (name == "_Curvature" || name == "_Dissolved") ? 0.0f : 1.0f;
}

glm::vec4 DefaultColor() {
    return glm::vec4(1.0f);
}

// World-space corners of object-space bounds.
std::array<glm::vec3, 8> Corners(const glm::mat4& toWorld, const glm::vec3& low,
                                 const glm::vec3& high) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                              (i & 4) ? high.z : low.z);
        corners[i] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    }
    return corners;
}

// False when all corners lie beyond one plane of the clip volume.
bool InsideClipVolume(const glm::mat4& culling, const std::array<glm::vec3, 8>& corners) {
    int outside[6] = {};
    for (const glm::vec3& corner : corners) {
        const glm::vec4 clip = culling * glm::vec4(corner, 1.0f);
        outside[0] += clip.x < -clip.w;
        outside[1] += clip.x > clip.w;
        outside[2] += clip.y < -clip.w;
        outside[3] += clip.y > clip.w;
        outside[4] += clip.z < -clip.w;
        outside[5] += clip.z > clip.w;
    }
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

// Nearest distance from the camera to the box, along its view or in all directions.
float NearestDistance(const std::array<glm::vec3, 8>& corners, const glm::vec3& eye,
                      const glm::vec3& forward, bool spherical) {
    glm::vec3 low = corners[0];
    glm::vec3 high = corners[0];
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    if (spherical) {
        return glm::length(glm::clamp(eye, low, high) - eye);
    }
    float nearest = glm::dot(corners[0] - eye, forward);
    for (const glm::vec3& corner : corners) {
        nearest = std::min(nearest, glm::dot(corner - eye, forward));
    }
    return nearest;
}

std::string VariantKey(std::string_view shader, const std::vector<std::string>& keywords) {
    std::string key(shader);
    for (const std::string& keyword : keywords) {
        key += ' ';
        key += keyword;
    }
    return key;
}

}  // namespace

Renderer::Renderer(TextureSource textures) : _textures(std::move(textures)) {
    _white = std::make_unique<GpuTexture>(Texture("White", 1, 1, {255, 255, 255, 255}));
}

Renderer::~Renderer() = default;

void Renderer::Render(Camera& camera, std::span<const DrawItem> items, RenderTarget& target) {
    Prepare(camera, items, target);
    Draw(target);
}

void Renderer::Prepare(Camera& camera, std::span<const DrawItem> items,
                       const RenderTarget& target) {
    camera.SetPixelSize(target.Width(), target.Height());
    camera.FirePreCull();
    Cull(camera, items);
    camera.FirePreRender();
    _view = {camera.ProjectionMatrix() * camera.WorldToCameraMatrix(),
             camera.GetTransform().Position(), camera.BackgroundColor()};
    Gather();
    Sort();
}

void Renderer::Draw(RenderTarget& target) {
    target.Bind();
    glClearColor(_view.Background.r, _view.Background.g, _view.Background.b, _view.Background.a);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Submit(_view);
}

DrawItem Renderer::ItemOf(MeshRenderer& renderer) {
    return {&renderer.GetMesh(), std::span(&renderer.GetMaterial(), 1),
            renderer.GetTransform().LocalToWorldMatrix(), renderer.Object().Layer()};
}

void Renderer::Forget(const Mesh& mesh) {
    _meshes.erase(&mesh);
}

void Renderer::Cull(const Camera& camera, std::span<const DrawItem> items) {
    _visible.clear();
    _stats = {};
    const glm::mat4 culling = camera.CullingMatrix();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    for (const DrawItem& item : items) {
        if (item.Geometry == nullptr || item.Geometry->Vertices().empty()) {
            continue;
        }
        GpuMesh& buffers = BuffersFor(*item.Geometry);
        const auto corners = Corners(item.ObjectToWorld, buffers.BoundsMin(), buffers.BoundsMax());
        const float limit = camera.LayerCullDistances()[item.Layer & (Camera::LayerCount - 1)];
        const bool inside =
            InsideClipVolume(culling, corners) &&
            (limit <= 0.0f ||
             NearestDistance(corners, eye, forward, camera.LayerCullSpherical()) <= limit);
        if (!inside) {
            ++_stats.Culled;
            continue;
        }
        const glm::vec3 centre = (corners[0] + corners[7]) * 0.5f;
        _visible.push_back({&item, &buffers, glm::length(centre - eye)});
    }
    _stats.Visible = static_cast<int>(_visible.size());
}

void Renderer::Gather() {
    _draws.clear();
    _frameMaterials.clear();
    for (const Visible& visible : _visible) {
        const auto& subMeshes = visible.Buffers->SubMeshes();
        const auto& materials = visible.Item->Materials;
        const std::size_t count = std::min(subMeshes.size(), materials.size());
        for (std::size_t subMesh = 0; subMesh < count; ++subMesh) {
            const Material* material = materials[subMesh].get();
            if (material == nullptr || subMeshes[subMesh].Count == 0) {
                continue;
            }
            if (const ShaderProgram* program = ProgramFor(*material)) {
                _draws.push_back({program, material, visible.Buffers, &visible.Item->ObjectToWorld,
                                  static_cast<int>(subMesh), visible.Distance});
            }
        }
    }
}

void Renderer::Sort() {
    std::stable_sort(_draws.begin(), _draws.end(), [](const DrawCall& a, const DrawCall& b) {
        if (a.Program->Queue() != b.Program->Queue()) {
            return a.Program->Queue() < b.Program->Queue();
        }
        if (a.Program->Queue() == RenderQueue::Transparent) {
            return a.Distance > b.Distance;
        }
        return a.Program != b.Program ? a.Program < b.Program : a.Surface < b.Surface;
    });
}

void Renderer::Submit(const FrameView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Material* current = nullptr;
    const ShaderProgram* program = nullptr;
    RenderQueue queue = RenderQueue::Opaque;
    int objectToWorld = -1;
    for (const DrawCall& draw : _draws) {
        if (draw.Program->Queue() != queue && draw.Program->Queue() == RenderQueue::Transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        queue = draw.Program->Queue();
        if (draw.Program != program || draw.Surface != current) {
            program = draw.Program;
            current = draw.Surface;
            program->Use();
            ApplyMaterial(*program, *current, view);
            objectToWorld = program->Location("_ObjectToWorld");
        }
        glUniformMatrix4fv(objectToWorld, 1, GL_FALSE, glm::value_ptr(*draw.ObjectToWorld));
        draw.Buffers->Bind();
        const GpuMesh::Range& range = draw.Buffers->SubMeshes()[draw.SubMesh];
        glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.Offset * sizeof(std::uint32_t)));
        ++_stats.DrawCalls;
        _stats.Triangles += static_cast<std::size_t>(range.Count / 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::ApplyMaterial(const ShaderProgram& program, const Material& material,
                             const FrameView& view) {
    int unit = 0;
    for (const ShaderProgram::Uniform& uniform : program.Uniforms()) {
        const std::string_view name = uniform.Name;
        if (name == "_WorldToClip") {
            glUniformMatrix4fv(uniform.Location, 1, GL_FALSE, glm::value_ptr(view.WorldToClip));
        } else if (name == "_CameraPosition") {
            glUniform3fv(uniform.Location, 1, glm::value_ptr(view.CameraPosition));
        } else if (name == "_FogColor") {
            glUniform4fv(uniform.Location, 1, glm::value_ptr(RenderSettings::FogColor()));
        } else if (uniform.Type == GL_FLOAT) {
            const float value = material.HasFloat(name) ? material.GetFloat(name)
                                : ShaderGlobals::HasGlobalFloat(name)
                                    ? ShaderGlobals::GetGlobalFloat(name)
                                    : DefaultFloat(name);
            glUniform1f(uniform.Location, value);
        } else if (uniform.Type == GL_FLOAT_VEC4) {
            const glm::vec4 value = material.HasColor(name) ? material.GetColor(name)
                                    : ShaderGlobals::HasGlobalColor(name)
                                        ? ShaderGlobals::GetGlobalColor(name)
                                        : DefaultColor();
            glUniform4fv(uniform.Location, 1, glm::value_ptr(value));
        } else if (uniform.Type == GL_SAMPLER_2D) {
            TextureFor(material.GetTexture(name)).Bind(unit);
            glUniform1i(uniform.Location, unit++);
        }
    }
}

GpuMesh& Renderer::BuffersFor(const Mesh& mesh) {
    std::unique_ptr<GpuMesh>& buffers = _meshes[&mesh];
    if (!buffers) {
        buffers = std::make_unique<GpuMesh>();
    }
    buffers->Update(mesh);
    return *buffers;
}

const ShaderProgram* Renderer::ProgramFor(const Material& material) {
    for (const auto& [seen, program] : _frameMaterials) {
        if (seen == &material) {
            return program;
        }
    }
    const ShaderSource* source = FindShaderSource(material.ShaderName());
    if (source == nullptr) {
        source = FindShaderSource("Model");
    }
    std::vector<std::string> keywords(material.Keywords().begin(), material.Keywords().end());
    for (const char* global : {"FOG_ON", "VOXEL_BORDER", "TOOL_LIGHT"}) {
        if (ShaderGlobals::IsKeywordEnabled(global) && !material.IsKeywordEnabled(global)) {
            keywords.emplace_back(global);
        }
    }
    std::sort(keywords.begin(), keywords.end());
    std::unique_ptr<ShaderProgram>& program = _programs[VariantKey(source->Name, keywords)];
    if (!program) {
        try {
            program = std::make_unique<ShaderProgram>(*source, keywords);
        } catch (const std::exception& e) {
            Log::Error("{}", e.what());
        }
    }
    _frameMaterials.emplace_back(&material, program.get());
    return program.get();
}

const GpuTexture& Renderer::TextureFor(const std::string& name) {
    if (name.empty()) {
        return *_white;
    }
    auto found = _gpuTextures.find(name);
    if (found == _gpuTextures.end()) {
        const std::shared_ptr<Texture> texture = _textures ? _textures(name) : nullptr;
        std::unique_ptr<GpuTexture> gpu =
            texture ? std::make_unique<GpuTexture>(*texture) : nullptr;
        found = _gpuTextures.emplace(name, std::move(gpu)).first;
    }
    return found->second ? *found->second : *_white;
}

}  // namespace Platform::GL
