/*
 * Keeps a tree of positions, rotations and scales and turns local values into world ones on
 * demand. Setters store local values and call MarkDirty, which spreads through the children; the
 * next LocalToWorldMatrix call rebuilds the cached matrix, parents first. World setters convert
 * into the parent's space and go through the local setters. SetParent is where links change with
 * the cache and the object's notification kept in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/SceneObject.h"

namespace Platform {

glm::quat EulerRotation(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return y * x * z;
}

// Reads the angles back from the matrix of y * x * z, where m[2][1] is -sin(x). A negative angle
// gains a full turn, so -30 comes back as 330.
glm::vec3 EulerAngles(const glm::quat& q) {
    // Inverse of EulerRotation (y * x * z), angles in 0..360.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the value slightly past 1, for which asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis, so z stays 0 and y takes
        // the combined turn: x 90, y 50, z 20 reads back as 90, 30, 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

const std::shared_ptr<const bool>& Transform::AliveFlag() const {
    return _object->AliveFlag();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

// Composes quaternions up the chain instead of reading the matrix, so scale never enters the
// result.
glm::quat Transform::Rotation() const {
    return _parent == nullptr ? _localRotation : _parent->Rotation() * _localRotation;
}

// For a parent at (10, 0, 0) with scale 2 and no rotation, the world position (14, 0, 0) is stored
// as (2, 0, 0).
void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent == nullptr ? position : _parent->InverseTransformPoint(position));
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent == nullptr ? rotation : glm::inverse(_parent->Rotation()) * rotation);
}

void Transform::UpdateLocalToWorld() const {
    // A point is scaled, then rotated, then moved; another order would let the scale or rotation
    // act on the position too.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                            glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    _localToWorld = _parent == nullptr ? local : _parent->LocalToWorldMatrix() * local;
    _dirty = false;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return *root;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to a descendant would close a loop, and the walks up through _parent would not
    // end.
    if (parent == _parent || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // Must be read before Detach: a dirty matrix would otherwise be rebuilt without the old
    // parent.
    const glm::mat4 world = LocalToWorldMatrix();
    Detach();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        const glm::mat4 local = parent == nullptr ? world : parent->WorldToLocalMatrix() * world;
        glm::vec3 skew;
        glm::vec4 perspective;
        // Writes the local fields directly, past the setters, so the MarkDirty below is needed.
        // Skew has no field to hold it and is dropped.
        glm::decompose(local, _localScale, _localRotation, _localPosition, skew, perspective);
    }
    MarkDirty();
    _object->OnParentChanged();
}

// Counts a transform as a child of itself, since the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->_object->Name() == head) {
            // Only the first child of a matching name is followed; if the rest of the path fails
            // there, later siblings of the same name are not tried.
            return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Transform::MarkDirty() {
    // A dirty transform has only dirty descendants, because rebuilding a child first rebuilds its
    // parents. That makes it right to stop here.
    if (_dirty) {
        return;
    }
    _dirty = true;
    for (Transform* child : _children) {
        child->MarkDirty();
    }
}

void Transform::Detach() {
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    }
}

}  // namespace Platform
