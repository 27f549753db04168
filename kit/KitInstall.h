#pragma once

// Puts the kit's rules for every navigation bar and scroll view in place (the bar's fixed
// height while the status bar is hidden, the swipe-back beside a scroll view's own pan) and
// gives the engine's facade the swipe-back stack for the module pages that live in one. Called
// by the entry point first of the folders, and by tests.
void installKit();
