#include "tests/support/LiveHeap.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

// glibc's own entry points, used while the next allocator in line is being looked up (dlsym
// itself allocates).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<std::int64_t> g_bytes{0};
std::atomic<std::int64_t> g_blocks{0};

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);
using MemalignFn = void* (*)(size_t, size_t);

// The allocator after this binary in the lookup order: glibc's, or a profiler preloaded
// (heaptrack), which then records the blocks as if nothing stood between.
struct Next {
    MallocFn malloc = __libc_malloc;
    CallocFn calloc = __libc_calloc;
    ReallocFn realloc = __libc_realloc;
    FreeFn free = __libc_free;
    MemalignFn memalign = __libc_memalign;
};

constexpr Next kLibc{};
Next g_next;
std::atomic<int> g_resolved{0}; // 0: not yet, 1: being looked up, 2: done

template<typename Fn>
Fn nextOr(const char* name, Fn fallback)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    return symbol ? reinterpret_cast<Fn>(symbol) : fallback;
}

const Next& next()
{
    if (g_resolved.load(std::memory_order_acquire) == 2)
        return g_next;
    int expected = 0;
    if (!g_resolved.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
        return expected == 2 ? g_next : kLibc; // looked up on another thread, or dlsym allocating
    Next found;
    found.malloc = nextOr<MallocFn>("malloc", __libc_malloc);
    found.calloc = nextOr<CallocFn>("calloc", __libc_calloc);
    found.realloc = nextOr<ReallocFn>("realloc", __libc_realloc);
    found.free = nextOr<FreeFn>("free", __libc_free);
    found.memalign = nextOr<MemalignFn>("memalign", __libc_memalign);
    g_next = found;
    g_resolved.store(2, std::memory_order_release);
    return g_next;
}

void counted(void* block)
{
    if (block) {
        g_bytes.fetch_add(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
        g_blocks.fetch_add(1, std::memory_order_relaxed);
    }
}

void uncounted(void* block)
{
    if (block) {
        g_bytes.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
        g_blocks.fetch_sub(1, std::memory_order_relaxed);
    }
}

} // namespace

// Every way to get or give back a block is wrapped, so that none is counted out without having
// been counted in (glibc calls these through the same symbols as the program).
extern "C" {

void* malloc(size_t size)
{
    void* block = next().malloc(size);
    counted(block);
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = next().calloc(count, size);
    counted(block);
    return block;
}

void free(void* block)
{
    uncounted(block);
    next().free(block);
}

void* realloc(void* block, size_t size)
{
    if (!block)
        return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::int64_t before = std::int64_t(malloc_usable_size(block));
    void* moved = next().realloc(block, size);
    if (moved) // on failure the old block stays as it was
        g_bytes.fetch_add(std::int64_t(malloc_usable_size(moved)) - before, std::memory_order_relaxed);
    return moved;
}

void* reallocarray(void* block, size_t count, size_t size)
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

void* memalign(size_t alignment, size_t size)
{
    void* block = next().memalign(alignment, size);
    counted(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size)
{
    return memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(size_t size)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}

} // extern "C"

namespace corvex::test {

std::int64_t LiveHeap::bytes()
{
    return g_bytes.load(std::memory_order_relaxed);
}

std::int64_t LiveHeap::blocks()
{
    return g_blocks.load(std::memory_order_relaxed);
}

} // namespace corvex::test
