// This test program's operator new, replaced to fail on demand: while an
// AllocationLimit lives, the first allocation that would pass the given
// number of bytes (counted from its start) throws std::bad_alloc, as a large
// one does in a game whose address space is used up; the smaller ones that
// follow (the report of the failure) succeed again. The replacement is for this program alone: the
// sanitizer's own new and delete keep their checks in every other one, and an
// address-space limit cannot work beside the sanitizer's shadow memory.
#pragma once

#include <cstddef>

class AllocationLimit {
public:
    explicit AllocationLimit(size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // Whether an allocation has been refused since the last limit began.
    static bool Reached();
};
