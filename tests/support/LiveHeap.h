#pragma once

#include <cstdint>

namespace corvex::test {

// The blocks the program holds from the allocator, counted as they are handed out and given
// back (malloc and its kin are wrapped in the benchmark binary): what is live, without the
// freed blocks glibc keeps per thread for reuse, which its own figures count as in use.
// Sizes are the blocks' usable sizes (malloc_usable_size), so a block counts as the heap
// holds it. Blocks go on to the next allocator in line, so heaptrack still sees every one.
class LiveHeap final {
public:
    LiveHeap() = delete;

    [[nodiscard]] static std::int64_t bytes();
    [[nodiscard]] static std::int64_t blocks();
};

} // namespace corvex::test
