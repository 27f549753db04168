#pragma once

#include "platform/core/ModuleEntry.h"
#include "platform/ui/CaptureInput.h"

// The multimedia module's entry point for the camera, declared once for the module and its
// callers: the machine's first camera as a new input the caller owns; null when it has none.
extern "C" {
CaptureInput* corvex_multimedia_make_camera_input();
}

struct CameraModuleEntries {
    static constexpr auto kMakeCameraInput = CORVEX_MODULE_ENTRY(corvex_multimedia_make_camera_input);
};
