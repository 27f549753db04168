/*
 * Wires the camera into a capture session whose video sink hands every frame to a lambda; start,
 * stop and isRunning all go to the camera, and frames arriving while it is not active are dropped.
 */
#include "platform/multimedia/CameraCaptureInput.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

CameraCaptureInput::CameraCaptureInput(const QCameraDevice& device, QObject* parent)
    : CaptureInput(parent)
    , m_session(std::make_unique<QMediaCaptureSession>())
    , m_camera(std::make_unique<QCamera>(device))
    , m_sink(std::make_unique<QVideoSink>())
{
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    // Frames may come from the camera's own thread; the context object brings them to ours.
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!isRunning())
            return;
        const QImage picture = frame.toImage();
        // A frame that cannot be converted gives a null image and is not signalled.
        if (!picture.isNull())
            emit frameCaptured(picture);
    });
}

CameraCaptureInput::~CameraCaptureInput()
{
    // Stops the camera before the owned sink, camera and session are destroyed.
    stop();
}

void CameraCaptureInput::start()
{
    m_camera->start();
}

void CameraCaptureInput::stop()
{
    m_camera->stop();
}

bool CameraCaptureInput::isRunning() const
{
    return m_camera->isActive();
}
