#include "platform/ui/UrlOpener.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/UiLog.h"

#include <QCoreApplication>

#include <memory>

namespace {

// How long an opener ended by the app's quitting may take to go.
constexpr int kEndOpenerMs = 1000;

// Ends an opener quietly: its program (a child the opener started) is not ended with it.
void endOpener(QProcess* process)
{
    process->disconnect();
    process->kill();
    process->waitForFinished(kEndOpenerMs);
}

} // namespace

UrlOpener::UrlOpener(Handler handler)
    : m_handler(std::move(handler))
{
}

UrlOpener::UrlOpener(Mode mode)
{
    if (mode == Mode::RecordOnly)
        m_handler = [](const QUrl&) { return true; };
}

UrlOpener::~UrlOpener()
{
    for (const QPointer<QProcess>& process : std::as_const(m_running)) {
        if (process) {
            endOpener(process);
            delete process;
        }
    }
}

UrlOpener& UrlOpener::instance()
{
    return *seam().get();
}

corvex::Seam<UrlOpener>& UrlOpener::seam()
{
    static corvex::Seam<UrlOpener> seam([] { return std::make_shared<UrlOpener>(); });
    return seam;
}

void UrlOpener::openURL(const QUrl& url, const Taken& taken)
{
    if (!url.isValid() || url.isEmpty()) {
        if (taken)
            taken(false);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_opened.append(url);
    }
    if (!m_handler) {
        openOnDesktop(url, taken);
        return;
    }
    const bool took = m_handler(url);
    if (taken)
        taken(took);
}

void UrlOpener::openOnDesktop(const QUrl& url, const Taken& taken)
{
    auto* process = new QProcess();
    process->setProgram(QString::fromLatin1(kDesktopOpener));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Not a pipe: the program the opener starts inherits these and may outlive the app.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    m_running.removeAll(nullptr);
    m_running.append(process);

    // Told once: by the opener's end, its failure to start or its still running.
    struct Answer {
        bool told = false;
        Scheduler::TaskId stillRunning = 0;
    };
    auto answer = std::make_shared<Answer>();
    const QString scheme = url.scheme();
    const auto tell = [answer, taken, scheme](bool took) {
        if (answer->told)
            return;
        answer->told = true;
        Scheduler::instance().cancel(answer->stillRunning);
        // The scheme only: a mail's address carries its text.
        if (!took)
            qCInfo(lcPlatformUi).noquote() << "No program of the desktop opened a" << scheme << "address";
        if (taken)
            taken(took);
    };
    QObject::connect(process, &QProcess::finished, process, [tell, process](int code, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [tell, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(false);
        process->deleteLater();
    });
    // The app's end ends an opener still running, before the application object goes.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [running = QPointer<QProcess>(process)] {
            if (!running)
                return;
            endOpener(running);
            delete running.data();
        });
    }
    answer->stillRunning = Scheduler::instance().after(kTakenAfterSeconds, [tell] { tell(true); });
    process->start();
}

QList<QUrl> UrlOpener::opened() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}
