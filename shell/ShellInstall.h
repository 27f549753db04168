#pragma once

// Registers the shell's screens (the welcome guide, the drawer menu). Called by the entry point
// last of the folders, and by tests.
void installShell();
