/*
 * Tests DetailsSetting's reservations and shares. Reserving stores a row through DBHelper and
 * schedules a reminder five minutes before the Beijing start through ReminderScheduler; cancelling
 * removes both for one programme on one channel. When the store refuses a write or the reminders
 * file cannot be written, the call answers false and rows and reminders stay in step, also after a
 * restart, where restoreMissingReminders schedules each missing reminder once. ReservationRules'
 * text rules are checked by table. Sharing goes through a recording share sheet and a fixed image
 * loader, whose picture decides the title, the link repair and the JPEG sent.
 */
#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "data/DBHelper.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/PlatformReminderScheduler.h"
#include "guide/reservations/ReminderScheduler.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/AlertView.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/support/ScreenTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>

namespace {

using corvex::test::RecordingShareSheet;

// The reference reservation: channel 1, programme 101, starting at 20:00 Beijing time with seconds
// in the time, lasting 1800 seconds.
LiveProgram newsProgramme()
{
    LiveProgram program;
    program.cid = 1;
    program.pid = 101;
    program.channel_name = QStringLiteral("CCTV-1 综合");
    program.pgm_name = QStringLiteral("新闻联播");
    program.broadcast_time = QStringLiteral("2016-05-12 20:00:00");
    program.curr_duration = 1800;
    return program;
}

// reminders() and rows() read the scheduler and the database directly, so each assertion sees the
// state left by the call under test.
class ReservationTest : public corvex::test::AppTest {
protected:
    [[nodiscard]] static QList<LocalNotification> reminders()
    {
        return ReminderScheduler::instance().scheduledLocalNotifications();
    }
    [[nodiscard]] static int rows() { return int(DBHelper::instance().fetchAllOrderedLivePgms().size()); }

    corvex::Scoped<DBHelper> db{nullptr};
    corvex::Scoped<ReminderScheduler> scheduler;
};

TEST_F(ReservationTest, StoresOneRowAndARemindersFiveMinutesBeforeTheBeijingStart)
{
    // The reminder time only proves the Beijing conversion when the process runs in another zone,
    // so the test demands New York.
    ASSERT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    EXPECT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(newsProgramme()));

    ASSERT_EQ(rows(), 1);
    ASSERT_EQ(reminders().size(), 1);
    const LocalNotification reminder = reminders().first();
    // 20:00 Beijing (UTC+8) is 12:00 UTC; five minutes earlier gives 11:55 UTC.
    EXPECT_EQ(reminder.fireDate.toUTC(), QDateTime(QDate(2016, 5, 12), QTime(11, 55), QTimeZone::utc()));
    EXPECT_EQ(reminder.alertBody, QStringLiteral("《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!"));
    EXPECT_EQ(reminder.alertAction, QStringLiteral("显示"));
    EXPECT_FALSE(reminder.repeats);
    // The user info carries exactly these three keys, the alert text repeating the body.
    EXPECT_EQ(reminder.userInfo.keys(), (QStringList{"alert_text", "cid", "pid"}));
    EXPECT_EQ(reminder.userInfo.value("alert_text").toString(), reminder.alertBody);
    EXPECT_EQ(reminder.userInfo.value("pid").toLongLong(), 101);
    EXPECT_EQ(reminder.userInfo.value("cid").toLongLong(), 1);
}

// Reserving the same pair again still answers true but adds neither a row nor a reminder.
TEST_F(ReservationTest, ReservingTheSameBroadcastAgainKeepsOneRowAndOneReminder)
{
    DetailsSetting().orderLivePgmWithLivePgmInfos(newsProgramme());
    EXPECT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(newsProgramme()));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(reminders().size(), 1);
}

TEST_F(ReservationTest, ABroadcastTimeWithoutSecondsStoresAndSchedulesNothing)
{
    LiveProgram program = newsProgramme();
    // A time without seconds is rejected, so neither a reservation nor a lone reminder is made.
    program.broadcast_time = QStringLiteral("2016-05-12 20:00");
    EXPECT_FALSE(DetailsSetting().orderLivePgmWithLivePgmInfos(program));
    EXPECT_FALSE(DetailsSetting().addLivePgmLocalNotifications(program));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(reminders().isEmpty());
}

