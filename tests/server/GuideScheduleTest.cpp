// The stand-in's guide tells one story: what a channel list shows on now is the programme its
// schedule marks live, and a hot section's item or a schedule entry opens its own programme.
#include "platform/core/Scheduler.h"
#include "server/GuideOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonDocument answerOf(const StandInResponse& response)
{
    return QJsonDocument::fromJson(response.body);
}

// Builds a GET request whose query holds only the given pairs, so each test names exactly the
// parameters an operation receives.
StandInRequest request(const QList<QPair<QString, QString>>& query)
{
    StandInRequest r;
    r.method = QStringLiteral("GET");
    r.query = query;
    return r;
}

// One clock for the guide tests. name becomes the test's suffix through the instantiation's name
// generator, and beijingTime is wall-clock text in the form yyyy-MM-dd HH:mm:ss.
struct ClockCase {
    const char* name;
    const char* beijingTime;
};

class GuideScheduleTest : public corvex::test::AppTest, public ::testing::WithParamInterface<ClockCase> {
protected:
    // AppTest::SetUp must run before the scheduler is set, so the virtual clock is set on the
    // prepared application.
    void SetUp() override
    {
        AppTest::SetUp();
        // fromString here carries no zone, so only its date and time parts are used on the next
        // line.
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(GetParam().beijingTime), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The date and time are attached to Asia/Shanghai, so the virtual wall start is the same
        // instant in milliseconds whatever zone the test machine uses.
        Scheduler::instance().setVirtualWallStart(QDateTime(now.date(), now.time(), QTimeZone("Asia/Shanghai")).toMSecsSinceEpoch());
    }

    StandInServer server;
};

TEST_P(GuideScheduleTest, EveryListedChannelShowsOnNowWhatItsScheduleMarksLive)
{
    // The full timestamp goes to defaultList as pdate. epgList gets only its first ten characters,
    // the yyyy-MM-dd part.
    const QString now = QString::fromLatin1(GetParam().beijingTime);
    int channels = 0;
    // These four providers must each list channels, and between them they must yield more than 40
    // checked channels.
    for (const char* provider : {"101", "301", "302", "401"}) {
        const QJsonArray list =
            answerOf(GuideOperations::defaultList(server, request({{QStringLiteral("prov_id"), QString::fromLatin1(provider)},
                                                                   {QStringLiteral("pdate"), now}})))
                .array();
        // An empty list would let the inner loop pass without checking anything, so this is fatal
        // for each provider.
        ASSERT_FALSE(list.isEmpty()) << provider;
        for (const QJsonValue& value : list) {
            const QJsonObject channel = value.toObject();
            const QString cid = channel.value(QLatin1String("id")).toString();
            SCOPED_TRACE((channel.value(QLatin1String("name")).toString() + QStringLiteral(" of ") + QString::fromLatin1(provider)).toStdString());
            const QJsonArray schedule =
                answerOf(GuideOperations::epgList(server, request({{QStringLiteral("cid"), cid}, {QStringLiteral("pdate"), now.left(10)}})))
                    .array();
            // Keeps only rows whose is_live is the string "1". A JSON number 1 would not match,
            // because QJsonValue::toString returns an empty string for non-strings.
            QList<QJsonObject> live;
            for (const QJsonValue& row : schedule) {
                if (row[QStringLiteral("is_live")].toString() == QLatin1String("1"))
                    live << row.toObject();
            }
            // Each channel's day must have exactly one live row. A failure here ends the whole
            // test, not just this channel.
            ASSERT_EQ(live.size(), 1);
            // (every fifth channel's schedule leaves a name and a start out)
            if (!live.first().value(QLatin1String("column_name")).isNull()) {
                // The name and start time are compared only when the live row carries them. The
                // epg_id below is compared on every channel.
                EXPECT_EQ(channel.value(QLatin1String("curr_column_name")), live.first().value(QLatin1String("column_name")));
            }
            if (!live.first().value(QLatin1String("column_time")).isNull()) {
                EXPECT_EQ(channel.value(QLatin1String("curr_column_time")), live.first().value(QLatin1String("column_time")));
            }
            // The list's epg_id must be the live row's. The next test opens the programme through
            // this id.
            EXPECT_EQ(channel.value(QLatin1String("epg_id")), live.first().value(QLatin1String("epg_id")));
            // These are string comparisons. For text of the same width in the clock's form they
            // order like times: on one date, 08:30:00 <= 08:40:00 < 09:00:00. Because the date
            // comes first, a programme that started on the previous day still compares as earlier.
            EXPECT_LE(channel.value(QLatin1String("curr_column_time")).toString(), now);
            EXPECT_GT(channel.value(QLatin1String("next_column_time")).toString(), now);
            ++channels;
        }
    }
    // Counts every channel checked across the four providers.
    EXPECT_GT(channels, 40);
}

