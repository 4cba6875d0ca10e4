#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
class Texture;
}  // namespace Platform

namespace ZivGames::AssetBundleSystem {

// A data asset that names one texture, so that a bundle can carry it.
class TextureReference : public Platform::Asset {
public:
    explicit TextureReference(std::string name) : Asset(std::move(name)) {}

    const std::shared_ptr<Platform::Texture>& Texture() const { return _texture; }

    // "Texture": the texture asset's name.
    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::shared_ptr<Platform::Texture> _texture;
};

}  // namespace ZivGames::AssetBundleSystem
