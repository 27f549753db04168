#pragma once

#include <QStringList>

// Where a module loaded at run time is looked for: next to the program, one folder up (the test
// binaries) and in ../lib/corvex (an installed app), unless an environment variable names the
// file.
class ModuleFiles final {
public:
    [[nodiscard]] static QStringList candidates(const char* fileName, const char* pathVariable);
};
