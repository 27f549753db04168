// The waits of the roads on a loaded machine: a program that comes late but keeps moving is
// waited for, one that stalls is given up soon after it stalled, and one that keeps busy without
// ever getting there is given up at the cap. Real processes stand for the app: what they write
// and the processor time they use are the signs the waits read.
#include "tests/support/ProgressWait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

namespace {

// Loose enough for a machine at load 50, where a half-second sleep may take a second.
constexpr int kStallMs = 2500;
constexpr int kCapMs = 15000;
constexpr int kPollMs = 50;

struct WaitCase {
    const char* name;
    // A shell script; it may write to the file named by $1 and ends with "done" in it when it
    // gets there.
    const char* script;
    bool arrives;
    // Why the wait ended when it did not arrive: it stalled (false) or ran into the cap (true).
    bool capped;
};

class ProgressWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ProgressWaitTest, WaitsWhileTheProgramMoves)
{
    const WaitCase& c = GetParam();
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("log"));
    QProcess program;
    program.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromLatin1(c.script), QStringLiteral("bash"), log});
    ASSERT_TRUE(program.waitForStarted());
    ProgressWait wait(kStallMs, kCapMs, {fileSign(log), processSign(program.processId(), 100)});
    bool arrived = false;
    do {
        QFile file(log);
        arrived = file.open(QIODevice::ReadOnly) && file.readAll().contains("done");
        if (arrived)
            break;
        QThread::msleep(kPollMs);
    } while (wait.goesOn());
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(arrived, c.arrives) << wait.why().toStdString();
    if (c.arrives)
        return;
    if (c.capped) {
        EXPECT_GE(wait.elapsedMs(), kCapMs);
        EXPECT_TRUE(wait.why().contains(QLatin1String("kept busy"))) << wait.why().toStdString();
    } else {
        // Given up soon after the last sign, not at the cap.
        EXPECT_LT(wait.elapsedMs(), kCapMs - kStallMs);
        EXPECT_TRUE(wait.why().contains(QLatin1String("nothing moved"))) << wait.why().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgressWaitTest,
    ::testing::Values(
        // Twice the stall bound in all, a line every 0.6 s: a fixed bound of the stall's length
        // would have given up.
        WaitCase{"LateButWriting", "for i in 1 2 3 4 5 6 7 8; do echo step >> \"$1\"; sleep 0.6; done; echo done >> \"$1\"", true, false},
        // Silent but working for twice the stall bound, as an engine starting up.
        WaitCase{"LateButBusy", "end=$((SECONDS + 5)); while [ $SECONDS -lt $end ]; do :; done; echo done >> \"$1\"", true, false},
        // A child process started is progress too (the web engine's).
        WaitCase{"StartsAHelperLate", "sleep 2; (sleep 2; echo done >> \"$1\") & sleep 2; wait", true, false},
        WaitCase{"Stalls", "echo step >> \"$1\"; sleep 30", false, false},
        WaitCase{"BusyForever", "while :; do :; done", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
