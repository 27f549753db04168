#pragma once

// Registers this folder's screens with the facade and the scene registry. Called by the entry
// point after installPanels(), and by tests. Nothing to register yet.
void installSetup();
