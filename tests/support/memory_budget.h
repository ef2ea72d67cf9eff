// A budget for the memory the program holds through operator new, for tests
// that must see what a rewrite costs and how it fails when memory runs out,
// as it does under a capped address space.
#pragma once

#include <cstddef>

/// While it lives, an allocation that would make the bytes held exceed
/// those held at its start by more than `budget` fails with std::bad_alloc.
/// Records the highest amount held above the start.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t budget);
    ~MemoryBudget();
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    /// The most held above the start so far.
    std::size_t Peak() const;
};
