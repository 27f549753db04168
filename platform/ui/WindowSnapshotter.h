#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Writes a PNG of a window whenever what it shows changes, so the app can be looked at on a
// machine without a display.
class WindowSnapshotter final : public QObject {
    Q_OBJECT

public:
    WindowSnapshotter(QWidget* window, QString filePath, QObject* parent = nullptr);
    ~WindowSnapshotter() override;

    // Grabs the window now; writes the file when the picture differs from the last one written.
    bool snapshot();
    [[nodiscard]] QString filePath() const { return m_path; }

private:
    QPointer<QWidget> m_window;
    QString m_path;
    QByteArray m_lastDigest;
    quint64 m_task = 0;
};
