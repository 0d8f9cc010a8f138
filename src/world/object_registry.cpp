#include "world/object_registry.h"

#include <limits>
#include <unordered_map>

namespace {

struct Registry {
    ObjectId counter = 0;
    std::unordered_map<ObjectId, Object*> objects;

    // Ids only grow. Should the counter ever run past the largest id (some hundred
    // hours of play in one run), it starts again at 1 and passes over every id that
    // is still in use, so two objects never share one.
    ObjectId Next() {
        do {
            counter = counter == std::numeric_limits<ObjectId>::max() ? 1 : counter + 1;
        } while (objects.contains(counter));
        return counter;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ObjectId ObjectRegistry::Register(Object* object) {
    Registry& registry = TheRegistry();
    const ObjectId id = registry.Next();
    registry.objects[id] = object;
    return id;
}

void ObjectRegistry::Unregister(ObjectId id, const Object* object) {
    auto& objects = TheRegistry().objects;
    const auto it = objects.find(id);
    if (it != objects.end() && it->second == object) objects.erase(it);
}

void ObjectRegistry::SkipId() { TheRegistry().Next(); }

Object* ObjectRegistry::Find(ObjectId id) {
    const auto& objects = TheRegistry().objects;
    const auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
}

size_t ObjectRegistry::Size() { return TheRegistry().objects.size(); }

void ObjectRegistry::ResetForTests(ObjectId lastId) {
    Registry& registry = TheRegistry();
    registry.objects.clear();
    registry.counter = lastId;
}

Object* FindObjectById(ObjectId id) { return ObjectRegistry::Find(id); }
