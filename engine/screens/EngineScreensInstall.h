#pragma once

// Registers the engine's screens: the facade, with its accessory chooser watching the audio
// route. The entry point calls each folder's install function in building order, after the
// platform's audio is installed; tests call the ones they need. Nothing registers itself.
void installEngineScreens();
