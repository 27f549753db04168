#pragma once

// Which Qt Multimedia backend plays the streams. The GStreamer backend hangs on this system's
// incomplete plugin set while opening a video; the FFmpeg backend plays the same files. The
// choice is an environment variable Qt reads once, so the entry points make it before the
// application object exists; an explicit QT_MEDIA_BACKEND is left alone.
class MediaBackend final {
public:
    MediaBackend() = delete;

    static void chooseBeforeApplication();
};
