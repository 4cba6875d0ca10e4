#pragma once

#include <concepts>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Handle.h"

namespace Platform {

class SceneObject;
class Transform;
class Component;

class FieldVisitor;

template <class R>
concept VisitableRecord = requires(R& record, FieldVisitor& visitor) {
    record.VisitFields(visitor);
};

// Walks the serialised fields of a component or record by name. A reader fills them from
// data, a writer saves them. An empty name stands for the current list element.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec2& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    virtual void Field(std::string_view name, glm::quat& value) = 0;
    // A reference to another object of the same template or scene.
    virtual void ObjectField(std::string_view name, SceneObject*& object) = 0;
    // An asset of the given kind, by name.
    virtual void AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                            const std::type_info& kind) = 0;

    // False when the data has no such record or list: the field keeps its value.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginList(std::string_view name, std::size_t& count) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int number = static_cast<int>(value);
        Field(name, number);
        value = static_cast<E>(number);
    }

    template <VisitableRecord R>
    void Field(std::string_view name, R& record) {
        if (BeginRecord(name)) {
            record.VisitFields(*this);
            EndRecord();
        }
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        std::size_t count = list.size();
        if (!BeginList(name, count)) {
            return;
        }
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            BeginElement(i);
            Field(std::string_view(), list[i]);
            EndElement();
        }
        EndList();
    }

    template <class T>
    requires std::derived_from<T, Asset>
    void Field(std::string_view name, std::shared_ptr<T>& asset) {
        std::shared_ptr<Asset> any = asset;
        AssetField(name, any, typeid(T));
        asset = std::dynamic_pointer_cast<T>(any);
    }

    // Handle<SceneObject>, Handle<Transform> or a handle to a component of the object.
    template <class T>
    void Field(std::string_view name, Handle<T>& handle);
};

}  // namespace Platform

#include "platform/core/SceneObject.h"

namespace Platform {

template <class T>
void FieldVisitor::Field(std::string_view name, Handle<T>& handle) {
    T* target = handle.Get();
    SceneObject* object = nullptr;
    if (target != nullptr) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            object = target;
        } else {
            object = &target->Object();
        }
    }
    ObjectField(name, object);
    if (object == nullptr) {
        handle = nullptr;
    } else if constexpr (std::is_same_v<T, SceneObject>) {
        handle = object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        handle = &object->GetTransform();
    } else {
        handle = object->GetComponent<T>();
    }
}

}  // namespace Platform
