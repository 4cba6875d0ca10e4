/*
 * Runs the generation shared by the terrain generators. GenerateSlabs prepares the props and
 * noise, then calls the virtual FillSlab for one x after another, giving frames back in between.
 * Cells placed on the way may offer trees, which are only collected; DrawProps draws them later
 * and so has to follow the generation. Noise and column buffers are kept in the generator between
 * calls.
 */
#include "terrain/TerrainGenerator.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "terrain/ColumnBuffers.h"
#include "terrain/TreeProp.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

constexpr int SlabsPerFrame = 5;

}  // namespace

TerrainGenerator::TerrainGenerator() = default;
// Defined here, where ColumnBuffers is complete, because the unique_ptr to it cannot be destroyed
// with the forward declaration in the header.
TerrainGenerator::~TerrainGenerator() = default;

void TerrainGenerator::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_seed", _seed);
    visitor.Field("_dirtHeight", _dirtHeight);
    visitor.Field("_waterHeight", _waterHeight);
    visitor.Field("_createProps", _createProps);
}

Platform::Task TerrainGenerator::CreateWorldFromSeed(World& /*world*/) {
    co_await Platform::WaitOneFrame();
}

void TerrainGenerator::CreateColumn(World& /*world*/, int /*x*/, int /*y*/, int /*z*/,
                                    int /*surfaceHeight*/) {}

void TerrainGenerator::FillSlab(World& /*world*/, int /*x*/) {}

Platform::Task TerrainGenerator::DrawProps(World& world) {
    if (!_createProps || !_voxelProps) {
        co_await Platform::WaitOneFrame();
        co_return;
    }
    Platform::Log::Info("Creating World Props");
    for (auto& [type, prop] : *_voxelProps) {
        Platform::Log::Info("Creating {}", PropTypeName(type));
        prop->Draw(world);
        co_await Platform::WaitOneFrame();
    }
}

void TerrainGenerator::BeginGeneration(bool useNoise) {
    // Replaces the props of an earlier generation, which destroys the TreeProp that _tree pointed
    // to; _tree is set anew just below.
    _voxelProps.emplace();
    auto tree = std::make_unique<TreeProp>();
    // The map owns the prop and _tree only borrows it. Moving the unique_ptr leaves the object at
    // its address, so the pointer stays valid.
    _tree = tree.get();
    _voxelProps->emplace(VoxelProp::PropType::Tree, std::move(tree));
    if (useNoise) {
        // Rebuilt even if a noise exists, so that a seed changed since the last run takes effect.
        _simplexNoise3D = std::make_unique<SimplexNoise3D>(_seed);
    }
    Platform::Log::Info("Creating World Data");
}

Platform::Task TerrainGenerator::GenerateSlabs(World& world, bool useNoise) {
    BeginGeneration(useNoise);
    const int sizeX = world.WorldVisibleSizeX();
    for (int x = 0; x < sizeX; ++x) {
        FillSlab(world, x);
        if (_slabListener) {
            _slabListener(x + 1, sizeX);
        }
        // With 16 slabs the task waits after x = 0, 5, 10 and 15. The world is held by reference
        // and must outlive these waits.
        if (x % SlabsPerFrame == 0) {
            co_await Platform::WaitOneFrame();
        }
    }
}

void TerrainGenerator::OfferTree(int x, int y, int z) {
    // Null until the first BeginGeneration; offers made before it are dropped.
    if (_tree != nullptr) {
        _tree->TryAdd(x, y, z);
    }
}

const SimplexNoise3D& TerrainGenerator::Noise() {
    // An existing noise is returned as it is, so a later SetSeed shows only after the next
    // generation that uses noise.
    if (!_simplexNoise3D) {
        _simplexNoise3D = std::make_unique<SimplexNoise3D>(_seed);
    }
    return *_simplexNoise3D;
}

ColumnBuffers& TerrainGenerator::Buffers(const World& world) {
    if (!_buffers) {
        _buffers = std::make_unique<ColumnBuffers>();
    }
    // Resized on every call, since one generator may fill worlds of different sizes in turn.
    _buffers->Resize(world.WorldVisibleSizeZ());
    return *_buffers;
}

}  // namespace VoxelEngine
