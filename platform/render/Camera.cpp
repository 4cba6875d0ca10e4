/*
 * Turns a camera's pose and lens settings into view, projection and culling matrices and into rays
 * through screen points. Enabling puts the camera in a process-wide list, which the search for the
 * main camera reads; disabling or destroying takes it out again. Two handler lists share one id
 * counter and one firing routine, which allows for handlers that change the list while it runs.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"

namespace Platform {
namespace {

// Enabled cameras of every engine in the process.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::~Camera() {
    // Erasing does nothing when the camera is no longer listed; otherwise the list would keep a
    // dangling pointer.
    std::erase(EnabledCameras(), this);
}

Camera* Camera::Main() {
    Camera* main = nullptr;
    for (Camera* camera : EnabledCameras()) {
        // The lowest creation order wins, so disabling and enabling a camera again, which moves it
        // to the end of the list, does not change the choice.
        if (camera->Object().Tag() == "MainCamera" &&
            (main == nullptr || camera->CreationOrder() < main->CreationOrder())) {
            main = camera;
        }
    }
    return main;
}

void Camera::SetLayerCullDistances(const std::array<float, LayerCount>& distances) {
    _layerCullDistances = distances;
}

void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = width;
    _pixelHeight = height;
    // With a height of zero the last aspect stays, which avoids a division by zero.
    if (height > 0) {
        _aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat4 rigid = glm::translate(glm::mat4(1.0f), transform.Position()) *
                            glm::mat4_cast(transform.Rotation());
    // The inverse leaves out the object's scale. The flip acts after it: a point 5 units ahead has
    // z = 5 in the object's space and -5 in camera space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(_fieldOfView), _aspect, _nearClipPlane, _farClipPlane);
}

glm::mat4 Camera::CullingMatrix() const {
    return _cullingMatrix ? *_cullingMatrix : ProjectionMatrix() * WorldToCameraMatrix();
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    glm::vec2 ndc(0.0f);
    if (_pixelWidth > 0 && _pixelHeight > 0) {
        // On 800 x 600 pixels, (400, 300) gives (0, 0) and (800, 600) gives (1, 1).
        ndc = screenPoint / glm::vec2(_pixelWidth, _pixelHeight) * 2.0f - 1.0f;
    }
    // The object looks along its own +z, with x to the right of the view.
    const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * halfHeight * _aspect, ndc.y * halfHeight, 1.0f);
    const Transform& transform = GetTransform();
    // Scaled before it is normalized, so that z is exactly the near distance and the origin lies
    // on the near plane even away from the middle.
    const glm::vec3 toNearPlane = transform.Rotation() * (local * _nearClipPlane);
    return {transform.Position() + toNearPlane, glm::normalize(toNearPlane)};
}

int Camera::AddPreCullHandler(Handler handler) {
    return Add(_preCull, std::move(handler));
}
void Camera::RemovePreCullHandler(int id) {
    Remove(_preCull, id);
}
int Camera::AddPreRenderHandler(Handler handler) {
    return Add(_preRender, std::move(handler));
}
void Camera::RemovePreRenderHandler(int id) {
    Remove(_preRender, id);
}
void Camera::FirePreCull() {
    Fire(_preCull);
}
void Camera::FirePreRender() {
    Fire(_preRender);
}

int Camera::Add(std::vector<Subscription>& list, Handler handler) {
    list.push_back({_nextId, std::move(handler)});
    // Ids only grow and are appended, which keeps each list in the id order that Fire relies on.
    return _nextId++;
}

void Camera::Remove(std::vector<Subscription>& list, int id) {
    std::erase_if(list, [id](const Subscription& s) { return s.Id == id; });
}

// A handler may add or remove handlers: each is found again by its id (the list stays in id
// order), and those added while firing wait for the next time. The handler called is a copy,
// so that removing it while it runs is safe; a small one copies without allocating.
void Camera::Fire(const std::vector<Subscription>& list) {
    // With ids 1, 2 and 3, end is 4: if handler 1 removes 2 and adds 4, the next search finds 3
    // and then stops.
    const int end = _nextId;
    int last = 0;
    for (;;) {
        const auto next = std::find_if(list.begin(), list.end(), [&](const Subscription& s) {
            return s.Id > last && s.Id < end;
        });
        if (next == list.end()) {
            return;
        }
        // Noted before the call, since the handler may change the list and invalidate the
        // iterator.
        last = next->Id;
        const Handler call = next->Call;
        call(*this);
    }
}

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor.Field("fieldOfView", _fieldOfView);
    visitor.Field("nearClipPlane", _nearClipPlane);
    visitor.Field("farClipPlane", _farClipPlane);
    visitor.Field("backgroundColor", _backgroundColor);
    std::vector<float> distances(_layerCullDistances.begin(), _layerCullDistances.end());
    visitor.Field("layerCullDistances", distances);
    // Layers beyond a shorter list fall back to 0, and entries beyond LayerCount are dropped.
    std::fill(_layerCullDistances.begin(), _layerCullDistances.end(), 0.0f);
    std::copy_n(distances.begin(), std::min<std::size_t>(distances.size(), LayerCount),
                _layerCullDistances.begin());
    visitor.Field("layerCullSpherical", _layerCullSpherical);
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

}  // namespace Platform
