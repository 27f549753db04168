// The analytics client over a long run: the log keeps every line, memory only the latest.
#include "platform/core/Analytics.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

class AnalyticsTest : public corvex::test::AppTest {};

// A user who opens screens for hours writes events without end; the client lives as long as
// the app, so what it keeps in memory must stay bounded while the log on disk loses nothing.
TEST_F(AnalyticsTest, ALongRunKeepsTheLatestInMemoryAndEveryLineInTheLog)
{
    Analytics& analytics = Analytics::instance();
    const int screens = Analytics::kKeptInMemory * 2 + 7;
    for (int i = 0; i < screens; ++i) {
        analytics.event(QStringLiteral("Screen_%1").arg(i), QStringLiteral("打开"));
        analytics.endEvent(QStringLiteral("Screen_%1").arg(i));
    }

    const QStringList recorded = analytics.recorded();
    ASSERT_EQ(recorded.size(), Analytics::kKeptInMemory);
    EXPECT_EQ(recorded.last(), QStringLiteral("end\tScreen_%1\t").arg(screens - 1));
    EXPECT_EQ(recorded.first(), QStringLiteral("event\tScreen_%1\t打开").arg(screens - Analytics::kKeptInMemory / 2));
    const QStringList events = analytics.events();
    ASSERT_EQ(events.size(), Analytics::kKeptInMemory);
    EXPECT_EQ(events.first(), QStringLiteral("Screen_%1").arg(screens - Analytics::kKeptInMemory));
    EXPECT_EQ(events.last(), QStringLiteral("Screen_%1").arg(screens - 1));

    QFile log(analytics.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), screens * 2);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("\tevent\tScreen_0\t打开"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("\tend\tScreen_%1\t").arg(screens - 1))) << lines.last().toStdString();
}

// What the client keeps in memory is taken when it is made: screens opened for hours do not
// make it grow towards its bound (it had grown by 130 KB over its first 1,000 events).
TEST_F(AnalyticsTest, KeepingTheLatestLinesTakesNoMoreMemoryAsEventsComeIn)
{
    Analytics& analytics = Analytics::instance();
    analytics.event(QStringLiteral("Screen_0"), QStringLiteral("打开"));
    const size_t before = mallinfo2().uordblks;
    for (int i = 1; i < Analytics::kKeptInMemory * 2; ++i) {
        analytics.event(QStringLiteral("Screen_%1").arg(i), QStringLiteral("打开"));
        analytics.endEvent(QStringLiteral("Screen_%1").arg(i));
    }
    // Some slack for what the rest of the process does meanwhile (the stand-in's threads of
    // earlier tests still answer and log); far less than the lines would take.
    EXPECT_LT(double(mallinfo2().uordblks) - double(before), 16384.0);
    EXPECT_EQ(analytics.events().size(), Analytics::kKeptInMemory);
}

} // namespace
