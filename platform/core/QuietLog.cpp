#include "platform/core/QuietLog.h"

#include <QLoggingCategory>
#include <QStringList>

#include <atomic>

namespace {

// Debug lines without a category are never the app's (its code logs under "corvex.*"): they are
// the media backend's probes. The web engine's dump is an info line of its context.
constexpr auto kRules = "default.debug=false\nqt.webenginecontext.info=false";

// The beginnings of the lines dropped, with why each tells a user nothing.
const QStringList& knownNoise()
{
    static const QStringList lines{
        // No sound server: the app prints where its IR sound goes instead ("IR audio: ...").
        QStringLiteral("PulseAudioService: pa_context_connect() failed"),
        // No GPU (a virtual display, offscreen): videos and pages are drawn in software.
        QStringLiteral("QRhi* initializeRHI(QRhi*) : No RHI backend"),
        QStringLiteral("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed"),
        QStringLiteral("No suitable graphics backend found"),
    };
    return lines;
}

std::atomic<QtMessageHandler> passedOn{nullptr};

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QuietLog::isKnownNoise(message))
        return;
    if (const QtMessageHandler next = passedOn.load())
        next(type, context, message);
}

} // namespace

QuietLog::QuietLog()
{
    QLoggingCategory::setFilterRules(QString::fromLatin1(kRules));
    m_previous = qInstallMessageHandler(&filter);
    passedOn.store(m_previous);
}

QuietLog::~QuietLog()
{
    qInstallMessageHandler(m_previous);
    passedOn.store(nullptr);
    QLoggingCategory::setFilterRules(QString());
}

bool QuietLog::isKnownNoise(const QString& message)
{
    for (const QString& line : knownNoise()) {
        if (message.startsWith(line))
            return true;
    }
    return false;
}
