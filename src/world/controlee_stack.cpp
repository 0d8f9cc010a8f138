/*
 * Holds the controlee stack as one function-local deque built on first use; the free functions
 * push, pop and read its back, and ControleeScope records the height before its push so that its
 * destructor can pop back down to that height.
 */
#include "world/controlee_stack.h"

#include <deque>

#include "world/object.h"

namespace {

std::deque<ObjectRef<Object>>& Stack() {
    static std::deque<ObjectRef<Object>> stack;
    return stack;
}

}  // namespace

void RegistObject(Object* object) {
    if (object) {
        Stack().emplace_back(object);
    } else {
        PopControlee();
    }
}

bool PushControlee(ObjectId id) {
    Object* object = FindObjectById(id);
    if (!object) return false;
    Stack().emplace_back(object);
    return true;
}

void PopControlee() {
    if (!Stack().empty()) Stack().pop_back();
}

void ClearControleeStack() { Stack().clear(); }

Object* GetControleeTop() { return Stack().empty() ? nullptr : Stack().back().Get(); }

size_t GetControleeStackSize() { return Stack().size(); }

// With a null object the push becomes a pop, and the destructor, which only pops, does not put
// that entry back.
ControleeScope::ControleeScope(Object* object) : height_(Stack().size()) { RegistObject(object); }

ControleeScope::~ControleeScope() {
    while (Stack().size() > height_) Stack().pop_back();
}
