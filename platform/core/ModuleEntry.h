#pragma once

#include <QLibrary>

// One entry point of a module loaded at run time: its name and its type, both taken from the
// function's one declaration, which the module that defines it and the callers that look it up
// include alike (CORVEX_MODULE_ENTRY). A definition in the module whose signature differs from
// the declaration does not compile (C functions cannot be overloaded), and a caller cannot call
// the entry with another type than the declared one.
template <class Function>
struct ModuleEntry {
    const char* name;

    // The entry in a loaded library; null when the library has none of that name.
    [[nodiscard]] Function* in(QLibrary& library) const { return reinterpret_cast<Function*>(library.resolve(name)); }
};

// The entry point of a declared function: ModuleEntry<its type>{"its name"}.
#define CORVEX_MODULE_ENTRY(function) ModuleEntry<decltype(function)>{#function}
