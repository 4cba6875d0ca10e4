/*
 * Keeps the GLSL of the material shaders as string pieces, joins them once at start-up into whole
 * stages, and lists those in a fixed table searched by name. The world shaders share their vertex
 * stages and, apart from Highlight, a fog prelude. Their fragment stages hold several looks chosen
 * by preprocessor keywords, so some table rows differ mainly in the keyword they define. The table
 * holds views, not copies, so the joined strings must be built before it and live as long.
 */
#include "platform/render/gl/ShaderSource.h"

#include <array>
#include <string>

namespace Platform::GL {
namespace {

// The world shaders' vertex stage after its inputs: places the vertex and hands its values on.
constexpr std::string_view WorldVertexBody = R"(
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToClip;
uniform vec3 _CameraPosition;
uniform float _Curvature;
// Scale and offset of the first uvs: (1, 1, 0, 0) leaves them as the mesh has them.
uniform vec4 _MainTex_ST;
out vec4 vColor;
out vec2 vUV0;
out vec2 vUV1;
out vec3 vOffset;
void WriteVertex(vec3 position, vec4 color, vec2 uv0, vec2 uv1) {
    vec4 world = _ObjectToWorld * vec4(position, 1.0);
    vec3 offset = world.xyz - _CameraPosition;
    // The horizon bends down with the square of the distance.
    world.y -= _Curvature * dot(offset.xz, offset.xz);
    vOffset = offset;
    vColor = color;
    vUV0 = uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
    vUV1 = uv1;
    gl_Position = _WorldToClip * world;
}
)";

// Attribute slots match GpuMesh: position, colour, uv0, uv1.
constexpr std::string_view PlainVertexMain = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColor;
layout(location = 2) in vec2 inUV0;
layout(location = 3) in vec2 inUV1;
void main() {
    WriteVertex(inPosition, inColor, inUV0, inUV1);
}
)";

// Four vertices a quad, numbered from the submesh's first quad: each fetches its quad's record
// from the buffer texture. Follows the quad format's source, which defines ReadVertex.
constexpr std::string_view QuadVertexMain = R"(
uniform usamplerBuffer _QuadRecords;
void main() {
    vec3 position;
    vec4 color;
    vec2 uv0;
    vec2 uv1;
    ReadVertex(texelFetch(_QuadRecords, gl_VertexID >> 2), gl_VertexID & 3, position, color, uv0, uv1);
    WriteVertex(position, color, uv0, uv1);
}
)";

// The sky's colour in a direction: from the horizon up to the top, and down to the bottom.
constexpr std::string_view SkyGradient = R"(
vec3 SkyColor(vec3 direction, vec4 top, vec4 horizon, vec4 bottom) {
    float up = normalize(direction).y;
    vec4 color = up >= 0.0 ? mix(horizon, top, sqrt(up)) : mix(horizon, bottom, sqrt(-up));
    return color.rgb;
}
)";

// Linear fog over the last units before the far plane, shared by the world's fragment shaders.
// With FOG_SKY it takes the colour of the sky behind the fragment, so the world fades into it.
constexpr std::string_view FogFragment = R"(
in vec3 vOffset;
uniform float _fogNearClipPlane;
uniform float _fogDeltaClipPlane;
uniform vec4 _FogColor;
uniform float _Curvature;
uniform vec4 _SkyTopColor;
uniform vec4 _SkyHorizonColor;
uniform vec4 _SkyBottomColor;

vec3 FogColor() {
#ifdef FOG_SKY
    // The direction the fragment is seen in: on the bent world, as the vertex stage drew it.
    vec3 seen = vec3(vOffset.x, vOffset.y - _Curvature * dot(vOffset.xz, vOffset.xz), vOffset.z);
    return SkyColor(seen, _SkyTopColor, _SkyHorizonColor, _SkyBottomColor);
#else
    return _FogColor.rgb;
#endif
}

vec3 ApplyFog(vec3 color) {
#ifdef FOG_ON
    float amount = clamp((length(vOffset) - _fogNearClipPlane) / max(_fogDeltaClipPlane, 1e-4), 0.0, 1.0);
    return mix(color, FogColor(), amount);
#else
    return color;
#endif
}
)";