TEST_F(ReservationTest, CancelRemovesTheProgrammesRemindersOnThatChannelOnly)
{
    LiveProgram other = newsProgramme();
    other.cid = 2;
    DetailsSetting().orderLivePgmWithLivePgmInfos(newsProgramme());
    // addLivePgmLocalNotifications schedules a reminder without a row, so pair (1, 101) has two
    // reminders and channel 2 one: three in all.
    DetailsSetting().addLivePgmLocalNotifications(newsProgramme()); // a second reminder of the same pair
    DetailsSetting().orderLivePgmWithLivePgmInfos(other);
    ASSERT_EQ(reminders().size(), 3);

    // Cancel removes both reminders of programme 101 on channel 1 and its row, leaving channel 2's
    // reminder and row.
    EXPECT_TRUE(DetailsSetting().cancelOrderLivePrograms(newsProgramme()));
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_EQ(reminders().first().userInfo.value("cid").toLongLong(), 2);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(DBHelper::instance().fetchAllOrderedLivePgms().first()->cid(), 2);
}

// The store refuses the reservation's write (a full disk, a store held by another program): the
// user is told no, the reminders agree with the stored rows, and nothing of the refused change
// waits in the context for a later, unrelated save to write it after all.
struct RefusedReservationCase {
    const char* name;
    const char* trigger; // when the store refuses
    // True when the refused statement is the cancel's DELETE, which needs a row to exist first.
    bool reservedBefore;
};

class RefusedReservation : public ReservationTest, public ::testing::WithParamInterface<RefusedReservationCase> {
protected:
    // Runs one statement on the store's file through a second SQLite connection named raw, outside
    // DBHelper. The inner scope releases the QSqlDatabase handle before removeDatabase, which
    // expects no handle still in use.
    static void rawSql(const QString& sql)
    {
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(DBHelper::instance().persistentStoreCoordinator()->storePath());
            ASSERT_TRUE(raw.open());
            QSqlQuery query(raw);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
};

TEST_P(RefusedReservation, AnswersNoAndLeavesRowsAndRemindersAsTheyWere)
{
    if (GetParam().reservedBefore)
        ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(newsProgramme()));
    const int rowsBefore = rows();
    const qsizetype remindersBefore = reminders().size();
    // The trigger aborts every INSERT or DELETE on OrderedLivPgm, whatever statement the app
    // sends.
    rawSql(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON OrderedLivPgm BEGIN SELECT RAISE(ABORT, 'refused'); END")
               .arg(QString::fromLatin1(GetParam().trigger)));

    DetailsSetting setting;
    // The reserved case tries to cancel, the other to reserve; either must answer false.
    EXPECT_FALSE(GetParam().reservedBefore ? setting.cancelOrderLivePrograms(newsProgramme())
                                           : setting.orderLivePgmWithLivePgmInfos(newsProgramme()));
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(reminders().size(), remindersBefore);

