/*
 * Gives the dome the selected world's sky and hands the same colours to the fog. The start task
 * waits a frame, then ApplyWorldMaterial copies the named material into the renderer's own and
 * shares the result through global shader values. _sharesFog records that this happened, so that
 * destruction switches the global keyword off just when this dome switched it on.
 */
#include "render/Skydome.h"

#include <array>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderGlobals.h"
#include "voxel/BlockTypes.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

// The values of the sky shader.
constexpr std::array<const char*, 3> SkyColors = {"_TopColor", "_HorizonColor", "_BottomColor"};
// The same colours as the fog reads them, in the order of SkyColors.
constexpr std::array<const char*, 3> FogSkyColors = {"_SkyTopColor", "_SkyHorizonColor",
                                                     "_SkyBottomColor"};
constexpr const char* FogSkyKeyword = "FOG_SKY";

}  // namespace

void Skydome::CopySkyMaterial(const Platform::Material& sky, Platform::Material& target) {
    target.SetShaderName(sky.ShaderName());
    for (const char* color : SkyColors) {
        if (sky.HasColor(color)) {
            target.SetColor(color, sky.GetColor(color));
        }
    }
    // Keywords that the target alone had must go first, or they would stay on beside the sky's.
    // The loop walks a copy, so disabling one cannot disturb the walk.
    for (const std::string& keyword : std::set(target.Keywords())) {
        target.DisableKeyword(keyword);
    }
    for (const std::string& keyword : sky.Keywords()) {
        target.EnableKeyword(keyword);
    }
}

void Skydome::ShareWithFog(const Platform::Material& sky) {
    for (std::size_t i = 0; i < SkyColors.size(); ++i) {
        Platform::ShaderGlobals::SetGlobalColor(FogSkyColors[i], sky.GetColor(SkyColors[i]));
    }
    Platform::ShaderGlobals::EnableKeyword(FogSkyKeyword);
}

void Skydome::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_camera", _camera);
    visitor.Field("_meshRenderer", _meshRenderer);
    visitor.Field("_offsetY", _offsetY);
}

void Skydome::OnStart() {
    StartTask(TakeWorldMaterial());
}

void Skydome::OnDestroy() {
    if (_sharesFog) {
        Platform::ShaderGlobals::DisableKeyword(FogSkyKeyword);
    }
}

void Skydome::OnLateUpdate() {
    if (_camera) {
        // The camera's rotation is not copied. With the camera at height 70 and an offset of -10
        // the dome sits at 60.
        GetTransform().SetPosition(_camera->Position() + glm::vec3(0.0f, _offsetY, 0.0f));
    }
}

Platform::Task Skydome::TakeWorldMaterial() {
    co_await Platform::WaitOneFrame();
    ApplyWorldMaterial();
}

void Skydome::ApplyWorldMaterial() {
    const std::shared_ptr<const WorldData> world = BlockTypes::SelectedWorldData();
    // A world that names no sky material passes silently; a name that finds nothing is logged
    // below.
    if (world == nullptr || world->SkydomeMaterial().empty() || !_meshRenderer) {
        return;
    }
    const auto sky = GetEngine().Assets().Find<Platform::Material>(world->SkydomeMaterial());
    if (sky == nullptr) {
        Platform::Log::Warning("[Voxel] Skydome material \"{}\" not found",
                               world->SkydomeMaterial());
        return;
    }
    CopySkyMaterial(*sky, *_meshRenderer->GetMaterial());
    // Shares the renderer's material, not the asset, so that a colour the sky lacks reaches the
    // fog as the dome itself has it.
    ShareWithFog(*_meshRenderer->GetMaterial());
    _sharesFog = true;
}

}  // namespace VoxelEngine
