#pragma once

#include "tests/support/ProgressWait.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// The stand-in server as its own program on a free port, its log (one line per request) in a
// file the roads read.
class StandInProcess final {
public:
    explicit StandInProcess(QString logPath);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // Starts it (with `environment` on top of the test's) and waits until it listens; false when
    // it does not.
    bool start(const QProcessEnvironment& environment = {});
    [[nodiscard]] QString baseUrl() const { return m_baseUrl; }
    [[nodiscard]] QString logPath() const { return m_logPath; }
    // The request lines logged so far.
    [[nodiscard]] QStringList requestLines() const;
    // Waits until a logged request line contains `part`, while `wait` (the app's signs of
    // progress, the log among them) goes on.
    bool waitForRequest(const QString& part, ProgressWait wait) const;

private:
    QString m_logPath;
    QString m_baseUrl;
    std::unique_ptr<QProcess> m_process;
};
