#pragma once

// Registers this folder's screens with the facade and the scene registry: the live channel list
// as the module page "ch_ctrl", the channel schedule as a scene and the detail's remote side panel
// as the nib "DetailRightSideViewController". Called by the entry point
// after installSetup(), and by tests.
void installGuide();

// Where the guide's scenes are registered.
inline constexpr auto kGuideStoryboard = "Guide";
