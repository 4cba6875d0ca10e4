#pragma once

#include <filesystem>

#include "platform/core/Engine.h"

// The built-in bundles open in an engine of their own, a data folder of its own, the catalogue's
// island chosen: the game as it runs headless, without drawing and with the null audio backend.
class WorldStart {
public:
    WorldStart();
    ~WorldStart();
    WorldStart(const WorldStart&) = delete;
    WorldStart& operator=(const WorldStart&) = delete;

    Platform::Engine& Engine() { return _engine; }

    // Opens the world scene and runs frames until the world is built: loaded, meshed, with its
    // colliders and models. False when it never is.
    bool Open();
    // Leaves the scene, which saves the world.
    void Leave();

private:
    void Choose();

    std::filesystem::path _folder;
    Platform::Engine _engine;
};
