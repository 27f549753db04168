#pragma once

#include <QString>

// How the desktop knows the app: the name of its desktop entry (corvex.desktop, which the install
// puts where desktops look) and its icon, shown by the window's frame, the task bar and its
// notifications.
namespace DesktopIdentity {

inline constexpr auto kDesktopEntry = "corvex";

// The app's icon among its resources ("" when the resources lack it).
[[nodiscard]] QString iconPath();

// Names the app's desktop entry and gives every window of the application the app's icon.
// Call once the application object exists.
void apply();

} // namespace DesktopIdentity
