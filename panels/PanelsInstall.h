#pragma once

// Fills the registries with what the panels folder provides: the nibs of the key kit (rocker,
// key groups). The entry point calls it once, in building order; tests call it too. Calling it
// again registers the same builders again.
void installPanels();
