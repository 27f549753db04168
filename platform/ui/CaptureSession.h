#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CaptureInput;
class SerialQueue;

// A code found in a captured picture.
struct MachineReadableCode {
    enum class Kind { QRCode, Other };
    Kind kind = Kind::QRCode;
    QString text;
};

// A capture session with a code output: the input's pictures go to the preview (frameArrived,
// main thread) and are searched for QR codes on the output's serial queue; what is found is
// handed to the output's handler on that queue. One picture is searched at a time: frames that
// come while one is being read are shown but not searched. Nothing is handed over once the
// session has stopped. Made and driven on the main thread.
class CaptureSession final : public QObject {
    Q_OBJECT

public:
    using CodesHandler = std::function<void(const QList<MachineReadableCode>& codes)>;

    explicit CaptureSession(QObject* parent = nullptr);
    ~CaptureSession() override;

    // The session owns the input; a second input replaces the first.
    void setInput(std::unique_ptr<CaptureInput> input);
    // Codes are searched and handed over on the queue, which the caller keeps alive.
    void setCodesOutput(CodesHandler handler, std::shared_ptr<SerialQueue> queue);

    void startRunning();
    // Also from the output's queue (a detection stops the session there).
    void stopRunning();
    [[nodiscard]] bool isRunning() const;

signals:
    void frameArrived(const QImage& frame);

private:
    struct Output;

    void search(const QImage& frame);
    void deliver(const QString& text);

    std::unique_ptr<CaptureInput> m_input;
    std::shared_ptr<Output> m_output;
};
