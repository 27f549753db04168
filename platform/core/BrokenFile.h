#pragma once

#include <QString>

// A file of the data folder the app cannot read whole (cut short, of another format, no file at
// all) is never written over: it is kept beside where it was, renamed with the date and time,
// so the user (or support) still has what it held.
namespace BrokenFile {

// Renames whatever stands at the path to "<path>.broken-<yyyyMMdd-HHmmss>" (with a number
// after it when that name is taken) and answers the new name; empty when it could not be
// renamed, and the path then still holds it.
[[nodiscard]] QString moveAside(const QString& path);

} // namespace BrokenFile
