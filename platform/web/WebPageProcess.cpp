#include "platform/web/WebPageProcess.h"

#include "platform/web/WebLog.h"
#include "platform/web/WebViewBackend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

namespace {

// The child may take this long over closing its page once it was let go, and this much beyond
// its own time limit, before it is killed.
constexpr int kStopGraceMs = 2000;
constexpr int kBeyondTimeLimitMs = 5000;
// On the app's exit the child is waited for this long before it is killed.
constexpr int kExitWaitMs = 500;

constexpr auto kAnswerWord = "answer ";

int defaultPort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && defaultPort(a) == defaultPort(b);
}

} // namespace

WebPageProcess::WebPageProcess(QString program, QStringList leadingArguments, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_leadingArguments(std::move(leadingArguments))
{
}

WebPageProcess::~WebPageProcess()
{
    if (!m_process)
        return;
    // Nothing is told any more; the child is let go and, if it lingers, killed.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(kExitWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(kExitWaitMs);
        }
    }
}

QString WebPageProcess::findHelper()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(kHelperName);
    QStringList candidates{here.filePath(name), here.filePath(QStringLiteral("../lib/corvex/") + name)};
    if (qEnvironmentVariableIsSet(kHelperVariable))
        candidates = QStringList{qEnvironmentVariable(kHelperVariable)};
    for (const QString& path : std::as_const(candidates)) {
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
    }
    return {};
}

bool WebPageProcess::start(const QUrl& page, const QUrl& site, const QStringList& answerSchemes, int timeLimitSeconds)
{
    if (m_started || !WebViewBackend::isLoadableURL(page) || !sameOrigin(page, site)) {
        qCWarning(lcPlatformWeb) << "A web page process is only started once, on an address of the configured site";
        return false;
    }
    m_started = true;
    for (const QString& scheme : answerSchemes)
        m_answerSchemes.append(scheme.toLower());

    QStringList arguments = m_leadingArguments;
    for (const QString& scheme : std::as_const(m_answerSchemes))
        arguments << QStringLiteral("--answer-scheme") << scheme;
    arguments << QStringLiteral("--time-limit") << QString::number(timeLimitSeconds) << QStringLiteral("--")
              << page.toString(QUrl::FullyEncoded);

    m_process = new QProcess(this);
    // The child's complaints go where the app's go; its standard output carries the answers.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &WebPageProcess::readAnswers);
    connect(m_process, &QProcess::finished, this, &WebPageProcess::finish);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qCWarning(lcPlatformWeb).noquote() << "The web page helper could not be started:" << m_process->errorString();
            finish();
        }
    });
    m_killTimer = new QTimer(this);
    m_killTimer->setSingleShot(true);
    connect(m_killTimer, &QTimer::timeout, this, [this] {
        if (isRunning()) {
            qCWarning(lcPlatformWeb) << "The web page helper did not end in time; it is stopped";
            m_process->kill();
        }
    });
    m_killTimer->start(timeLimitSeconds * 1000 + kBeyondTimeLimitMs);
    m_process->start(m_program, arguments);
    return true;
}

void WebPageProcess::stop()
{
    if (!isRunning())
        return;
    m_process->closeWriteChannel();
    m_killTimer->start(kStopGraceMs);
}

bool WebPageProcess::isRunning() const
{
    return m_process && !m_ended && m_process->state() != QProcess::NotRunning;
}

void WebPageProcess::readAnswers()
{
    if (!m_process)
        return;
    m_pending.append(m_process->readAllStandardOutput());
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (std::exchange(m_discardingLine, false))
            continue;
        takeLine(line.size() > kMaxLineLength ? QByteArray() : line);
    }
    if (m_pending.size() > kMaxLineLength) {
        // A line without end: dropped up to its newline, whenever that comes.
        m_pending.clear();
        m_discardingLine = true;
    }
}

void WebPageProcess::takeLine(const QByteArray& raw)
{
    const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    if (line.startsWith(kAnswerWord)) {
        const QUrl url(QString::fromUtf8(line.mid(int(qstrlen(kAnswerWord)))), QUrl::StrictMode);
        if (url.isValid() && m_answerSchemes.contains(url.scheme().toLower())) {
            emit answered(url);
            return;
        }
    } else if (line == "finished" || line == "timeout" || line.startsWith("failed")) {
        return;
    }
    qCWarning(lcPlatformWeb) << "The web page helper wrote a line that is not an answer of the app's; it is ignored";
}

void WebPageProcess::finish()
{
    if (m_ended)
        return;
    // What the child wrote before it ended is read first.
    readAnswers();
    m_ended = true;
    if (m_killTimer)
        m_killTimer->stop();
    // Always on a later turn: a program that cannot be started is known while start() runs.
    QMetaObject::invokeMethod(this, &WebPageProcess::ended, Qt::QueuedConnection);
}
