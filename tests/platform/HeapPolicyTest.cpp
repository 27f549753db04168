#include "platform/core/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// Under the address sanitizer the allocator is the sanitizer's own, which has no such setting.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

// A block as a decoded picture is: written all over, so its pages are resident.
void* picture(size_t bytes)
{
    void* block = std::malloc(bytes);
    std::memset(block, 0x5a, bytes);
    return block;
}

// Screens open and close in turn, each with its picture, the first the largest (a splash
// picture, then smaller ones): with the policy applied, every freed picture goes back to the
// system, and none is left in the heap as free memory the process keeps. The pictures are made
// larger than all the free heap there is, so that what earlier tests of the binary left free
// cannot take them in.
TEST(HeapPolicyTest, PicturesOfClosedScreensAreGivenBack)
{
    if (kSanitizerAllocator) {
        EXPECT_FALSE(HeapPolicy::apply()) << "the policy claims a setting the sanitizer's allocator does not have";
        GTEST_SKIP() << "the address sanitizer's allocator keeps memory its own way";
    }
    ASSERT_TRUE(HeapPolicy::apply());
    constexpr size_t kMb = 1024 * 1024;
    const size_t freeHeap = mallinfo2().fordblks;
    std::free(picture(freeHeap + 4 * kMb));
    const struct mallinfo2 before = mallinfo2();
    for (const size_t size : {3 * kMb, 2 * kMb, 1 * kMb, 600 * 1024UL, 200 * 1024UL}) {
        void* shown = picture(freeHeap + size);
        const struct mallinfo2 open = mallinfo2();
        EXPECT_GE(open.hblkhd - before.hblkhd, freeHeap + size) << size << " bytes came from the heap, not a mapping of its own";
        std::free(shown);
        const struct mallinfo2 closed = mallinfo2();
        EXPECT_EQ(closed.hblkhd, before.hblkhd) << size;
        EXPECT_LT(closed.fordblks, before.fordblks + 64 * 1024) << size << " bytes stayed in the heap after the screen closed";
    }
}

} // namespace