// Brightness comes from the red channel of the vertex colour alone. With VOXEL_BORDER a fragment
// at vUV1 (0.02, 0.5) lies 0.02 from an edge, under 0.03, and is darkened to 0.6; one at (0.5,
// 0.5) keeps 1.0. The cutout test runs before the fog, so a discarded texel writes neither colour
// nor depth.
constexpr std::string_view VoxelFragment = R"(
in vec4 vColor;
in vec2 vUV0;
in vec2 vUV1;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Cutoff;
uniform vec4 _WaterColor;

// Edge coordinates reach 0 or 1 only along the edges the mesh marks.
float Outline() {
#ifdef VOXEL_BORDER
    vec2 inside = min(vUV1, 1.0 - vUV1);
    return min(inside.x, inside.y) < 0.03 ? 0.6 : 1.0;
#else
    return 1.0;
#endif
}

void main() {
    vec4 albedo = texture(_MainTex, vUV0);
#ifdef VOXEL_CUTOUT
    if (albedo.a < _Cutoff) {
        discard;
    }
#endif
    vec3 color = albedo.rgb * vColor.r * Outline();
#ifdef VOXEL_TRANSPARENT
    fragColor = vec4(ApplyFog(color * _WaterColor.rgb), albedo.a * _WaterColor.a);
#else
    fragColor = vec4(ApplyFog(color), 1.0);
#endif
}
)";

// The SHADER_ keywords pick one exclusive branch, the first that matches; without them the lit
// model is drawn. The shadow is full up to 0.25 from the uv centre, half at 0.375 and gone at 0.5.
// The energy field gives each cell of a 32 × 32 grid a fixed pseudo-random grain, so raising
// _Dissolved from 0 removes whole cells one after another. Vertex colours count only for
// particles.
constexpr std::string_view ModelFragment = R"(
in vec4 vColor;
in vec2 vUV0;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _AmbientLight;
uniform float _Cutoff;
uniform float _Alpha;
uniform float _Dissolved;
uniform float _ToolAmbientLight;

void main() {
#if defined(SHADER_SHADOW)
    // A round blob, fading out towards its rim.
    float rim = 1.0 - smoothstep(0.25, 0.5, length(vUV0 - 0.5));
    fragColor = vec4(0.0, 0.0, 0.0, _Alpha * rim);
#elif defined(SHADER_ENERGY_FIELD)
    float grain = fract(sin(dot(floor(vUV0 * 32.0), vec2(12.9898, 78.233))) * 43758.5453);
    if (grain < _Dissolved) {
        discard;
    }
    fragColor = vec4(ApplyFog(_Color.rgb), _Color.a);
#elif defined(SHADER_PARTICLE)
    vec4 albedo = texture(_MainTex, vUV0) * vColor * _Color;
    // The sheets draw their bits on clear ground; a fading particle thins out.
    if (albedo.a < 0.25) {
        discard;
    }
    fragColor = vec4(ApplyFog(albedo.rgb), 1.0);
#else
    vec4 albedo = texture(_MainTex, vUV0) * _Color;
#ifdef MODEL_CUTOUT
    if (albedo.a < _Cutoff) {
        discard;
    }
#endif
    float light = _AmbientLight;
#ifdef TOOL_LIGHT
    light *= _ToolAmbientLight;
#endif
#ifdef MODEL_TRANSPARENT
    fragColor = vec4(ApplyFog(albedo.rgb * light), albedo.a);
#else
    fragColor = vec4(ApplyFog(albedo.rgb * light), 1.0);
#endif
#endif
}
)";

// One colour with its alpha, unlit and without fog: the box over a touched block.
constexpr std::string_view HighlightFragment = R"(
out vec4 fragColor;
uniform vec4 _MainColor;
void main() {
    fragColor = _MainColor;
}
)";

