/*
 * Binds the asset's texture pointer to the field name "Texture" for field visitors.
 */
#include "assets/TextureReference.h"

#include "platform/core/FieldVisitor.h"
#include "platform/render/Texture.h"

namespace ZivGames::AssetBundleSystem {

void TextureReference::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("Texture", _texture);
}

}  // namespace ZivGames::AssetBundleSystem
