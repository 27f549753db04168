#pragma once

// Puts the app's rules for every navigation bar and scroll view in place. Called by the entry
// point after installEngineScreens(), and by tests.
void installApp();
