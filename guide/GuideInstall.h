#pragma once

// Registers this folder's screens with the facade and the scene registry: the live channel list
// as the module page "ch_ctrl" and the channel schedule as a scene. Called by the entry point
// after installSetup(), and by tests.
void installGuide();

// Where the guide's scenes are registered.
inline constexpr auto kGuideStoryboard = "Guide";
