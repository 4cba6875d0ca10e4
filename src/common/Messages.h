#pragma once

#include "common/IMessage.h"
#include "player/ToolData.h"
#include "voxel/BlockType.h"

namespace Ziv::Broadcaster {

// A block cell was picked in a block list.
class ChangeBlockMessage : public IMessage {
public:
    explicit ChangeBlockMessage(VoxelEngine::BlockType blockType) : _blockType(blockType) {}
    VoxelEngine::BlockType BlockType() const { return _blockType; }

private:
    VoxelEngine::BlockType _blockType;
};

// The player's current block type was set.
class BlockChangedMessage : public IMessage {
public:
    explicit BlockChangedMessage(VoxelEngine::BlockType blockTypeSelected)
        : _blockTypeSelected(blockTypeSelected) {}
    VoxelEngine::BlockType BlockTypeSelected() const { return _blockTypeSelected; }

private:
    VoxelEngine::BlockType _blockTypeSelected;
};

// A tool cell was picked in the tool list.
class ChangeToolMessage : public IMessage {
public:
    explicit ChangeToolMessage(VoxelGame::ToolData::Tools toolType) : _toolType(toolType) {}
    VoxelGame::ToolData::Tools ToolType() const { return _toolType; }

private:
    VoxelGame::ToolData::Tools _toolType;
};

// A tool became the player's current tool.
class ToolChangedMessage : public IMessage {
public:
    explicit ToolChangedMessage(VoxelGame::ToolData::Tools toolTypeSelected)
        : _toolTypeSelected(toolTypeSelected) {}
    VoxelGame::ToolData::Tools ToolTypeSelected() const { return _toolTypeSelected; }

private:
    VoxelGame::ToolData::Tools _toolTypeSelected;
};

struct UsingToolMessage : IMessage {};

struct OpenBlockGroupListMessage : IMessage {};

struct StartedWorldLoadMessage : IMessage {};

struct WorldCreationFinishedMessage : IMessage {};

struct OnOrientationChangeMessage : IMessage {
    enum class ScreenOrientation { Landscape = 0, Portrait = 1 };

    explicit OnOrientationChangeMessage(ScreenOrientation orientation) : Orientation(orientation) {}

    ScreenOrientation Orientation;
};

// The app whose link opened this one.
enum class OpenFromApps { noApp = 0, quennel = 1, glimmerdot = 2, ZOLV = 3 };

struct OpenAppChangeMessage : IMessage {
    explicit OpenAppChangeMessage(OpenFromApps app) : App(app) {}

    OpenFromApps App;
};

}  // namespace Ziv::Broadcaster

namespace Ziv::Android {

struct AndroidBackButtonClickedMessage : Broadcaster::IMessage {};

}  // namespace Ziv::Android
