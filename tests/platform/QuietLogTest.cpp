#include "platform/core/QuietLog.h"
#include "tests/support/LogCapture.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcQuietLogTest, "corvex.quietlogtest")

} // namespace

// While a quiet log lives, the libraries' known lines and their debug probes stay off the terminal;
// the app's own lines and every other warning still reach it. Once it ends, all is as before.
TEST(QuietLogTest, DropsTheLibrariesKnownLinesAndPassesTheRest)
{
    corvex::test::LogCapture capture;
    {
        const QuietLog quiet;
        qWarning("PulseAudioService: pa_context_connect() failed");
        qWarning("QRhi* initializeRHI(QRhi*) : No RHI backend. Using CPU conversion.");
        qDebug(">>>> listing codecs");
        qCInfo(QLoggingCategory("qt.webenginecontext")) << "Init Parameters:";
        qWarning("QSocketNotifier: Invalid socket 7");
        qCInfo(lcQuietLogTest) << "IR audio: WAV files in /tmp";
        qCDebug(lcQuietLogTest) << "a detail of the app";
    }
    qDebug(">>>> listing codecs again");

    QStringList texts;
    for (const auto& message : capture.messages())
        texts << message.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("QSocketNotifier: Invalid socket 7"), QStringLiteral("IR audio: WAV files in /tmp"),
                                  QStringLiteral("a detail of the app"), QStringLiteral(">>>> listing codecs again")}));
}
