// The multimedia module's entry points, looked up by name by the floors that use them (see
// platform/core/MultimediaModule.h), each declared once on its floor. Each hands back a new object
// the caller owns, or null.
#include "platform/audio/AudioModuleEntries.h"
#include "platform/media/MediaModuleEntries.h"
#include "platform/multimedia/CameraCaptureInput.h"
#include "platform/multimedia/PulseAudioRoute.h"
#include "platform/multimedia/QtAudioOutput.h"
#include "platform/multimedia/QtMediaPlayer.h"
#include "platform/ui/CameraModuleEntries.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QtGlobal>

extern "C" {

// The machine's default sound device; null when it has none. Main thread only (the device list
// is a Qt object of that thread).
Q_DECL_EXPORT AudioOutput* corvex_multimedia_make_audio_output()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    return device.isNull() ? nullptr : new QtAudioOutput(device);
}

// The route as the sound server reports it; null in a build without PulseAudio.
Q_DECL_EXPORT AudioRoute* corvex_multimedia_make_audio_route()
{
#ifdef CORVEX_HAS_PULSE
    return new PulseAudioRoute();
#else
    return nullptr;
#endif
}

Q_DECL_EXPORT MediaPlayer* corvex_multimedia_make_media_player()
{
    return new QtMediaPlayer();
}

// The machine's first camera; null when it has none.
Q_DECL_EXPORT CaptureInput* corvex_multimedia_make_camera_input()
{
    const QCameraDevice camera = QMediaDevices::defaultVideoInput();
    return camera.isNull() ? nullptr : new CameraCaptureInput(camera);
}

} // extern "C"
