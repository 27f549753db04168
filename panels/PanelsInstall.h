#pragma once

// Fills the nib and scene registries (and the facade's registries) with the remote panels'
// screens and views. The entry point calls it at start-up, after the engine's and the app's;
// tests call the same function. Calling it again replaces the same entries.
void installPanels();
