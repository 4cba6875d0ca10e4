#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// Something loaded by name: a template, a scene, later textures, clips and data.
class Asset {
public:
    explicit Asset(std::string name) : _name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

class AssetNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