TEST_P(GuideScheduleTest, AScheduleEntryOpensItsOwnProgramme)
{
    const QString now = QString::fromLatin1(GetParam().beijingTime);
    // Only one provider's list is opened here, at the same clock as the first test.
    const QJsonArray list = answerOf(GuideOperations::defaultList(
                                         server, request({{QStringLiteral("prov_id"), QStringLiteral("301")}, {QStringLiteral("pdate"), now}})))
                                .array();
    for (const QJsonValue& value : list) {
        const QJsonObject channel = value.toObject();
        // Type "0" with the channel's epg_id asks programDetail for a schedule entry. The third
        // test uses type "1" with a column id.
        const QJsonObject detail =
            answerOf(GuideOperations::programDetail(server, request({{QStringLiteral("type"), QStringLiteral("0")},
                                                                     {QStringLiteral("rid"), channel.value(QLatin1String("epg_id")).toString()}})))
                .object();
        // The opened programme must be the one the list shows on now: same name, same broadcast
        // time and, below, the same channel first in channel_array.
        EXPECT_EQ(detail.value(QLatin1String("program_name")), channel.value(QLatin1String("curr_column_name")));
        EXPECT_EQ(detail.value(QLatin1String("broadcast_time")), channel.value(QLatin1String("curr_column_time")));
        EXPECT_EQ(detail[QLatin1String("channel_array")][0][QLatin1String("channel_id")], channel.value(QLatin1String("id")));
        // The column line marks the title once, also for a name that carries its own marks.
        const QString column = detail[QLatin1String("more")][QLatin1String("lm_details")].toString();
        // The opening and closing marks are counted separately, so a doubled opening mark fails
        // even when the closing count is right.
        EXPECT_EQ(column.count(QChar(0x300A)), 1) << column.toStdString();
        EXPECT_EQ(column.count(QChar(0x300B)), 1) << column.toStdString();
    }
}

// Each day's schedule has entries of its own: another day's schedule shares no id with today's,
// and each of its entries opens the programme of that day, not today's at the same hour. A row's
// column opens the same showing.
TEST_P(GuideScheduleTest, EveryDaysScheduleEntriesAreTheirOwnAndEveryRowOpensItsProgramme)
{
    // Today is the clock's date. For the AfterMidnight clock this is the later calendar day.
    const QDate today = QDate::fromString(QString::fromLatin1(GetParam().beijingTime).left(10), QStringLiteral("yyyy-MM-dd"));
    // seen collects every epg_id across all three days, so a repeat fails whether it falls within
    // one day or across days.
    QSet<QString> seen;
    // The days checked are yesterday, today and three days ahead.
    for (const QDate& day : {today.addDays(-1), today, today.addDays(3)}) {
        // Only channel "27" is checked, for each of the three days.
        const QJsonArray schedule = answerOf(GuideOperations::epgList(server, request({{QStringLiteral("cid"), QStringLiteral("27")},
                                                                                       {QStringLiteral("pdate"), day.toString(QStringLiteral("yyyy-MM-dd"))}})))
                                        .array();
        ASSERT_FALSE(schedule.isEmpty());
        for (const QJsonValue& row : schedule) {
            const QString id = row[QStringLiteral("epg_id")].toString();
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + " entry " + id.toStdString());
            EXPECT_FALSE(seen.contains(id));
            seen.insert(id);
            // Rows without a column_time still count toward id uniqueness but skip the detail
            // checks.
            if (row[QStringLiteral("column_time")].isNull())
                continue;
            const QJsonObject detail = answerOf(GuideOperations::programDetail(
                                                    server, request({{QStringLiteral("type"), QStringLiteral("0")}, {QStringLiteral("rid"), id}})))
                                           .object();
            EXPECT_EQ(detail.value(QLatin1String("broadcast_time")), row[QStringLiteral("column_time")]);
            // The row's column opens that row's showing too.
            const QJsonObject column = answerOf(GuideOperations::programDetail(
                                                    server, request({{QStringLiteral("type"), QStringLiteral("1")},
                                                                     {QStringLiteral("rid"), row[QStringLiteral("column_id")].toString()}})))
                                           .object();
            // For a row of another day, a column that resolves to a showing on a different day
            // fails here with the streamed note.
            EXPECT_EQ(column.value(QLatin1String("broadcast_time")), row[QStringLiteral("column_time")]) << "another day's showing";
            // Names are compared only when the row carries one. Both the entry and the column must
            // report it.
            if (!row[QStringLiteral("column_name")].isNull()) {
                EXPECT_EQ(column.value(QLatin1String("program_name")), row[QStringLiteral("column_name")]);
                EXPECT_EQ(detail.value(QLatin1String("program_name")), row[QStringLiteral("column_name")]);
            }
        }
    }
}

