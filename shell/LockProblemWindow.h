#pragma once

#include "platform/net/SingleInstance.h"

#include <QString>

class QMessageBox;

// The window a start shows when the data folder's lock file stops it (damaged, or one it cannot
// open): what is wrong in the app's words, the file's path, and the details as the system gave
// them. A start from a launcher has no terminal; this is all its user sees.
namespace LockProblemWindow {

// The words for a claim that stopped the start (Damaged or Unusable); empty for any other.
[[nodiscard]] QString words(SingleInstance::Claim claim, const QString& lockPath);
// The window, not shown yet: the caller shows it and waits for the user to close it.
[[nodiscard]] QMessageBox* make(SingleInstance::Claim claim, const QString& lockPath, const QString& details);

} // namespace LockProblemWindow
