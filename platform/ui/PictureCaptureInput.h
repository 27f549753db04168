#pragma once

#include "platform/ui/CaptureInput.h"

#include <QImage>
#include <QString>

// The camera's stand-in: once started it "films" one still picture (a QR code held in front of
// the lens), or reads one given text as if a code had been seen. Nothing comes before start()
// returns; the capture arrives on the next turn of the event loop.
class PictureCaptureInput final : public CaptureInput {
    Q_OBJECT

public:
    enum class Content { Picture, Text };

    PictureCaptureInput(Content content, QImage picture, QString text, QObject* parent = nullptr);

    void start() override;
    void stop() override;
    [[nodiscard]] bool isRunning() const override { return m_running; }

private:
    Content m_content;
    QImage m_picture;
    QString m_text;
    bool m_running = false;
    quint64 m_generation = 0; // a stop cancels the capture queued by the start before it
};
