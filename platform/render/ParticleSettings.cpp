/*
 * Lists the emission values for a visitor, pairing each with the underscored name it goes by
 * outside the code.
 */
#include "platform/render/ParticleSettings.h"

#include "platform/core/FieldVisitor.h"

namespace Platform {

// A field added to the struct stays unknown to visitors until it has a line here. The strings are
// separate from the member names, so renaming a member leaves its outside name unchanged.
void ParticleSettings::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_maxParticles", maxParticles);
    visitor.Field("_burstCount", burstCount);
    visitor.Field("_emissionRate", emissionRate);
    visitor.Field("_lifetime", lifetime);
    visitor.Field("_startSpeed", startSpeed);
    visitor.Field("_shape", shape);
    visitor.Field("_direction", direction);
    visitor.Field("_spread", spread);
    visitor.Field("_radius", radius);
    visitor.Field("_gravity", gravity);
    visitor.Field("_drag", drag);
    visitor.Field("_startSize", startSize);
    visitor.Field("_endSize", endSize);
    visitor.Field("_startColor", startColor);
    visitor.Field("_endColor", endColor);
    visitor.Field("_sheetTiles", sheetTiles);
    visitor.Field("_startFrame", startFrame);
    visitor.Field("_randomSeed", randomSeed);
}

}  // namespace Platform
