#pragma once

#include <QtGlobal>

// Numbers the turns of the application thread's event loop. Within one turn (one tap's handler,
// one screen made) nothing else runs on that thread, so a state asked of the system once in it
// (a file's change time, a store's version) can be kept until the loop turns again: a screen
// that asks the same thing for every key then asks the system once.
class LoopTurn final {
public:
    LoopTurn() = delete;

    // True on the thread whose event loop counts the turns (the application's, once it exists).
    [[nodiscard]] static bool applies();
    // The current turn's number (only where applies()). The first ask in a turn arranges that
    // the next turn has another number; turns nobody asked in are not counted.
    [[nodiscard]] static quint64 current();
};
