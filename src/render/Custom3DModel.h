#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "voxel/BlockType.h"
#include "voxel/IBlockModel.h"

namespace Platform {
class Material;
class Transform;
}  // namespace Platform

namespace VoxelEngine {

struct Bounds;

// The component of every model-block instance (furniture, doors, windows, vases), on the root
// object of its model template: it remembers the block it stands for, takes its brightness from
// the light of the blocks around it and reacts to the player's taps. Instances are pooled;
// each one is reset whenever its object is enabled. Main thread only.
class Custom3DModel : public Platform::Component, public IBlockModel {
public:
    static constexpr const char* DefaultTag = "Custom3DModel";
    // The material value that carries the light: light / 255, 0.2 .. 1.
    static constexpr const char* AmbientLightProperty = "_AmbientLight";

    // A tap on the model; nothing here.
    virtual void PlayInteraction() {}
    // Back to the look of a fresh instance; nothing here.
    virtual void Reset() {}
    // The brightest of the six blocks just beyond the footprint's faces, as "_AmbientLight" of
    // every renderer's own material under the model. Nothing for a block without a chunk.
    void SetLightFactor(Block& block) override;

    // Takes the block's coordinates and type, then its light.
    void Setup(Block& block) override;
    BlockType Type() const override { return _type; }
    Platform::Transform* ParticleSpawnPoint() const override { return _particleSpawnPoint.Get(); }

    // World coordinates of the block.
    std::int16_t X() const { return _x; }
    std::int16_t Y() const { return _y; }
    std::int16_t Z() const { return _z; }
    // Given to the instance's object and to the model part when the component starts; block
    // targeting recognises models by it.
    const std::string& ModelTag() const { return _tag; }
    // The part that holds the visible model.
    Platform::Transform* Model() const { return _model.Get(); }
    // One per renderer under the model, in the order found; collected at the first light and
    // kept through pool reuse.
    const std::vector<std::shared_ptr<Platform::Material>>& Materials() const { return _materials; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void CollectMaterials();
    static std::uint8_t SurroundingLight(Block& block, const Bounds& bounds);

    Platform::Handle<Platform::Transform> _model;
    Platform::Handle<Platform::Transform> _particleSpawnPoint;
    std::vector<std::shared_ptr<Platform::Material>> _materials;
    std::int16_t _x = 0;
    std::int16_t _y = 0;
    std::int16_t _z = 0;
    BlockType _type = BlockType::Air;
    std::string _tag = DefaultTag;
};

}  // namespace VoxelEngine
