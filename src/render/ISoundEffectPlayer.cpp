/*
 * Holds the installed player in one file-local raw pointer, null at first; installing another
 * replaces it and deletes nothing.
 */
#include "render/ISoundEffectPlayer.h"

namespace VoxelEngine {

namespace {

ISoundEffectPlayer* installedPlayer = nullptr;

}  // namespace

ISoundEffectPlayer* ISoundEffectPlayer::Installed() {
    return installedPlayer;
}

void ISoundEffectPlayer::Install(ISoundEffectPlayer* player) {
    installedPlayer = player;
}

}  // namespace VoxelEngine
