/*
 * Binds the template list to the key "_particles", under which the data must hold it.
 */
#include "voxel/ParticlesData.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Template.h"

namespace VoxelEngine {

void ParticlesData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_particles", _particles);
}

}  // namespace VoxelEngine
