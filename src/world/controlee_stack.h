// The objects that the enemy-module script functions act on: every such call
// acts on the top entry. The world pushes an object around each resume of its
// coroutine and each hook call made on it; scripts may push an object by id.
// Entries are links, not owners: an entry whose object has since been reused
// or destroyed reads as null.
#pragma once

#include <cstddef>

#include "world/object_registry.h"

class Object;

// An object: push it; null: pop the top (nothing when the stack is empty).
void RegistObject(Object* object);
// Pushes the object registered under the id (a dead one not yet reused counts);
// false and no change when there is none.
bool PushControlee(ObjectId id);
// Pops the top; nothing when the stack is empty.
void PopControlee();
void ClearControleeStack();
// The top entry's object; null when the stack is empty or that object is gone.
Object* GetControleeTop();
size_t GetControleeStackSize();

// Pushes an object for the length of one script call and then puts the stack back
// to the height it had before, so that a push a script forgot to pop cannot outlive
// the call it was made in.
class ControleeScope {
public:
    explicit ControleeScope(Object* object);
    ~ControleeScope();
    ControleeScope(const ControleeScope&) = delete;
    ControleeScope& operator=(const ControleeScope&) = delete;

private:
    size_t height_;
};