// Writing w into z makes the depth after the division exactly 1, so against a buffer cleared to 1
// the dome passes only a depth test that accepts equality. Subtracting the matrix's translation
// leaves the direction from the dome's own centre.
constexpr std::string_view SkyVertex = R"(
layout(location = 0) in vec3 inPosition;
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToClip;
out vec3 vDirection;
void main() {
    vec4 world = _ObjectToWorld * vec4(inPosition, 1.0);
    vDirection = world.xyz - _ObjectToWorld[3].xyz;
    // On the far plane whatever the dome's size.
    gl_Position = (_WorldToClip * world).xyww;
}
)";

// Needs SkyGradient ahead of it for SkyColor, which also normalizes the interpolated direction.
// The square root makes the colour change fastest near the horizon: at a height of 0.25 it is
// already halfway to the top colour.
constexpr std::string_view SkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
void main() {
    fragColor = vec4(SkyColor(vDirection, _TopColor, _HorizonColor, _BottomColor), 1.0);
}
)";

// The body comes first because main calls its WriteVertex. Its bend grows fast: with a curvature
// of 0.001, a vertex 100 units away drops by 10.
const std::string WorldVertex = std::string(WorldVertexBody) + std::string(PlainVertexMain);
// Not complete by itself: ReadVertex has to be defined ahead of it. Vertex 7 reads record 7 >> 2 =
// 1 and takes corner 7 & 3 = 3.
const std::string QuadWorldVertex = std::string(WorldVertexBody) + std::string(QuadVertexMain);
// The gradient goes first because FogColor calls SkyColor under FOG_SKY. With a near distance of
// 80 and a delta of 20, a fragment 90 units away is half fogged.
const std::string Fog = std::string(SkyGradient) + std::string(FogFragment);
const std::string FoggedVoxelFragment = Fog + std::string(VoxelFragment);
const std::string FoggedModelFragment = Fog + std::string(ModelFragment);
const std::string SkyDomeFragment = std::string(SkyGradient) + std::string(SkyFragment);

// A shader of the world: draws plain and quad meshes.
ShaderSource World(std::string_view name, std::string_view variant, std::string_view fragment,
                   RenderQueue queue, bool cullBackFaces = false) {
    // Stores the views as given, so `name`, `variant` and `fragment` must refer to text that
    // outlives the table, never to a temporary string.
    return {name, variant, WorldVertex, fragment, queue, cullBackFaces, QuadWorldVertex};
}

// Defined after the joined strings because globals in one source file are initialized in order. A
// new row needs the array size raised too. Keep "Model": ShaderVariants falls back to it and
// dereferences the result unchecked.
const std::array<ShaderSource, 11> Sources = {{
    World("VoxelOpaque", "", FoggedVoxelFragment, RenderQueue::Opaque, true),
    World("VoxelCutout", "VOXEL_CUTOUT", FoggedVoxelFragment, RenderQueue::Cutout),
    World("VoxelTransparent", "VOXEL_TRANSPARENT", FoggedVoxelFragment, RenderQueue::Transparent),
    World("Model", "", FoggedModelFragment, RenderQueue::Opaque),
    World("ModelCutout", "MODEL_CUTOUT", FoggedModelFragment, RenderQueue::Cutout),
    World("ModelTransparent", "MODEL_TRANSPARENT", FoggedModelFragment, RenderQueue::Transparent,
          true),
    World("BlockParticle", "SHADER_PARTICLE", FoggedModelFragment, RenderQueue::Opaque),
    World("Shadow", "SHADER_SHADOW", FoggedModelFragment, RenderQueue::Transparent),
    World("EnergyField", "SHADER_ENERGY_FIELD", FoggedModelFragment, RenderQueue::Transparent),
    World("Highlight", "", HighlightFragment, RenderQueue::Transparent, true),
    {"Skydome", "", SkyVertex, SkyDomeFragment, RenderQueue::Opaque},
}};

}  // namespace

// The result points into the constant table, so it stays valid, and equal pointers mean the same
// shader; ShaderVariants::Matches compares them that way.
const ShaderSource* FindShaderSource(std::string_view name) {
    for (const ShaderSource& source : Sources) {
        if (source.Name == name) {
            return &source;
        }
    }
    return nullptr;
}

}  // namespace Platform::GL
