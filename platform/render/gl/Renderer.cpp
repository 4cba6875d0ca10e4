/*
 * Turns a list of draw items into OpenGL draws in two halves. Prepare culls the items, uploads
 * changed meshes that passed, gathers one draw call per submesh with its resolved material values,
 * and sorts them; Draw clears the target and submits the result. The halves share _draws,
 * _uniformValues, _materialStates and _view, and the draws point into the caller's items and the
 * mesh cache, so both must stay in place until Draw is done. Meshes are cached by address and
 * swept after some frames without use, textures by name.
 */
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
    // Names not listed here read 1, which leaves a product as it is.
    return name == "_Cutoff" ? 0.5f : (name == "_Curvature" || name == "_Dissolved") ? 0.0f : 1.0f;
}

// A texture's scale and offset leave the uvs as they are; colours are white.
glm::vec4 DefaultColor(std::string_view name) {
    return name.ends_with("_ST") ? glm::vec4(1.0f, 1.0f, 0.0f, 0.0f) : glm::vec4(1.0f);
}

// The corners of object-space bounds under a matrix: the first corner and the three edges
// from it, then sums of them, in place of eight products.
std::array<glm::vec4, 8> Corners(const glm::mat4& matrix, const glm::vec3& low,
                                 const glm::vec3& high) {
    const glm::vec4 first = matrix * glm::vec4(low, 1.0f);
    const glm::vec3 size = high - low;
    // A matrix is linear, so moving along one axis of the box adds that column times the size.
    // Bits 0, 1 and 2 of the corner number pick the x, y and z edges: corner 5 is first plus the x
    // and z edges, corner 7 is high. This holds in clip space too, as nothing is divided by w yet.
    const glm::vec4 edges[3] = {matrix[0] * size.x, matrix[1] * size.y, matrix[2] * size.z};
    std::array<glm::vec4, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = first + ((i & 1) ? edges[0] : glm::vec4(0.0f)) +
                     ((i & 2) ? edges[1] : glm::vec4(0.0f)) +
                     ((i & 4) ? edges[2] : glm::vec4(0.0f));
    }
    return corners;
}

