#pragma once

// Registers this folder's screens with the facade and the scene registry: the accessory and
// device type steps of the add-remote flow under their nib names, and the flow's shared state
// as the keeper of its completion. Called by the entry point after installPanels(), and by tests.
void installSetup();
