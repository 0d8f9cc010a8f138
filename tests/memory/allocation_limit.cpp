/*
 * Replaces the program's global operator new and delete with malloc and free, and lets an
 * AllocationLimit put a byte budget on them. While the limit is on, each allocation takes its size
 * out of g_left. The first allocation too large for what is left is refused: it sets g_reached and
 * turns the limit off, so every later allocation succeeds again. Freeing never gives bytes back to
 * the budget.
 */
#include "memory/allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_limited{false};
std::atomic<bool> g_reached{false};
std::atomic<size_t> g_left{0};

// Null when the limit refuses the allocation.
void* Allocate(size_t size) {
    if (g_limited.load(std::memory_order_relaxed)) {
        size_t left = g_left.load(std::memory_order_relaxed);
        // On failure compare_exchange_weak reloads left, so the size check repeats against the
        // current value. For example, a 16 MiB budget with 10 MiB already taken leaves 6 MiB, and
        // an 8 MiB request is then refused.
        do {
            if (size > left) {
                g_reached = true;
                g_limited = false;
                return nullptr;
            }
        } while (!g_left.compare_exchange_weak(left, left - size, std::memory_order_relaxed));
    }
    // A zero-byte request still gets a real block, because a null from malloc(0) would be read as
    // a refusal and thrown as bad_alloc.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

}  // namespace

// The budget and the flag are reset before the limit switches on, so the first limited allocation
// counts from the new budget.
AllocationLimit::AllocationLimit(size_t bytes) {
    g_left = bytes;
    g_reached = false;
    g_limited = true;
}

AllocationLimit::~AllocationLimit() { g_limited = false; }

// g_reached is not cleared when the limit ends, so it can still be read after the limit's scope
// has closed.
bool AllocationLimit::Reached() { return g_reached; }

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
