#pragma once

#include <array>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "platform/core/Component.h"

namespace Platform {

// A view into the scene. Camera space looks down -z; the projection is OpenGL's.
class Camera : public Component {
public:
    using Handler = std::function<void(Camera&)>;
    static constexpr int LayerCount = 32;

    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    };

    ~Camera() override;

    // The first enabled camera whose object has the tag "MainCamera", or null.
    static Camera* Main();

    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    const glm::vec4& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& color) { _backgroundColor = color; }
    // Per layer; 0 means the far plane.
    const std::array<float, LayerCount>& LayerCullDistances() const { return _layerCullDistances; }
    void SetLayerCullDistances(const std::array<float, LayerCount>& distances);
    bool LayerCullSpherical() const { return _layerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { _layerCullSpherical = spherical; }

    // Width over height; the backend sets it with the pixel size of its target.
    float Aspect() const { return _aspect; }
    void SetAspect(float aspect) { _aspect = aspect; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Projection times view unless set.
    glm::mat4 CullingMatrix() const;
    void SetCullingMatrix(const glm::mat4& matrix) { _cullingMatrix = matrix; }
    void ResetCullingMatrix() { _cullingMatrix.reset(); }

    // The ray from the near plane through a point in pixels of the camera's pixel size, y up from
    // the bottom-left corner. Without a pixel size, through the middle of the view.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;

    // Fired by the render pass before culling and before drawing; the ids remove them.
    int AddPreCullHandler(Handler handler);
    void RemovePreCullHandler(int id);
    int AddPreRenderHandler(Handler handler);
    void RemovePreRenderHandler(int id);
    void FirePreCull();
    void FirePreRender();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Subscription {
        int Id;
        Handler Call;
    };

    int Add(std::vector<Subscription>& list, Handler handler);
    static void Remove(std::vector<Subscription>& list, int id);
    void Fire(const std::vector<Subscription>& list);

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    std::array<float, LayerCount> _layerCullDistances{};
    bool _layerCullSpherical = false;
    float _aspect = 16.0f / 9.0f;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    std::optional<glm::mat4> _cullingMatrix;
    std::vector<Subscription> _preCull;
    std::vector<Subscription> _preRender;
    int _nextId = 1;
};

}  // namespace Platform
