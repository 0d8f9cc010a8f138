// A link to an object that is kept across frames. Pool objects are reused under
// new ids, so the link remembers the id it was made with and resolves only while
// that id still names the same object: a reused or destroyed object reads as gone.
#pragma once

#include "world/object_registry.h"

template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    // Null gives an empty link. T must be a complete class derived from Object here.
    explicit ObjectRef(T* object) : object_(object), id_(object ? object->GetId() : 0) {}

    // The object, or null when the link is empty or the object is gone.
    T* Get() const {
        if (!object_ || FindObjectById(id_) != static_cast<const Object*>(object_)) return nullptr;
        return object_;
    }
    // Whether a link was made, whether or not its object is still there.
    bool IsSet() const { return object_ != nullptr; }
    ObjectId GetId() const { return id_; }

private:
    T* object_ = nullptr;
    ObjectId id_ = 0;
};
