#pragma once

// The runner's count of heap allocations, for --stats: every allocation of the program goes
// through the global allocation functions, and this header replaces all of them with ones that
// count and take their memory from malloc and aligned_alloc (and give it back with free, so that
// every new meets its own delete). Replacement functions belong to one program, not to a
// library: include this header in exactly one source file of an executable, the runner's main.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace counting_new {

// Atomic, since the runs of a sweep allocate on several threads at once.
inline std::atomic<uint64_t> Allocations = 0;

inline void* Allocate(std::size_t size, std::size_t alignment) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    for (;;) {
        void* memory = alignment <= alignof(std::max_align_t)
                           ? std::malloc(size != 0 ? size : 1)
                           : std::aligned_alloc(alignment, rounded != 0 ? rounded : alignment);
        if (memory != nullptr) {
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

inline void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

} // namespace counting_new

/// The heap allocations made so far.
inline uint64_t CountedAllocations() {
    return counting_new::Allocations.load(std::memory_order_relaxed);
}

constexpr std::size_t DefaultAlignment = alignof(std::max_align_t);

void* operator new(std::size_t size) {
    return counting_new::Allocate(size, DefaultAlignment);
}
void* operator new[](std::size_t size) {
    return counting_new::Allocate(size, DefaultAlignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counting_new::AllocateOrNull(size, DefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counting_new::AllocateOrNull(size, DefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return counting_new::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return counting_new::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counting_new::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counting_new::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