    // With the trigger gone, an unrelated save must not write anything left over from the refused
    // change, so the row count stays as before.
    rawSql(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(DBHelper::instance().saveRecentChannel(5, 9, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(rows(), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(StoreRefuses, RefusedReservation,
                         ::testing::Values(RefusedReservationCase{"TheNewReservation", "INSERT", false},
                                           RefusedReservationCase{"TheCancel", "DELETE", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reminders kept as the app keeps them: in the data folder's file, through a restart.
class KeptReservationTest : public ReservationTest {
protected:
    // Copies the reference programme with another pid and start, so several reservations can
    // coexist.
    static LiveProgram programme(quint64 pid, const char* start)
    {
        LiveProgram program = newsProgramme();
        program.pid = pid;
        program.broadcast_time = QString::fromLatin1(start);
        return program;
    }
    static QString remindersFile() { return LocalNotificationCenter::instance().filePath(); }

    // The platform scheduler is used here so reminders go to the notification center's file, which
    // these tests damage.
    corvex::Scoped<ReminderScheduler> platformScheduler{std::make_shared<PlatformReminderScheduler>()};
    corvex::Scoped<LocalNotificationCenter> center{nullptr};
};

// A reminder the file cannot take (a folder came in its place): the reservation is not made
// either, and a restart finds neither.
TEST_F(KeptReservationTest, AReminderThatCannotBeWrittenLeavesNoReservation)
{
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(101, "2036-05-12 20:00:00")));
    // Putting a folder at the file's path makes every later write of the reminders fail.
    ASSERT_TRUE(QFile::remove(remindersFile()));
    ASSERT_TRUE(QDir().mkpath(remindersFile()));

    // The second reminder cannot be written, so the reservation answers false and its row must not
    // stay: one row and one reminder remain.
    EXPECT_FALSE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(102, "2036-05-12 21:00:00")));
    EXPECT_EQ(rows(), 1) << "a reservation without its reminder was kept";
    EXPECT_EQ(reminders().size(), 1);

    ASSERT_TRUE(QDir(remindersFile()).removeRecursively());
    // A new center counts as a restart; with the folder gone it finds no reminders file, while the
    // row stays in the database.
    const corvex::Scoped<LocalNotificationCenter> restarted(nullptr);
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(reminders().isEmpty()) << "the file came back";
    // restoreMissingReminders schedules a reminder for each stored reservation without one and
    // returns how many it scheduled, here 1.
    EXPECT_EQ(DetailsSetting::restoreMissingReminders(), 1);
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_EQ(reminders().first().userInfo.value("pid").toLongLong(), 101);
}

// A cancel the reminders file cannot take keeps the reservation and its reminder, in the file too.
TEST_F(KeptReservationTest, ACancelWhoseReminderCannotBeWrittenKeepsTheReservation)
{
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(101, "2036-05-12 20:00:00")));
    // The real file is moved aside under a .held name and a folder takes its path, so the cancel's
    // write fails.
    const QString held = remindersFile() + QStringLiteral(".held");
    ASSERT_TRUE(QFile::rename(remindersFile(), held));
    ASSERT_TRUE(QDir().mkpath(remindersFile()));

    EXPECT_FALSE(DetailsSetting().cancelOrderLivePrograms(programme(101, "2036-05-12 20:00:00")));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(reminders().size(), 1);

    ASSERT_TRUE(QDir(remindersFile()).removeRecursively());
    // With the held file back, the restart finds the reminder kept; a cancel now succeeds and
    // empties both row and reminder.
    ASSERT_TRUE(QFile::rename(held, remindersFile()));
    const corvex::Scoped<LocalNotificationCenter> restarted(nullptr);
    EXPECT_EQ(reminders().size(), 1);
    EXPECT_TRUE(DetailsSetting().cancelOrderLivePrograms(programme(101, "2036-05-12 20:00:00")));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(reminders().isEmpty());
}

// A reminders file cut short is kept aside; the launch gives every stored reservation still to
// come its reminder again, once, and one whose reminder's moment has passed none.
TEST_F(KeptReservationTest, ADamagedRemindersFileStillRemindsOfEveryReservationToCome)
{
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(101, "2036-05-12 20:00:00")));
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(102, "2036-05-13 20:00:00")));
    // Programme 103 lies long in the past, so its reminder moment has passed and no restore brings
    // it back.
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(programme(103, "2001-01-01 20:00:00")));
    QFile file(remindersFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Half the file is cut off, leaving reminders the center cannot read whole.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();

    const corvex::Scoped<LocalNotificationCenter> restarted(nullptr);
    // On the restart the center moves the damaged file aside and reports where.
    EXPECT_FALSE(LocalNotificationCenter::instance().movedAsidePath().isEmpty());
    // Only the two programmes still to come get reminders back; a second call finds none missing
    // and returns 0.
    EXPECT_EQ(DetailsSetting::restoreMissingReminders(), 2);
    EXPECT_EQ(DetailsSetting::restoreMissingReminders(), 0) << "a reminder was scheduled twice";

    // A further restart reads the rewritten file, which must hold exactly programmes 101 and 102.
    const corvex::Scoped<LocalNotificationCenter> again(nullptr);
    QList<qint64> pids;
    for (const LocalNotification& reminder : reminders())
        pids << reminder.userInfo.value("pid").toLongLong();
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (QList<qint64>{101, 102}));
}

TEST_F(ReservationTest, CancelOfProgrammeZeroAnswersNoAndChangesNothing)
{
    LiveProgram program = newsProgramme();
    program.pid = 0;
    DetailsSetting().orderLivePgmWithLivePgmInfos(program);
    // A cancel of programme 0 answers false, and the row and reminder its reservation made both
    // stay.
    EXPECT_FALSE(DetailsSetting().cancelOrderLivePrograms(program));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(reminders().size(), 1);
}

TEST_F(ReservationTest, IdsAreComparedWhole)
{
    // 2^32 + 101 reads as 101 in 32 bits; it is another programme.
    LiveProgram big = newsProgramme();
    // (1 << 32) + 101 is 4294967397; cancelling programme 101 must leave its reminder.
    big.pid = (quint64(1) << 32) + 101;
    DetailsSetting().orderLivePgmWithLivePgmInfos(big);
    DetailsSetting().cancelOrderLivePrograms(newsProgramme());
    ASSERT_EQ(reminders().size(), 1);
    EXPECT_EQ(reminders().first().userInfo.value("pid").toLongLong(), qint64(big.pid));
}

