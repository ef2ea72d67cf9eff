// Replaces the global operator new and delete of the test program that links
// it: each block carries its size in front, so that the bytes held are known.
#include "memory_budget.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The size needs only part of this; the full maximum alignment keeps the pointer behind the header
// as well aligned as malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Counts the bytes asked for, without the headers.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> limit{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> base{0};
std::atomic<std::size_t> peak{0};

void* Take(std::size_t size) noexcept {
    const std::size_t now = held.load() + size;
    if (now < size || now > limit.load()) return nullptr;
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
    *static_cast<std::size_t*>(block) = size;
    const std::size_t after = held.fetch_add(size) + size;
    // A failed exchange reloads top, so the loop ends once this amount is stored or another thread
    // has recorded a higher one.
    for (std::size_t top = peak.load(); after > top && !peak.compare_exchange_weak(top, after);) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Give(void* pointer) noexcept {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - kHeader;
    held.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* TakeOrThrow(std::size_t size) {
    void* block = Take(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

// With 1000 bytes held and a budget of 200, the limit becomes 1200: 200 more bytes pass, 201 fail.
// This state is shared by the whole program, so budgets must not overlap: a second would move the
// base, and its end would lift the limit for both.
MemoryBudget::MemoryBudget(std::size_t budget) {
    base = held.load();
    peak = base.load();
    limit = base.load() + budget;
}

MemoryBudget::~MemoryBudget() { limit = std::numeric_limits<std::size_t>::max(); }

std::size_t MemoryBudget::Peak() const { return peak.load() - base.load(); }

// These forms have to be replaced together: Give reads the size in front of the block, which only
// Take puts there.
void* operator new(std::size_t size) { return TakeOrThrow(size); }
void* operator new[](std::size_t size) { return TakeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* pointer) noexcept { Give(pointer); }
void operator delete[](void* pointer) noexcept { Give(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Give(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Give(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Give(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Give(pointer); }
