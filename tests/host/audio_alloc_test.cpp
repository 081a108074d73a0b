// Nothing on the audio thread allocates or locks. This test binary replaces malloc and its kin
// and the pthread lock calls; the plug-in's own code (and the C++ library it calls) reaches
// them through the process's symbol lookup, so every allocation or lock it makes while the
// calling thread counts is seen here. Under AddressSanitizer, whose runtime is the process's
// malloc, its allocator's hook counts the allocations instead.

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "test_host.hpp"

#if defined(__SANITIZE_ADDRESS__)
// Called by the sanitizer's allocator for every block it hands out (g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, std::size_t),
                                                         void (*on_free)(const volatile void*));
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}
#endif

namespace {

thread_local bool counting = false;
std::atomic<int> allocations{0};
std::atomic<int> locks{0};

void note_allocation() {
    if (counting) ++allocations;
}
void note_lock() {
    if (counting) ++locks;
}

// The C library's own function behind one we replace, looked up on first use (libraries lock
// before this file's static objects exist, so a plain static would come too late).
template <class F>
F next_symbol(std::atomic<F>& slot, const char* name) {
    F f = slot.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        slot.store(f, std::memory_order_release);
    }
    return f;
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwFn = int (*)(pthread_rwlock_t*);
std::atomic<MutexFn> real_lock{nullptr};
std::atomic<MutexFn> real_trylock{nullptr};
std::atomic<RwFn> real_rdlock{nullptr};
std::atomic<RwFn> real_wrlock{nullptr};

#if defined(__SANITIZE_ADDRESS__)
void count_malloc(const volatile void*, std::size_t) { note_allocation(); }
void count_free(const volatile void*) {}
#endif

}  // namespace

extern "C" {
#if !defined(__SANITIZE_ADDRESS__)
void* malloc(std::size_t n) {
    note_allocation();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    note_allocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    note_allocation();
    return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    note_allocation();
    return __libc_memalign(align, n);
}
void* memalign(std::size_t align, std::size_t n) {
    note_allocation();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    note_allocation();
    *out = __libc_memalign(align, n);
    return *out ? 0 : ENOMEM;
}
#endif
int pthread_mutex_lock(pthread_mutex_t* m) {
    note_lock();
    return next_symbol(real_lock, "pthread_mutex_lock")(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
    note_lock();
    return next_symbol(real_trylock, "pthread_mutex_trylock")(m);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l) {
    note_lock();
    return next_symbol(real_rdlock, "pthread_rwlock_rdlock")(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l) {
    note_lock();
    return next_symbol(real_wrlock, "pthread_rwlock_wrlock")(l);
}
}

namespace host {
namespace {

// Counts the allocations and locks of the calling thread while it lives.
struct Counting {
    Counting() {
#if defined(__SANITIZE_ADDRESS__)
        [[maybe_unused]] static const int hooked = __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free);
#endif
        allocations = 0;
        locks = 0;
        counting = true;
    }
    ~Counting() { counting = false; }
};

TEST(AudioThread, TheCountersSeeAllocationsAndLocks) {
    {
        const Counting c;
        void* volatile p = std::malloc(16);
        std::free(p);
        pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
        pthread_mutex_lock(&m);
        pthread_mutex_unlock(&m);
    }
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(locks, 1);
}

TEST(AudioThread, TheCountersSeeThePluginsOwnAllocationsAndLocks) {
    TestHost host;
    int allocated = 0, locked = 0;
    {
        Plugin plugin(host);
        const Counting c;
        ASSERT_TRUE(plugin.save());  // the blob is made inside the library
        entry().init("");            // the entry's mutex
        entry().deinit();
        allocated = allocations;
        locked = locks;
    }
    EXPECT_GT(allocated, 0);
    EXPECT_GT(locked, 0);
}

TEST(AudioThread, ProcessAndFlushNeitherAllocateNorLock) {
    TestHost host;
    Plugin plugin(host);
    ASSERT_TRUE(plugin.activate(48000, 4096));
    // Everything the blocks need is made before counting starts.
    std::vector<StereoBlock> blocks;
    for (std::uint32_t frames : {1u, 64u, 333u, 4096u}) blocks.emplace_back(frames, false);
    for (auto& b : blocks)
        for (std::uint32_t i = 0; i < b.frames; ++i) b.in[0][i] = b.in[1][i] = static_cast<float>(std::sin(0.01 * i));
    InputList in;
    for (clap_id id = 1; id <= 10; ++id) in.value(id - 1, id, 0.5 * id);
    in.value(200, 4, 2.5).value(5000, 7, 50);
    InputList none;
    OutputList out;
    out.events.reserve(4096);

    int allocated = 0, locked = 0;
    {
        const Counting c;
        for (int round = 0; round < 20; ++round) {
            for (auto& b : blocks) {
                plugin.process(b, round % 2 ? in : none, out);
            }
            plugin.flush(in, out);
        }
        allocated = allocations;
        locked = locks;
    }
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(locked, 0);
    EXPECT_TRUE(host.log().empty());
}

}  // namespace
}  // namespace host
