#pragma once

// Puts the app's rules for every navigation bar and scroll view in place. Called by the entry
// point first of the folders, and by tests.
void installApp();
