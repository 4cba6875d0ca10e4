#include "platform/physics/BulletWorld.h"

namespace Platform {

BulletWorld::BulletWorld() {
    // Bounding boxes of objects that moved are updated where they move, not for every object
    // at every step: most colliders are static chunks.
    world.setForceUpdateAllAabbs(false);
}

}  // namespace Platform
