#pragma once

// How the process's allocator keeps memory. The app's large blocks are decoded pictures
// (0.5-4 MB each, made and freed as screens open and close). glibc maps such a block on its
// own, but once one is freed it raises that size limit to the freed block's size, so that the
// next pictures come from the heap, and what they leave when freed stays with the process as
// free heap (about 20 MB of resident memory after two rounds of every screen, never given
// back). apply() fixes the limit at glibc's own starting value: every picture-sized block is a
// mapping of its own and goes back to the system when freed.
class HeapPolicy final {
public:
    // Blocks of this size and above are mapped on their own.
    static constexpr int kMappedFrom = 128 * 1024;

    // Once, before the window is made; calling it again does nothing more. False where the
    // allocator offers no such setting.
    static bool apply();
};
