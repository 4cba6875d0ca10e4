// The operations of Block that go through the block catalogue.

#include "platform/core/Template.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockTypes.h"
#include "voxel/Chunk.h"
#include "voxel/IBlockLiquids.h"
#include "voxel/IBlockModel.h"
#include "voxel/IWorldLighting.h"
#include "voxel/World.h"

namespace VoxelEngine {
namespace {

// Spreads of the relighting after a model appears and after it goes.
constexpr int SpawnLightSpread = 5;
constexpr int RemovalLightSpread = 10;

// The accessors below return references, so their empty results must be objects that outlive the
// call.
const std::shared_ptr<Platform::Template> NoTemplate;
const std::vector<Vector3i> NoOffsets;

// Null both without a catalogue and without a record for the type; callers turn either into their
// empty result.
const BlockBase* RecordOf(BlockType type) {
    const BlockTypes* catalogue = BlockTypes::Instance();
    return catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
}

// Calling an empty std::function throws, so a caller may pass none.
void Invoke(const std::function<void(Block&)>& callback, Block& block) {
    if (callback) {
        callback(block);
    }
}

// The height map is updated before the light flood. Neighbouring chunks are refreshed even when no
// lighting is installed.
void Relight(World& world, const Vector3i& position, int spread) {
    if (IWorldLighting* lighting = IWorldLighting::Installed()) {
        lighting->UpdateHeightMap(world, position, spread);
        lighting->LightningFloodArea(world, position, spread);
    }
    world.RefreshNeighborChunksIfNeeded(position);
}

// Goes through the installed interface; until InstallBlockLiquids has run, this does nothing.
void UpdateWaterNeighborOf(Block& block) {
    if (IBlockLiquids* liquids = IBlockLiquids::Installed()) {
        liquids->UpdateWaterNeighbor(block);
    }
}

}  // namespace

// The record is looked up on each call, so the result follows a change of the block's type at
// once.
glm::vec2 Block::TextureBottomUV() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->TextureBottomUV() : glm::vec2(0.0f);
}

glm::vec2 Block::TextureTopUV() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->TextureTopUV() : glm::vec2(0.0f);
}

glm::vec2 Block::TextureSideUV() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->TextureSideUV() : glm::vec2(0.0f);
}

glm::vec2 Block::TextureUV() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->TextureUV() : glm::vec2(0.0f);
}

const std::shared_ptr<Platform::Template>& Block::DestroyParticle() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->DestroyParticle() : NoTemplate;
}

const std::shared_ptr<Platform::Template>& Block::Model() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->Model() : NoTemplate;
}

bool Block::Has3DModel() const {
    return Model() != nullptr;
}

const std::vector<Vector3i>& Block::GetModelFillArea() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr ? record->ModelFill() : NoOffsets;
}

// Without a record the answer is false, so attaching is allowed.
bool Block::CannotAttachBlocks() const {
    const BlockBase* record = RecordOf(Type());
    return record != nullptr && record->CannotAttachBlocks();
}

// Runs at most two levels deep: the first run may try other anchors, and these call it with
// firstRun = false, which keeps them from trying anchors of their own.
bool Block::Create(BlockType type, const std::function<void(Block&)>& onFinished, bool firstRun) {
    if (HasEnoughRoomToSpawn3DModel(type)) {
        // Called before the placement, so the callback still sees the old type, and it is called
        // even if the record then refuses.
        Invoke(onFinished, *this);
        // The record of the type now in the cell, not of the one being placed: a cell whose
        // current type has no record takes no block.
        const BlockBase* current = RecordOf(Type());
        Platform::Transform* worldTransform =
            _chunk != nullptr ? _chunk->WorldRef().WorldTransform() : nullptr;
        return current != nullptr && current->Create(*this, type, worldTransform);
    }
    if (!firstRun || _chunk == nullptr) {
        return false;
    }
    const BlockBase* placed = RecordOf(type);
    const std::vector<Vector3i>& anchors =
        placed != nullptr ? placed->ModelPlacements() : NoOffsets;
    Block* reported = this;
    for (const Vector3i& offset : anchors) {
        // The anchor stays in this block's layer.
        Block& anchor = _chunk->WorldRef()(_wx + offset.x, _wy, _wz + offset.z);
        if (!BlockRules::IsReplaceable(anchor.Type())) {
            continue;
        }
        // With a single replaceable anchor, a failure is reported at that anchor; with several, at
        // this block.
        if (anchors.size() == 1) {
            reported = &anchor;
        }
        if (anchor.Create(type, onFinished, false)) {
            return true;
        }
    }
    // Comes on top of the calls made by nested attempts: if two anchors have room but both refuse,
    // the callback runs three times, twice for the anchors and once here.
    Invoke(onFinished, *reported);
    return false;
}

