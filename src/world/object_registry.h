// Object ids and the registry that maps them to objects. Scripts name objects
// only by id, so every lookup goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

using ObjectId = int32_t;

class ObjectRegistry {
public:
    // Takes the next id from the counter and maps it to the object.
    static ObjectId Register(Object* object);
    // Drops the entry, but only while it still maps to this object.
    static void Unregister(ObjectId id, const Object* object);
    // Moves the counter on by one without using the id.
    static void SkipId();
    // The object registered under the id, or null.
    static Object* Find(ObjectId id);
    static size_t Size();
    // Empties the registry and restarts the counter after lastId, so that the next
    // id is lastId + 1. For tests: ids are program-wide and only ever grow.
    static void ResetForTests(ObjectId lastId = 0);
};

// The registered object, or null when no object has that id now.
Object* FindObjectById(ObjectId id);
