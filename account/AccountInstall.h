#pragma once

// Registers this folder's screens and services: the login and profile layouts, the sharing
// platforms, the session id of the content road and the in-app browser of the screens below.
// Called by the entry point after installKit(), and by tests.
void installAccount();