// Four clocks. The AfterMidnight case moves "today" one day past the others, so list and schedule
// are checked across a date change.
INSTANTIATE_TEST_SUITE_P(Clocks, GuideScheduleTest,
                         ::testing::Values(ClockCase{"Morning", "2026-12-14 08:40:00"}, ClockCase{"Evening", "2026-12-14 19:35:00"},
                                           ClockCase{"Drama", "2026-12-14 20:30:00"},
                                           ClockCase{"AfterMidnight", "2026-12-15 03:10:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

class HotSectionDetailTest : public corvex::test::AppTest {
protected:
    StandInServer server;
};

TEST_F(HotSectionDetailTest, EveryHotItemOpensItsOwnProgramme)
{
    // The rec_lanmu sample is read as an object keyed by category, each key holding an array of
    // items.
    const QJsonObject sections = answerOf(*server.sampleAnswer(QStringLiteral("rec_lanmu"))).object();
    QSet<QString> names;
    int items = 0;
    for (const QString& category : sections.keys()) {
        for (const QJsonValue& value : sections.value(category).toArray()) {
            const QJsonObject item = value.toObject();
            // lanmu_id is read as an integer and written back as decimal text for rid. A value
            // that is not an integer becomes 0.
            const QString sectionId = QString::number(item.value(QLatin1String("lanmu_id")).toInteger());
            const QJsonObject detail = answerOf(GuideOperations::programDetail(
                                                    server, request({{QStringLiteral("type"), QStringLiteral("1")}, {QStringLiteral("rid"), sectionId}})))
                                           .object();
            EXPECT_EQ(detail.value(QLatin1String("program_name")), item.value(QLatin1String("curr_column_name"))) << sectionId.toStdString();
            EXPECT_EQ(detail.value(QLatin1String("broadcast_time")), item.value(QLatin1String("curr_column_time"))) << sectionId.toStdString();
            // A missing channel_array yields an undefined value, which does not equal the item's
            // channel_id.
            EXPECT_EQ(detail[QLatin1String("channel_array")][0][QLatin1String("channel_id")], item.value(QLatin1String("channel_id")));
            names.insert(detail.value(QLatin1String("program_name")).toString());
            ++items;
        }
    }
    // Counts items across all categories, so an empty sample fails here rather than passing
    // silently.
    EXPECT_GT(items, 10);
    // names exists only for this check: no item, from any category, may open a detail named 精彩节目.
    EXPECT_FALSE(names.contains(QStringLiteral("精彩节目")));
}

// The live list's longest category: one operator's "其他" holds a thousand and one channels,
// each with its own id and number, and the category's own list names every one of them.
TEST_F(HotSectionDetailTest, OneOperatorsOtherGroupHoldsAThousandAndOneChannels)
{
    // Provider 302's table at a fixed clock. The time here is passed as pdate only; this fixture
    // sets no virtual wall start.
    const QJsonArray table =
        answerOf(GuideOperations::defaultList(server, request({{QStringLiteral("prov_id"), QStringLiteral("302")},
                                                               {QStringLiteral("pdate"), QStringLiteral("2026-12-14 08:40:00")}})))
            .array();
    // Both are sets. A repeated id shrinks inGroup below 1001, and a shared control_id shrinks
    // numbers below inGroup.
    QSet<QString> inGroup;
    QSet<QString> numbers;
    for (const QJsonValue& value : table) {
        const QJsonObject channel = value.toObject();
        // tag_id is a comma-separated list. A channel is in the group only if one element is
        // exactly "4", so "14" or "40" do not count.
        if (channel.value(QLatin1String("tag_id")).toString().split(QLatin1Char(',')).contains(QLatin1String("4"))) {
            inGroup.insert(channel.value(QLatin1String("id")).toString());
            numbers.insert(channel.value(QLatin1String("control_id")).toString());
        }
    }
    EXPECT_EQ(inGroup.size(), 1001);
    EXPECT_EQ(numbers.size(), inGroup.size()) << "two channels of the group share a number";
    // The category list is checked for containment only, so it may name channels beyond this
    // table's group.
    const QJsonArray category =
        answerOf(GuideOperations::channelsOfCategory(server, request({{QStringLiteral("category"), QStringLiteral("4")}}))).array();
    QSet<QString> listed;
    for (const QJsonValue& value : category)
        listed.insert(value.toObject().value(QLatin1String("id")).toString());
    // QSet::contains with a set is true only when every id in the group is listed.
    EXPECT_TRUE(listed.contains(inGroup));
    // The other operators keep their own short tables.
    const QJsonArray other =
        answerOf(GuideOperations::defaultList(server, request({{QStringLiteral("prov_id"), QStringLiteral("301")},
                                                               {QStringLiteral("pdate"), QStringLiteral("2026-12-14 08:40:00")}})))
            .array();
    // Another provider's table must stay short, under 20 channels, at the same clock.
    EXPECT_LT(other.size(), 20);
}

} // namespace
