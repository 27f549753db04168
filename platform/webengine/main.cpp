// corvex-webpage: loads one hidden web page in a process of its own and tells, one line each on
// its standard output, where the page tried to go through the app's URL schemes:
//
//     answer <URL>        a navigation to an answer scheme (never followed)
//     finished            the page has loaded; the program ends
//     failed <code>       the page could not be loaded (the phone's error code); the program ends
//     timeout             the time limit passed first; the program ends
//
// It also ends when its standard input closes: the app that started it has let it go or ended.
// The app starts it (platform/web/WebPageProcess) so that the web engine, which Qt keeps until
// its process ends, never stays in the app's memory for a page nobody sees.
//
// Usage: corvex-webpage [--answer-scheme NAME]... [--time-limit SECONDS] [--] URL
// URL is an http or https address; anything else is refused (exit status 2).
#include "platform/core/QuietLog.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewBackend.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitNoEngine = 3;
constexpr int kDefaultTimeLimitSeconds = 30;
constexpr int kMaxTimeLimitSeconds = 300;

void tell(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Schemes of the app's own that a page may answer through: never one the engine loads itself.
bool isAnswerScheme(const QString& scheme)
{
    static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9+.-]{0,63}$"));
    static const QStringList loaded{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                    QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("javascript"),
                                    QStringLiteral("blob"), QStringLiteral("ftp"), QStringLiteral("ws"),
                                    QStringLiteral("wss"), QStringLiteral("chrome"), QStringLiteral("qrc"),
                                    QString::fromLatin1(WebViewBackend::kCommandScheme)};
    return name.match(scheme).hasMatch() && !loaded.contains(scheme);
}

// The page's side: answers are told and refused, the page's own navigations go on, its end ends
// the program.
class HiddenPage final : public WebViewBackend::Client {
public:
    explicit HiddenPage(QStringList answerSchemes)
        : m_answerSchemes(std::move(answerSchemes))
    {
    }

    bool backendShouldStartLoad(const WebNavigationAction& action) override
    {
        if (m_answerSchemes.contains(action.url.scheme().toLower())) {
            tell(QByteArrayLiteral("answer ") + action.url.toEncoded(QUrl::FullyEncoded));
            return false;
        }
        // No screen here to obey the page's commands.
        return !WebViewBackend::isCommandURL(action.url);
    }
    void backendDidStartLoad() override {}
    void backendDidFinishLoad() override { end(QByteArrayLiteral("finished")); }
    void backendDidFailLoad(const WebError& error) override
    {
        end(QByteArrayLiteral("failed ") + QByteArray::number(error.code));
    }

private:
    static void end(const QByteArray& line)
    {
        tell(line);
        QCoreApplication::quit();
    }

    QStringList m_answerSchemes;
};

} // namespace

int main(int argc, char** argv)
{
    // The page is never shown: no window system is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's start-up dump and probes would reach the app's terminal: this process shares it.
    const QuietLog quietLog;
    WebEngine::prepareBeforeApplication();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvex-webpage"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loads one hidden web page and tells its answers."));
    const QCommandLineOption schemeOption(QStringLiteral("answer-scheme"),
                                          QStringLiteral("A URL scheme the page answers through."), QStringLiteral("name"));
    const QCommandLineOption limitOption(QStringLiteral("time-limit"), QStringLiteral("Seconds before giving up."),
                                         QStringLiteral("seconds"), QString::number(kDefaultTimeLimitSeconds));
    parser.addOption(schemeOption);
    parser.addOption(limitOption);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("The http or https address to load."));
    parser.addHelpOption();
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QUrl url = positional.size() == 1 ? QUrl(positional.first(), QUrl::StrictMode) : QUrl();
    if (!url.isValid() || !WebViewBackend::isLoadableURL(url)) {
        std::fprintf(stderr, "corvex-webpage: one http or https address is needed\n");
        return kExitBadArguments;
    }
    QStringList answerSchemes;
    QList<QByteArray> schemeNames;
    for (const QString& scheme : parser.values(schemeOption)) {
        const QString lower = scheme.toLower();
        if (!isAnswerScheme(lower)) {
            std::fprintf(stderr, "corvex-webpage: %s cannot be an answer scheme\n", qPrintable(scheme));
            return kExitBadArguments;
        }
        answerSchemes.append(lower);
        schemeNames.append(lower.toLatin1());
    }
    bool limitRead = false;
    const int limit = parser.value(limitOption).toInt(&limitRead);
    if (!limitRead || limit <= 0 || limit > kMaxTimeLimitSeconds) {
        std::fprintf(stderr, "corvex-webpage: the time limit is 1 to %d seconds\n", kMaxTimeLimitSeconds);
        return kExitBadArguments;
    }

    // Whoever started the program lets it go by closing its standard input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(limit * 1000, &app, [] {
        tell(QByteArrayLiteral("timeout"));
        QCoreApplication::quit();
    });

    WebEngine::registerAppSchemes(schemeNames);
    if (!WebEngine::isAvailable()) {
        tell(QByteArrayLiteral("failed ") + QByteArray::number(WebError::kUnsupportedURL));
        return kExitNoEngine;
    }
    HiddenPage page(answerSchemes);
    const std::unique_ptr<WebViewBackend> backend(WebEngine::makeBackend());
    backend->setClient(&page);
    backend->loadRequest(WebLoadRequest{url, {}});
    const int status = app.exec();
    backend->setClient(nullptr);
    return status;
}