// Looks at the fill cells alone. Whether this block's own cell can take the type is decided later
// by BlockBase::Create.
bool Block::HasEnoughRoomToSpawn3DModel(BlockType type) {
    const BlockBase* record = RecordOf(type);
    if (record == nullptr || _chunk == nullptr) {
        return true;
    }
    World& world = _chunk->WorldRef();
    for (const Vector3i& offset : record->ModelFill()) {
        const Block& cell = world(_wx + offset.x, _wy + offset.y, _wz + offset.z);
        if (!BlockRules::IsRoomForModel(cell.Type())) {
            return false;
        }
    }
    return true;
}

bool Block::Destroy(std::uint8_t light) {
    const BlockBase* record = RecordOf(Type());
    Platform::Transform* worldTransform =
        _chunk != nullptr ? _chunk->WorldRef().WorldTransform() : nullptr;
    return record != nullptr && record->Destroy(*this, worldTransform, light);
}

void Block::Spawn3DModel() {
    const BlockBase* record = RecordOf(Type());
    // The mesh builder comes back to the same block, so an existing instance must end the call, or
    // a second one would be taken from the pool.
    if (_chunk == nullptr || record == nullptr || ModelInstance() != nullptr) {
        return;
    }
    SetModelInstance(record->Spawn3DModel(*this));
    World& world = _chunk->WorldRef();
    // Offsets are relative to this block: at (10, 20, 30) an offset of (0, 1, 0) marks the cell
    // (10, 21, 30).
    for (const Vector3i& offset : record->ModelFill()) {
        Block& cell = world(_wx + offset.x, _wy + offset.y, _wz + offset.z);
        // Sentinels outside the grid keep their type.
        if (cell.GetChunk() != nullptr) {
            cell.SetType(BlockType::ModelFill);
        }
    }
    Relight(world, Position(), SpawnLightSpread);
}

void Block::Destroy3DModel() {
    IBlockModel* model = ModelInstance();
    if (model == nullptr) {
        return;
    }
    // The fill of the type the model was made for: this block's type may have changed since.
    const BlockBase* record = RecordOf(model->Type());
    // The model's type had to be read before this call, since the pool may hand the instance to
    // another block afterwards. Clearing the entry next keeps this block from referring to it.
    BlockBase::Destroy3DModel(*model);
    SetModelInstance(nullptr);
    UpdateWaterNeighborOf(*this);
    // No null test is needed: a block without a chunk has no model and has already returned.
    World& world = _chunk->WorldRef();
    for (const Vector3i& offset : record != nullptr ? record->ModelFill() : NoOffsets) {
        Block& cell = world(_wx + offset.x, _wy + offset.y, _wz + offset.z);
        if (cell.GetChunk() != nullptr) {
            cell.SetType(BlockType::Air);
            // Each emptied cell asks for its own water, as water may touch the fill without
            // touching the anchor. The update waits for the end of the frame, so cells still to be
            // emptied do not matter.
            UpdateWaterNeighborOf(cell);
        }
    }
    Relight(world, Position(), RemovalLightSpread);
}

// Does nothing for a block without a model, so it can be called on blocks of other types.
void Block::Set3DModelLight() {
    if (IBlockModel* model = ModelInstance()) {
        model->SetLightFactor(*this);
    }
}

void Block::UpdateWaterNeighbor() {
    UpdateWaterNeighborOf(*this);
}

}  // namespace VoxelEngine
