#pragma once

// Registers this folder's screens with the facade and the scene registry: the accessory and
// device type steps of the add-remote flow under their nib names, the flow's shared state as the
// keeper of its completion, the operator chooser and its all-cities page under their nib names,
// and the channel table download of ProviderHelper. Called by the entry point after installPanels(), and by tests.
void installSetup();
