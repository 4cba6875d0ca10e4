#pragma once

#include <CLI/CLI.hpp>

namespace VoxelEngine {
class World;
}

namespace Tarrowind {

// The form `inspect FILE mesh CX CY CZ`: the render and collision meshes of one chunk, as the
// game builds them.
struct InspectMesh {
    CLI::App* command = nullptr;
    int cx = 0;
    int cy = 0;
    int cz = 0;
    bool smoothLight = true;
    bool voxelBorder = true;
    bool lightAttenuation = false;
};

// Adds the form and its options to `inspect`.
void AddInspectMesh(CLI::App& inspect, InspectMesh& mesh);

// Prints the chunk's meshes as one line of JSON and gives the exit status; a chunk outside the
// grid or an unreadable block list prints one line to stderr.
int PrintInspectMesh(VoxelEngine::World& world, const InspectMesh& mesh);

}  // namespace Tarrowind
