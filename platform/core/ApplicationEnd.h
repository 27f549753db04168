#pragma once

#include <functional>

// Work that has to run while Qt still stands when the application object goes. The shared
// instances made on first use (the seams' own) are let go here: one that holds a database
// connection, a widget or another Qt handle must not wait for the C++ run-time's exit handlers,
// which run after main returned, when Qt's own registries (the database connections, the
// widgets) are already gone.
//
// Safe from any thread. Without an application object nothing is run.
class ApplicationEnd final {
public:
    ApplicationEnd() = delete;

    // Runs `work` when the application object is destroyed, the last added first.
    static void add(std::function<void()> work);
    // Runs what was added until nothing is left, the last added first; work added while this
    // runs is run too. The application object's end calls it.
    static void runNow();
};
