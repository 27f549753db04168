#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// Where a capture session's pictures come from: the camera, or a stand-in that shows a picture
// or already knows the code's text. Runs on the main thread; what it captures is signalled.
class CaptureInput : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;

signals:
    // A picture for the preview and for the code reader.
    void frameCaptured(const QImage& frame);
    // A code's text read without a picture (the stand-in given a text).
    void codeRead(const QString& text);
};