// False when all corners (in clip space) lie beyond one plane of the clip volume.
bool InsideClipVolume(const std::array<glm::vec4, 8>& corners) {
    // One counter per plane. Comparing with w instead of dividing by it keeps the test right for
    // corners behind the eye, where w is negative. With x = 3 and w = 2 a corner counts as beyond
    // the right plane; the box is dropped only if all 8 do so for the same plane. A box near an
    // edge of the volume can pass without being visible, which costs a draw but loses nothing.
    int outside[6] = {};
    for (const glm::vec4& clip : corners) {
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
float NearestDistance(const std::array<glm::vec4, 8>& corners, const glm::vec3& eye,
                      const glm::vec3& forward, bool spherical) {
    // The box in world axes around the turned corners. It can be larger than the object's own box,
    // so the spherical distance errs towards keeping the object.
    glm::vec3 low = corners[0];
    glm::vec3 high = corners[0];
    for (const glm::vec4& corner : corners) {
        low = glm::min(low, glm::vec3(corner));
        high = glm::max(high, glm::vec3(corner));
    }
    if (spherical) {
        // Clamping the eye to the box gives its nearest point: an eye at x = 0 and a box from 3 to
        // 5 give 3. An eye inside the box is its own nearest point, at distance 0.
        return glm::length(glm::clamp(eye, low, high) - eye);
    }
    // Depth along the view direction; corners behind the eye give negative values, which pass any
    // positive limit.
    float nearest = glm::dot(glm::vec3(corners[0]) - eye, forward);
    for (const glm::vec4& corner : corners) {
        nearest = std::min(nearest, glm::dot(glm::vec3(corner) - eye, forward));
    }
    return nearest;
}

// Camera values every program gets once a frame, and the object's matrix, set per draw.
bool IsFrameValue(std::string_view name) {
    // ResolveMaterial skips these names, so no global or default value replaces what Submit and
    // ApplyFrameValues set.
    return name == "_WorldToClip" || name == "_CameraPosition" || name == "_FogColor" ||
           name == "_ObjectToWorld";
}

// Meshes left out of the lists keep their GPU copy for this many frames.
constexpr unsigned KeepMeshFrames = 60;

}  // namespace

// The white texel stands in wherever a material names no texture or its texture is not found. It
// is made here, so the context has to be current already.
Renderer::Renderer(TextureSource textures) : _textures(std::move(textures)) {
    _white = std::make_unique<GpuTexture>(Texture("White", 1, 1, {255, 255, 255, 255}));
}

// Defined here, where GpuMesh and GpuTexture are complete types, as the unique_ptr members need to
// delete them.
Renderer::~Renderer() = default;

void Renderer::Render(Camera& camera, std::span<const DrawItem> items, RenderTarget& target) {
    Prepare(camera, items, target);
    Draw(target);
}

void Renderer::Prepare(Camera& camera, std::span<const DrawItem> items,
                       const RenderTarget& target) {
    camera.SetPixelSize(target.Width(), target.Height());
    // Handlers run before Cull, so a mesh they change is tested and uploaded in its new state
    // within this frame.
    camera.FirePreCull();
    Cull(camera, items);
    camera.FirePreRender();
    // Taken after the pre-render handlers, so what they change on the camera or the fog still
    // reaches this frame, though culling is over by then.
    _view = {camera.ProjectionMatrix() * camera.WorldToCameraMatrix(),
             camera.GetTransform().Position(), camera.BackgroundColor(),
             RenderSettings::FogColor()};
    Gather();
    Sort();
    // Runs after Cull has stamped the visible meshes with this frame, so the sweep cannot remove a
    // copy that _draws points to.
    ForgetUnusedMeshes(items);
}

void Renderer::Draw(RenderTarget& target) {
    target.Bind();
    glClearColor(_view.Background.r, _view.Background.g, _view.Background.b, _view.Background.a);
    glClearDepth(1.0);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Submit();
}

DrawItem Renderer::ItemOf(MeshRenderer& renderer) {
    return {&renderer.DrawnMesh(), renderer.DrawnMaterials(),
            renderer.GetTransform().LocalToWorldMatrix(), renderer.Object().Layer()};
}

// Not to be called between Prepare and Draw for a mesh in the draws, as they point to its copy. A
// mesh without a copy is ignored.
void Renderer::Forget(const Mesh& mesh) {
    _meshes.erase(&mesh);
}

std::uint64_t Renderer::UploadedRevision(const Mesh& mesh) const {
    const auto found = _meshes.find(&mesh);
    return found != _meshes.end() ? found->second.Buffers->Revision() : 0;
}

void Renderer::Cull(const Camera& camera, std::span<const DrawItem> items) {
    // Raised before the loop, since BuffersFor stamps each mesh it hands out with this number.
    ++_frame;
    _visible.clear();
    _stats = {};
    const glm::mat4 culling = camera.CullingMatrix();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    for (const DrawItem& item : items) {
        // Items with nothing to draw count as neither visible nor culled.
        if (item.Geometry == nullptr || item.Geometry->IsEmpty()) {
            continue;
        }
        const Mesh::Bounds& bounds = item.Geometry->GetBounds();
        // The mask keeps the layer within the table, given a LayerCount that is a power of two.
        const float limit = camera.LayerCullDistances()[item.Layer & (Camera::LayerCount - 1)];
        // The view test comes first, in clip space; the world-space corners are worked out only
        // for items that pass it and have a positive limit. A limit of zero or less means no
        // limit.
        const bool inside =
            InsideClipVolume(Corners(culling * item.ObjectToWorld, bounds.min, bounds.max)) &&
            (limit <= 0.0f || NearestDistance(Corners(item.ObjectToWorld, bounds.min, bounds.max),
                                              eye, forward, camera.LayerCullSpherical()) <= limit);
        if (!inside) {
            ++_stats.Culled;
            continue;
        }
        const glm::vec3 centre(item.ObjectToWorld * glm::vec4((bounds.min + bounds.max) * 0.5f, 1));
        // BuffersFor uploads a changed mesh, so this is the step that culled items must not reach.
        // The distance to the centre of the bounds later orders transparent draws.
        _visible.push_back({&item, &BuffersFor(*item.Geometry), glm::length(centre - eye)});
    }
    _stats.Visible = static_cast<int>(_visible.size());
}

void Renderer::Gather() {
    _draws.clear();
    _uniformValues.clear();
    _materialStates.clear();
    _variants.BeginFrame();
    for (const Visible& visible : _visible) {
        const auto& subMeshes = visible.Buffers->SubMeshes();
        const auto& materials = visible.Item->Materials;
        // Submeshes and materials pair up by index and the surplus of either is not drawn: 3
        // submeshes with 2 materials draw submeshes 0 and 1.
        const std::size_t count = std::min(subMeshes.size(), materials.size());
        for (std::size_t subMesh = 0; subMesh < count; ++subMesh) {
            const Material* material = materials[subMesh].get();
            if (material == nullptr || subMeshes[subMesh].Count == 0) {
                continue;
            }
            // The variant depends on the quad format as well as the material, so one material on
            // plain and quad meshes can use two programs.
            ShaderVariants::Slot& slot = _variants.For(*material, visible.Buffers->GetQuadFormat());
            if (slot.Program == nullptr) {
                continue;
            }
            // A negative state means not resolved yet this frame; later submeshes with the same
            // slot reuse the index and so share one set of values.
            if (slot.FrameState < 0) {
                slot.FrameState = ResolveMaterial(*slot.Program, *material);
            }
            _draws.push_back({slot.Program, slot.FrameState, visible.Buffers,
                              &visible.Item->ObjectToWorld, static_cast<int>(subMesh),
                              visible.Distance, static_cast<int>(_draws.size())});
        }
    }
}

// The material's value of every uniform its program reads, else the global one, else the
// default; textures take units in the order of the program's uniforms.
int Renderer::ResolveMaterial(const ShaderProgram& program, const Material& material) {
    const std::size_t first = _uniformValues.size();
    int unit = 0;
    for (const ShaderProgram::Uniform& uniform : program.Uniforms()) {
        const std::string_view name = uniform.Name;
        // Skipped here because these values belong to the camera or the object, not the material.
        if (IsFrameValue(name)) {
            continue;
        }
        UniformValue value{uniform.Location, uniform.Type, glm::vec4(0.0f), nullptr, 0};
        if (uniform.Type == GL_FLOAT) {
            value.Value.x = material.HasFloat(name) ? material.GetFloat(name)
                            : ShaderGlobals::HasGlobalFloat(name)
                                ? ShaderGlobals::GetGlobalFloat(name)
                                : DefaultFloat(name);
        } else if (uniform.Type == GL_FLOAT_VEC4) {
            value.Value = material.HasColor(name) ? material.GetColor(name)
                          : ShaderGlobals::HasGlobalColor(name)
                              ? ShaderGlobals::GetGlobalColor(name)
                              : DefaultColor(name);
        } else if (uniform.Type == GL_SAMPLER_2D) {
            value.Texture = &TextureFor(material.GetTexture(name));
            // Units count up from 0 for each program and have to stay below
            // GpuMesh::QuadRecordUnit, which a quad mesh's records take.
            value.Unit = unit++;
        } else {
            // Other types get no value here; the sampler for quad records is set in
            // ApplyFrameValues.
            continue;
        }
        _uniformValues.push_back(value);
    }
    // End is one past the last value: with 5 values stored before and 3 added, the range is {5,
    // 8}. Indices stay right when the vector grows, where pointers would not.
    _materialStates.push_back({first, _uniformValues.size()});
    return static_cast<int>(_materialStates.size()) - 1;
}

// Opaque and cutout draws by program, then material in the order of first use; transparent
// ones back to front. Ties keep the gathering order; std::sort, unlike std::stable_sort, needs
// no buffer of its own.
void Renderer::Sort() {
    std::sort(_draws.begin(), _draws.end(), [](const DrawCall& a, const DrawCall& b) {
        if (a.Program->Queue() != b.Program->Queue()) {
            return a.Program->Queue() < b.Program->Queue();
        }
        if (a.Program->Queue() == RenderQueue::Transparent) {
            // Of two draws at distances 12 and 7 the one at 12 goes first, so the nearer one
            // blends over it.
            if (a.Distance != b.Distance) {
                return a.Distance > b.Distance;
            }
        } else if (a.Program != b.Program) {
            // The address gives no meaningful order, but it puts the draws of one program side by
            // side, which saves program changes.
            return a.Program < b.Program;
        } else if (a.MaterialState != b.MaterialState) {
            return a.MaterialState < b.MaterialState;
        }
        // Order differs for every draw, so no two compare equal and the result is fully
        // determined.
        return a.Order < b.Order;
    });
}

// Binds and uploads only what differs from the draw before.
void Renderer::Submit() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view mirrors z, so a face wound counter-clockwise about its outward normal
    // shows clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    _programsWithFrame.clear();
    // Reset here apart from the counts made by Cull, so a repeated Draw of the same preparation
    // does not add up.
    _stats.DrawCalls = 0;
    _stats.Triangles = 0;
    _stats.ProgramChanges = 0;
    _stats.MaterialChanges = 0;
    // Nothing is taken as bound at the start, so the first draw sets everything.
    const ShaderProgram* program = nullptr;
    int state = -1;
    const glm::mat4* objectToWorld = nullptr;
    const GpuMesh* buffers = nullptr;
    int objectToWorldLocation = -1;
    bool blending = false;
    bool culling = false;
    for (const DrawCall& draw : _draws) {
        // Sorting puts transparent draws last, so blending is switched on once and stays on to the
        // end of the loop. They still test depth but do not write it, so one transparent surface
        // does not hide another.
        if (!blending && draw.Program->Queue() == RenderQueue::Transparent) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (draw.Program != program) {
            program = draw.Program;
            if (program->CullsBackFaces() != culling) {
                culling = program->CullsBackFaces();
                if (culling) {
                    glEnable(GL_CULL_FACE);
                } else {
                    glDisable(GL_CULL_FACE);
                }
            }
            // The glUniform calls below write to the program in use, so this has to come before
            // them.
            program->Use();
            ApplyFrameValues(*program);
            objectToWorldLocation = program->Location("_ObjectToWorld");
            // Material values and the object matrix are stored per program, so both are sent again
            // after a change. The bound vertex array is not part of the program and stays.
            state = -1;
            objectToWorld = nullptr;
            ++_stats.ProgramChanges;
        }
        if (draw.MaterialState != state) {
            state = draw.MaterialState;
            ApplyMaterial(_materialStates[state]);
            ++_stats.MaterialChanges;
        }
        // Compared by address: the submeshes of one item share its matrix and send it once while
        // they follow each other.
        if (draw.ObjectToWorld != objectToWorld) {
            objectToWorld = draw.ObjectToWorld;
            glUniformMatrix4fv(objectToWorldLocation, 1, GL_FALSE, glm::value_ptr(*objectToWorld));
        }
        if (draw.Buffers != buffers) {
            buffers = draw.Buffers;
            buffers->Bind();
        }
        _stats.Triangles += draw.Buffers->Draw(draw.SubMesh);
        ++_stats.DrawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

// A program keeps its uniforms: the camera's go in once a Draw.
void Renderer::ApplyFrameValues(const ShaderProgram& program) {
    if (std::find(_programsWithFrame.begin(), _programsWithFrame.end(), &program) !=
        _programsWithFrame.end()) {
        return;
    }
    _programsWithFrame.push_back(&program);
    glUniformMatrix4fv(program.Location("_WorldToClip"), 1, GL_FALSE,
                       glm::value_ptr(_view.WorldToClip));
    glUniform3fv(program.Location("_CameraPosition"), 1, glm::value_ptr(_view.CameraPosition));
    glUniform4fv(program.Location("_FogColor"), 1, glm::value_ptr(_view.FogColor));
    // The record sampler needs a unit of its own, as GL refuses to draw when samplers of different
    // types share one.
    glUniform1i(program.Location("_QuadRecords"), GpuMesh::QuadRecordUnit);
}

void Renderer::ApplyMaterial(const MaterialState& state) {
    // Locations belong to the program the state was resolved for, which must be in use.
    // ResolveMaterial stores just three types, so the last branch is a 2D sampler.
    for (std::size_t i = state.First; i < state.End; ++i) {
        const UniformValue& value = _uniformValues[i];
        if (value.Type == GL_FLOAT) {
            glUniform1f(value.Location, value.Value.x);
        } else if (value.Type == GL_FLOAT_VEC4) {
            glUniform4fv(value.Location, 1, glm::value_ptr(value.Value));
        } else {
            value.Texture->Bind(value.Unit);
            glUniform1i(value.Location, value.Unit);
        }
    }
}

GpuMesh& Renderer::BuffersFor(const Mesh& mesh) {
    CachedMesh& cached = _meshes[&mesh];
    if (!cached.Buffers) {
        cached.Buffers = std::make_unique<GpuMesh>();
    }
    cached.LastFrame = _frame;
    _stats.Uploads += cached.Buffers->Update(mesh) ? 1 : 0;
    // The copy lives on the heap, so the reference outlasts a rehash of _meshes.
    return *cached.Buffers;
}

// Once every so many frames, so the sweep costs little. What is in the lists, drawn or culled,
// keeps its copy.
void Renderer::ForgetUnusedMeshes(std::span<const DrawItem> items) {
    if (_frame % KeepMeshFrames != 0) {
        return;
    }
    for (const DrawItem& item : items) {
        const auto found = _meshes.find(item.Geometry);
        if (found != _meshes.end()) {
            found->second.LastFrame = _frame;
        }
    }
    std::erase_if(_meshes, [this](const auto& entry) {
        // A mesh last stamped in frame 59 goes at the sweep of frame 120, since 119 < 120; one
        // stamped in frame 60 stays then and goes at 180.
        return entry.second.LastFrame + KeepMeshFrames < _frame;
    });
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
        // A name without a texture is stored as null, so the source is asked once for each name
        // and later calls get white directly.
        found = _gpuTextures.emplace(name, std::move(gpu)).first;
    }
    return found->second ? *found->second : *_white;
}

}  // namespace Platform::GL
