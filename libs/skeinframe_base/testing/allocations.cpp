/*
 * Replaces every global operator new and delete. Each call to a new form adds one to a relaxed
 * atomic counter, which allocations() reads. The throwing forms report failure with
 * std::bad_alloc; the nothrow forms return malloc's result as is. The delete forms never touch the
 * count, and all of them release memory through std::free, which serves both malloc and
 * aligned_alloc blocks.
 */
#include "skeinframe_base/testing/allocations.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> count{0};

void* counted(std::size_t size, std::size_t align = 0) {
    count.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request still gets a real block, since operator new must not return null on
    // success.
    if (size == 0) size = 1;
    // For over-aligned requests, the size is rounded up to a multiple of the alignment, as
    // aligned_alloc needs: 100 bytes at alignment 64 become 128.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* counted_nothrow(std::size_t size) noexcept {
    count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

}  // namespace

namespace skeinframe::testing {
long allocations() noexcept { return count.load(std::memory_order_relaxed); }
}  // namespace skeinframe::testing

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t align) { return counted(size, static_cast<std::size_t>(align)); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_nothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_nothrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
