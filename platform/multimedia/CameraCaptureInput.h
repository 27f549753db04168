#pragma once

#include "platform/ui/CaptureInput.h"

#include <memory>

class QCamera;
class QCameraDevice;
class QMediaCaptureSession;
class QVideoSink;

// A camera of the machine (Qt Multimedia): while running, each video frame is signalled as a
// picture on the main thread.
class CameraCaptureInput final : public CaptureInput {
    Q_OBJECT

public:
    explicit CameraCaptureInput(const QCameraDevice& device, QObject* parent = nullptr);
    ~CameraCaptureInput() override;

    void start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override;

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
};
