// A fixed set of objects of one class, built once: those in play in a list in
// spawn order, the others in a queue that hands them out from the front and takes
// them back at the back, so objects are reused in rotation. Nothing is allocated
// for objects during play; a spawn from an empty queue gets nothing.
//
// Walks over the live list may run while objects are spawned (appended, and reached
// by the same walk); an object is taken out only at the walker's own position
// (Release(iterator)) or outside any walk (Release(object)).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <vector>

template <class T>
class ObjectPool {
public:
    using LiveList = std::list<T*>;
    using Iterator = typename LiveList::iterator;

    // size objects, each default-built (dead, with its own id), all free in array order.
    explicit ObjectPool(int32_t size)
        : objects_(new T[static_cast<size_t>(size > 0 ? size : 0)]),
          size_(size > 0 ? size : 0),
          where_(static_cast<size_t>(size_)),
          inPlay_(static_cast<size_t>(size_), false) {
        for (int32_t i = 0; i < size_; ++i) free_.push_back(&objects_[static_cast<size_t>(i)]);
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The front of the free queue, now in play and alive; null when none is free.
    T* Acquire() {
        if (free_.empty()) return nullptr;
        T* object = free_.front();
        free_.pop_front();
        const size_t slot = SlotOf(object);
        where_[slot] = live_.insert(live_.end(), object);
        inPlay_[slot] = true;
        object->SetDead(false);
        return object;
    }

    // Returns the object under the walker to the pool; the walk goes on at the result.
    Iterator Release(Iterator it) {
        T* object = *it;
        const size_t slot = SlotOf(object);
        assert(inPlay_[slot]);
        inPlay_[slot] = false;
        object->SetDead(true);
        free_.push_back(object);
        return live_.erase(it);
    }

    // Returns an object in play to the pool; one that is not in play is left alone,
    // so no object can reach the free queue twice.
    void Release(T* object) {
        const size_t slot = SlotOf(object);
        if (slot >= inPlay_.size() || !inPlay_[slot]) return;
        Release(where_[slot]);
    }

    // Every object in play, in spawn order.
    void ReleaseAll() {
        for (auto it = live_.begin(); it != live_.end();) it = Release(it);
    }

    LiveList& GetLive() { return live_; }
    const LiveList& GetLive() const { return live_; }
    int32_t GetSize() const { return size_; }
    size_t GetFreeCount() const { return free_.size(); }
    const std::deque<T*>& GetFree() const { return free_; }
    bool IsInPlay(const T* object) const {
        const size_t slot = SlotOf(object);
        return slot < inPlay_.size() && inPlay_[slot];
    }
    T& operator[](int32_t i) { return objects_[static_cast<size_t>(i)]; }

private:
    // The array index of an object of this pool; past the end for any other object.
    size_t SlotOf(const T* object) const {
        const T* first = objects_.get();
        const std::less<const T*> before;
        if (before(object, first) || !before(object, first + size_)) return static_cast<size_t>(size_);
        return static_cast<size_t>(object - first);
    }

    std::unique_ptr<T[]> objects_;
    int32_t size_;
    LiveList live_;
    std::deque<T*> free_;
    std::vector<Iterator> where_;  // each object's node in the live list while in play
    std::vector<bool> inPlay_;
};