struct BodyCase {
    const char* name;
    const char* channel;
    const char* programme;
    const char* body;
};

class ReminderBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ReminderBody, NamesWhatIsKnown)
{
    // The body names channel and programme when both are known, the programme alone without a
    // channel, and is empty without a programme.
    EXPECT_EQ(ReservationRules::reminderBody(QString::fromUtf8(GetParam().channel), QString::fromUtf8(GetParam().programme)),
              QString::fromUtf8(GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReminderBody,
    ::testing::Values(BodyCase{"Both", "CCTV-1 综合", "新闻联播", "《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!"},
                      BodyCase{"NoChannel", "", "新闻联播", "《新闻联播》将在五分钟后开播，请注意收看!"},
                      BodyCase{"NoProgramme", "CCTV-1 综合", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A reminder shown after it came due says when its programme starts, in words that hold whether
// the app came up hours later or minutes before the start.
struct MissedCase {
    const char* name;
    const char* text;
    const char* fired; // Beijing wall time of the fire date
    const char* now;   // Beijing wall time the app shows it
    const char* missed;
};

class MissedReminderText : public ::testing::TestWithParam<MissedCase> {};

TEST_P(MissedReminderText, SaysWhenTheProgrammeStarts)
{
    // Table times are Beijing wall times; at() reads them without a zone and attaches
    // Asia/Shanghai, so the result does not depend on the process's TZ.
    const QTimeZone beijing("Asia/Shanghai");
    const auto at = [&beijing](const char* text) {
        const QDateTime wall = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
        return QDateTime(wall.date(), wall.time(), beijing);
    };
    // The start is the fire time plus five minutes (18:55 gives 19:00); the date is added when the
    // start falls on another day than now (23:58 gives 00:03 of the next day), and a text without
    // names gets a generic sentence.
    EXPECT_EQ(ReservationRules::missedReminderText(QString::fromUtf8(GetParam().text), at(GetParam().fired), at(GetParam().now)),
              QString::fromUtf8(GetParam().missed));
}

INSTANTIATE_TEST_SUITE_P(
    Reminders, MissedReminderText,
    ::testing::Values(MissedCase{"Today", "《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!", "2026-12-14 18:55",
                                 "2026-12-14 23:40", "《CCTV-1 综合:新闻联播》于 19:00 开播"},
                      MissedCase{"AnotherDay", "《新闻联播》将在五分钟后开播，请注意收看!", "2026-12-12 18:55",
                                 "2026-12-14 23:40", "《新闻联播》于 12月12日 19:00 开播"},
                      MissedCase{"NoNames", "马上开始", "2026-12-14 21:55", "2026-12-14 23:40", "您预约的节目于 22:00 开播"},
                      // Started at 21:57 for a programme at 22:00: it has not started yet.
                      MissedCase{"BeforeTheStart", "《焦点访谈》将在五分钟后开播，请注意收看!", "2026-12-14 21:55",
                                 "2026-12-14 21:57", "《焦点访谈》于 22:00 开播"},
                      MissedCase{"BeforeTheStartAfterMidnight", "《午夜剧场》将在五分钟后开播，请注意收看!", "2026-12-14 23:58",
                                 "2026-12-14 23:59", "《午夜剧场》于 12月15日 00:03 开播"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UrlCase {
    const char* name;
    const char* url;
    const char* repaired;
};

class ProgrammeUrlRepair : public ::testing::TestWithParam<UrlCase> {};

// An appid pair that is empty or "null" is removed and appid=9001 appended last; a set appid, no
// pair or no query leaves the URL as it is.
TEST_P(ProgrammeUrlRepair, PutsTheAppIdLastOnlyForAnEmptyOrNullPair)
{
    EXPECT_EQ(ReservationRules::repairProgrammeUrl(QString::fromLatin1(GetParam().url), QStringLiteral("9001")),
              QString::fromLatin1(GetParam().repaired));
}

INSTANTIATE_TEST_SUITE_P(
    Links, ProgrammeUrlRepair,
    ::testing::Values(UrlCase{"Empty", "http://h/p?a=1&appid=&b=2", "http://h/p?a=1&b=2&appid=9001"},
                      UrlCase{"Null", "http://h/p?a=1&appid=null&b=2", "http://h/p?a=1&b=2&appid=9001"},
                      UrlCase{"Set", "http://h/p?a=1&appid=7&b=2", "http://h/p?a=1&appid=7&b=2"},
                      UrlCase{"NoPair", "http://h/p?a=1", "http://h/p?a=1"},
                      UrlCase{"NoQuery", "http://h/p", "http://h/p"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShareTexts, CombinedTextKeepsItsSpacingWithAnAbsentText)
{
    // A null text keeps the spacing: bracketed title, one space, the empty text, three spaces, U,
    // two spaces.
    EXPECT_EQ(ReservationRules::combinedShareText("T", QString(), "U"), QStringLiteral("【T】    U  "));
}

TEST(ShareTexts, TheMailBodyEscapesTheServersTexts)
{
    // Title and text are HTML-escaped in the mail body, so the server's strings show as text, not
    // markup.
    const QString body = ReservationRules::mailHtmlBody(QStringLiteral("<b>"), QStringLiteral("a&b"), QStringLiteral("U"));
    EXPECT_TRUE(body.contains(QStringLiteral("&lt;b&gt;")));
    EXPECT_TRUE(body.contains(QStringLiteral("a&amp;b")));
    EXPECT_FALSE(body.contains(QStringLiteral("<b>")));
}

// A loader that answers at once with a fixed picture, or none.
class FixedImageLoader final : public ImageUrlLoader {
public:
    // Records the URL and calls the completion at once with image; a null image is how these tests
    // make a download fail.
    void loadImage(const QUrl& url, QObject*, Completion done) override
    {
        asked << url;
        done(image);
    }
    QImage image;
    QList<QUrl> asked;
};

// shares mirrors the server's share dictionary: picture URL, title, text and a link with an empty
// appid.
class ProgrammeShareTest : public corvex::test::AppTest {
protected:
    corvex::Scoped<RecordingShareSheet> sheet;
    corvex::Scoped<FixedImageLoader> loader;
    const QJsonObject shares{{"image", "http://img/p.jpg"},
                             {"title", "新闻联播"},
                             {"content", "每日新闻"},
                             {"pgm_url", "http://h/p?a=1&appid=&b=2"}};
};

TEST_F(ProgrammeShareTest, ADownloadedPictureRepairsTheLinkAndTitlesWithTheAppName)
{
    loader->image = QImage(4, 4, QImage::Format_RGB32);
    loader->image.fill(Qt::red);
    // With a picture loaded the link gets the app's appid, the text opens with the app's name in
    // brackets, and the picture goes out as JPEG data, which starts with FF D8.
    DetailsSetting().sharedPgmInfosInViewController(nullptr, shares);
    ASSERT_EQ(sheet->shown.size(), 1u);
    const SheetShareContent& content = sheet->shown.front();
    EXPECT_EQ(content.url, QStringLiteral("http://h/p?a=1&b=2&appid=") + AppConfigure::appid());
    EXPECT_TRUE(content.content.startsWith(QStringLiteral("【") + Utils::appName() + QStringLiteral("】 每日新闻")));
    EXPECT_TRUE(content.jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(content.description, QStringLiteral("咔哒魔盒分享"));
    ASSERT_EQ(content.platforms.size(), 6);
    EXPECT_EQ(content.platforms.first(), SharePlatform::WeChatSession);
    EXPECT_EQ(content.platforms.last(), SharePlatform::Sms);
}

TEST_F(ProgrammeShareTest, AFailedDownloadKeepsTheLinkAndUsesTheFallbackPicture)
{
    // The loader's image stays null here: the link keeps its empty appid, yet a fallback picture
    // still fills the JPEG.
    DetailsSetting().sharedPgmInfosInViewController(nullptr, shares);
    ASSERT_EQ(sheet->shown.size(), 1u);
    EXPECT_EQ(sheet->shown.front().url, shares.value("pgm_url").toString());
    EXPECT_FALSE(sheet->shown.front().jpeg.isEmpty()) << "the fallback picture is missing";
}

TEST_F(ProgrammeShareTest, WithoutPictureTheServersTitleIsKept)
{
    QJsonObject noPicture = shares;
    noPicture.insert("image", "");
    DetailsSetting().sharedPgmInfosInViewController(nullptr, noPicture);
    ASSERT_EQ(sheet->shown.size(), 1u);
    // An empty image URL means no download is asked for, and the server's title stays in the
    // brackets.
    EXPECT_TRUE(loader->asked.isEmpty());
    EXPECT_TRUE(sheet->shown.front().content.startsWith(QStringLiteral("【新闻联播】")));
    EXPECT_EQ(sheet->shown.front().url, shares.value("pgm_url").toString());
}

// With no window the result cannot be shown: the alert made for it must not stay behind.
TEST_F(ProgrammeShareTest, WithoutAWindowTheResultLeavesNoAlertBehind)
{
    DetailsSetting().sharedPgmInfosInViewController(nullptr, shares);
    ASSERT_EQ(sheet->shown.size(), 1u);
    // Deferred deletes run first, so an alert already scheduled for deletion is not counted; any
    // AlertView still alive then stayed behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int alerts = 0;
    for (QWidget* widget : QApplication::allWidgets())
        alerts += qobject_cast<AlertView*>(widget) ? 1 : 0;
    EXPECT_EQ(alerts, 0);
}

// A dictionary without text or link: sharing it would carry the app's name alone.
struct NothingCase {
    const char* name;
    // Selects the Weibo check and share rather than the programme ones.
    bool weibo;
    QJsonObject shares;
};

class NothingToShare : public ProgrammeShareTest, public ::testing::WithParamInterface<NothingCase> {};

// Both the check and the share must decline: no sheet is shown and no picture is fetched.
TEST_P(NothingToShare, OpensNoSheet)
{
    const NothingCase& c = GetParam();
    if (c.weibo) {
        EXPECT_FALSE(DetailsSetting::hasWeiboShare(c.shares));
        DetailsSetting().sharedWeiboUrlInViewController(nullptr, c.shares);
    } else {
        EXPECT_FALSE(DetailsSetting::hasPgmShare(c.shares));
        DetailsSetting().sharedPgmInfosInViewController(nullptr, c.shares);
    }
    EXPECT_TRUE(sheet->shown.empty());
    EXPECT_TRUE(loader->asked.isEmpty()) << "no picture fetched for nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Dictionaries, NothingToShare,
    ::testing::Values(NothingCase{"ProgrammeWithTitleAndPictureOnly", false, {{"title", "新闻联播"}, {"image", "http://img/p.jpg"}}},
                      NothingCase{"ProgrammeWithBlankText", false, {{"content", "  "}, {"pgm_url", ""}}},
                      NothingCase{"WeiboFieldsMissing", true,
                                  {{"title", "新闻联播"}, {"content", "每日新闻"}, {"pgm_url", "http://h/p"}, {"image", "http://img/p.jpg"}}},
                      NothingCase{"WeiboTitleOnly", true, {{"wb_title", "新闻联播"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgrammeShareTest, AWeiboItemWithOnlyALinkIsShared)
{
    // A wb_url alone is enough for the Weibo share, which passes the link through unchanged.
    EXPECT_TRUE(DetailsSetting::hasWeiboShare({{"wb_url", "http://h/w"}}));
    DetailsSetting().sharedWeiboUrlInViewController(nullptr, {{"wb_url", "http://h/w"}});
    ASSERT_EQ(sheet->shown.size(), 1u);
    EXPECT_EQ(sheet->shown.front().url, QStringLiteral("http://h/w"));
}

struct OutcomeCase {
    const char* name;
    ShareSheet::Outcome outcome;
    const char* message; // nothing shown when empty
};

class ShareOutcome : public corvex::test::ScreenTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ShareOutcome, IsToldByAlert)
{
    // This test's own sheet hands the chosen outcome back to sharedWithTitle.
    corvex::Scoped<RecordingShareSheet> sheet;
    sheet->outcome = GetParam().outcome;
    DetailsSetting().sharedWithTitle("T", "x", "U", QImage(), nullptr);
    corvex::test::processEvents();
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    // Cancelled has an empty message and must show no alert.
    if (QByteArray(GetParam().message).isEmpty()) {
        EXPECT_TRUE(alerts.isEmpty());
        return;
    }
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->message(), QString::fromUtf8(GetParam().message));
    // Success and failure each show one alert with a single OK button, which is tapped so the
    // alert does not outlast the case.
    EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("确定"));
    tapAlertButton(alerts.first(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShareOutcome,
                         ::testing::Values(OutcomeCase{"Success", ShareSheet::Outcome::Success, "分享成功"},
                                           OutcomeCase{"Failure", ShareSheet::Outcome::Failure, "分享失败"},
                                           OutcomeCase{"Cancelled", ShareSheet::Outcome::Cancelled, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
