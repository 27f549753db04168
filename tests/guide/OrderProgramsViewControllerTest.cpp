/*
 * Tests for the reserved-programmes page: each reservation is a row in the store plus a scheduled
 * reminder keyed by pid and cid, and the page lays them out as tiles, three to a table row. The
 * fixture seeds reservations, pushes the page onto a navigation stack, and finds a tile's delete
 * button by its tag. The tests cover the layout arithmetic, the empty message, edit mode, failing
 * deletes, and reading the list again each time the page appears. Two tests make the store or the
 * reminders file refuse a delete, to check that tile, row and reminders all stay together.
 */
#include "data/DBHelper.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/reservations/PGMItemView.h"
#include "guide/reservations/PlatformReminderScheduler.h"
#include "guide/reservations/ReminderScheduler.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/store/PersistentStoreCoordinator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace {

// One reservation to seed; time is the broadcast time string in the store's "yyyy-MM-dd HH:mm:ss"
// form.
struct Sample {
    quint64 cid;
    quint64 pid;
    const char* channel;
    const char* programme;
    const char* time;
};

// reserveAll(n) takes the first n of these in order, so their order decides which tiles a test
// sees; cid 1 appears twice, with pids 101 and 102.
const Sample kSamples[] = {
    {12, 3401, "北京卫视", "养生堂", "2026-12-15 17:25:00"},
    {1, 101, "CCTV-1 综合", "新闻联播", "2026-12-15 19:00:00"},
    {5, 501, "CCTV-5 体育", "天下足球", "2026-12-15 21:30:00"},
    {1, 102, "CCTV-1 综合", "焦点访谈", "2026-12-15 19:38:00"},
};

class ReservedTest : public corvex::test::GuideScreenTest {
protected:
    // Writes the programme's row to the store and schedules a reminder carrying the same pid and
    // cid, which is the pair a delete later matches.
    void reserve(const Sample& sample)
    {
        LiveProgram program;
        program.cid = sample.cid;
        program.pid = sample.pid;
        program.channel_name = QString::fromUtf8(sample.channel);
        program.channel_icon = server.baseUrl() + QStringLiteral("/static/channel/%1.png").arg(sample.cid);
        program.channel_controlId = QString::number(sample.cid);
        // The epg id is pid × 10, so sample pid 101 gives 1010, as the detail-request test
        // expects.
        program.epg_id = qint64(sample.pid) * 10;
        program.pgm_name = QString::fromUtf8(sample.programme);
        program.broadcast_time = QString::fromUtf8(sample.time);
        program.img_src = server.baseUrl() + QStringLiteral("/static/pgm/%1.png").arg(sample.pid);
        DBHelper::instance().saveOneOrderLivePgmWithDatas(program);
        LocalNotification reminder;
        reminder.alertBody = program.pgm_name;
        reminder.userInfo = {{QStringLiteral("pid"), qint64(sample.pid)}, {QStringLiteral("cid"), qint64(sample.cid)}};
        ReminderScheduler::instance().scheduleLocalNotification(reminder);
    }
    void reserveAll(int count)
    {
        for (int i = 0; i < count; ++i)
            reserve(kSamples[i]);
    }
    // The page goes on top of a blank root controller, so it has a screen to pop back to and gets
    // appearance events when a pushed controller is popped.
    OrderProgramsViewController* show()
    {
        page = SceneRegistry::instance().nib<OrderProgramsViewController>(QString::fromLatin1(OrderProgramsViewController::kNibName));
        navigation = new NavigationController(new ViewController);
        window()->setRootViewController(navigation);
        settle();
        navigation->pushViewController(page, false);
        settle();
        return page;
    }
    [[nodiscard]] Button* deleteButton(int index) const
    {
        PGMItemView* tile = page->tileAt(index);
        // Tags repeat on every table row: each tile's delete button is kTileTagBase + column +
        // kDeleteTagOffset, with column = index % 3; tile 4 uses column 1.
        return tile ? qobject_cast<Button*>(tile->viewWithTag(OrderProgramsViewController::kTileTagBase + index % 3
                                                               + OrderProgramsViewController::kDeleteTagOffset))
                    : nullptr;
    }
    // Lists the pid of every scheduled reminder, so tests can count reminders or see which survive
    // a delete.
    [[nodiscard]] static QList<qint64> reminderPids()
    {
        QList<qint64> pids;
        for (const LocalNotification& reminder : ReminderScheduler::instance().scheduledLocalNotifications())
            pids << reminder.userInfo.value(QStringLiteral("pid")).toLongLong();
        return pids;
    }
    void tapEdit()
    {
        BarButtonItem* edit = page->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(driver().tapBarItem(edit));
        settle();
    }

    OrderProgramsViewController* page = nullptr;
    NavigationController* navigation = nullptr;
};

TEST(ReservedGeometry, TilesAndRowsScaleWithTheScreen)
{
    // Row height is width / 320 × 99 × 52 / 33; at 320 that is 99 × 52 / 33 = 156, and at 375 it
    // scales by 375/320.
    EXPECT_DOUBLE_EQ(OrderProgramsViewController::rowHeight(320, 320), 156);
    EXPECT_NEAR(OrderProgramsViewController::rowHeight(375, 375), 375 / 320.0 * 99 * 52 / 33, 1e-9);
    // Three 99-point tiles on 320 points leave 23 points for four gaps: 23 / 4 = 5.75; tile 2
    // starts after three gaps and two tiles, at 215.25.
    EXPECT_EQ(OrderProgramsViewController::tileFrame(320, 0), QRectF(5.75, 8, 99, 140));
    EXPECT_EQ(OrderProgramsViewController::tileFrame(320, 2), QRectF(3 * 5.75 + 2 * 99, 8, 99, 140));
    // Rows round up: 4 tiles make 2 rows, 3 make 1, and 0 make none.
    EXPECT_EQ(OrderProgramsViewController::numberOfTabLine(4, 3), 2);
    EXPECT_EQ(OrderProgramsViewController::numberOfTabLine(3, 3), 1);
    EXPECT_EQ(OrderProgramsViewController::numberOfTabLine(0, 3), 0);
    // The tile's time drops the year and the seconds and ends in 播.
    EXPECT_EQ(OrderProgramsViewController::tileTime(QStringLiteral("2016-05-12 20:00:00")), QStringLiteral("05-12 20:00播"));
}

TEST_F(ReservedTest, NoReservationsShowTheMessageUnderTheTableTopAndNoEditButton)
{
    show();
    EXPECT_EQ(page->title(), QStringLiteral("预约节目"));
    EXPECT_EQ(page->mainTabView()->numberOfRows(0), 0);
    ASSERT_TRUE(page->messageLabel());
    EXPECT_EQ(page->messageLabel()->text(), QStringLiteral("您还没有预约节目！"));
    // The message sits 40 points down inside the table, not over it.
    EXPECT_EQ(page->messageLabel()->frame().y(), 40);
    EXPECT_TRUE(page->messageLabel()->isDescendantOfView(page->mainTabView()));
    EXPECT_FALSE(page->navigationItem()->rightBarButtonItem());
}

TEST_F(ReservedTest, FourReservationsFillTwoRowsWithOneTileInTheSecond)
{
    reserveAll(4);
    show();
    EXPECT_EQ(page->mainTabView()->numberOfRows(0), 2);
    EXPECT_TRUE(page->navigationItem()->rightBarButtonItem());
    EXPECT_FALSE(page->messageLabel() && page->messageLabel()->superview());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(page->tileAt(i));
        EXPECT_FALSE(page->tileAt(i)->isHidden()) << i;
    }
    // The second row has three tile slots but only one reservation, so slots 4 and 5 stay hidden.
    EXPECT_TRUE(page->tileAt(4)->isHidden());
    EXPECT_TRUE(page->tileAt(5)->isHidden());
    // The list keeps the store's order; each tile shows its row.
    const auto rows = DBHelper::instance().fetchAllOrderedLivePgms();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page->tileAt(i)->titleLabel()->text(), rows.at(i)->pgm_name());
        // The title label's tag is the tile's index, which ties a tap back to its reservation.
        EXPECT_EQ(page->tileAt(i)->titleLabel()->tag(), i);
    }
    EXPECT_TRUE(page->tileAt(0)->timeLabel()->text().endsWith(QStringLiteral("播")));
}

TEST_F(ReservedTest, TilesOpenTheirDetailOnlyOutsideEditMode)
{
    reserve(kSamples[1]);
    show();
    tapEdit();
    EXPECT_TRUE(page->isEditing());
    EXPECT_FALSE(deleteButton(0)->isHidden());
    ASSERT_TRUE(driver().tap(page->tileAt(0)->detailButton()));
    // In edit mode a tap on the detail button opens nothing.
    EXPECT_TRUE(details->opened.empty());
    tapEdit();
    EXPECT_TRUE(deleteButton(0)->isHidden());
    ASSERT_TRUE(driver().tap(page->tileAt(0)->rcButton()));
    ASSERT_EQ(details->opened.size(), 1u);
    const ProgrammeDetailRegistry::Request& request = details->opened.front();
    EXPECT_EQ(request.channel.cid, 1u);
    EXPECT_EQ(request.channel.pid, 101u);
    EXPECT_EQ(request.channel.epgId, 1010u);
    // The control id is the cid as a string, so cid 1 comes back as 1.
    EXPECT_EQ(request.channel.controlId, 1u);
    EXPECT_EQ(request.channel.name, QStringLiteral("CCTV-1 综合"));
    EXPECT_EQ(request.channel.curPGMName, QStringLiteral("新闻联播"));
    EXPECT_EQ(request.channel.curPGMTime, QStringLiteral("2026-12-15 19:00:00"));
    EXPECT_EQ(request.epg, ProgrammeDetailRegistry::Tab::Shown);
    EXPECT_EQ(request.channelTab, ProgrammeDetailRegistry::Tab::Hidden);
    EXPECT_FALSE(request.provider);
}

TEST_F(ReservedTest, RemovingTheLastInEditModeShowsTheMessageAndDropsTheEditButtonAndItsReminders)
{
    reserve(kSamples[1]);
    // A second reminder of the same programme and one of another channel.
    LocalNotification twin;
    twin.userInfo = {{QStringLiteral("pid"), 101}, {QStringLiteral("cid"), 1}};
    ReminderScheduler::instance().scheduleLocalNotification(twin);
    LocalNotification other;
    other.userInfo = {{QStringLiteral("pid"), 101}, {QStringLiteral("cid"), 2}};
    ReminderScheduler::instance().scheduleLocalNotification(other);
    show();
    tapEdit();
    ASSERT_TRUE(driver().tap(deleteButton(0)));
    settle();
    EXPECT_TRUE(DBHelper::instance().fetchAllOrderedLivePgms().isEmpty());
    EXPECT_EQ(page->mainTabView()->numberOfRows(0), 0);
    ASSERT_TRUE(page->messageLabel());
    EXPECT_TRUE(page->messageLabel()->superview());
    EXPECT_FALSE(page->navigationItem()->rightBarButtonItem());
    EXPECT_FALSE(page->isEditing());
    // Deleting drops every reminder that matches both pid and cid, here both copies, and keeps the
    // one whose cid is 2.
    EXPECT_EQ(reminderPids(), QList<qint64>{101});
    EXPECT_EQ(ReminderScheduler::instance().scheduledLocalNotifications().first().userInfo.value("cid").toInt(), 2);
}

TEST_F(ReservedTest, ADeleteTheStoreRefusesKeepsTheTileAndItsRemindersAndSaysSo)
{
    reserveAll(2);
    {
        // A separate connection to the same SQLite file adds a trigger that aborts every delete on
        // the reservations table.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(DBHelper::instance().persistentStoreCoordinator()->storePath());
        ASSERT_TRUE(raw.open());
        QSqlQuery refuse(raw);
        ASSERT_TRUE(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON OrderedLivPgm "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    // The connection's handles go out of scope with the block first, as Qt needs before a
    // connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    show();
    tapEdit();
    ASSERT_TRUE(driver().tap(deleteButton(0)));
    settle();
    EXPECT_EQ(page->orderPgms().size(), 2);
    EXPECT_FALSE(page->tileAt(0)->isHidden());
    EXPECT_EQ(reminderPids().size(), 2);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("删除失败，请稍后再试"));
}

// The reminders file cannot take the cancel (a folder came in its place): the tile, its row and
// its reminder all stay, in the file too, and the user is told the delete failed.
TEST_F(ReservedTest, ADeleteWhoseReminderCannotBeCancelledKeepsTheTileAndSaysSo)
{
    // These guards stay for the whole test: the reminders come from a PlatformReminderScheduler,
    // and the notification center held here is used until the test ends.
    const corvex::Scoped<ReminderScheduler> keptReminders{std::make_shared<PlatformReminderScheduler>()};
    const corvex::Scoped<LocalNotificationCenter> center{nullptr};
    for (const Sample& sample : {kSamples[1], kSamples[3]}) {
        LiveProgram program;
        program.cid = sample.cid;
        program.pid = sample.pid;
        program.channel_name = QString::fromUtf8(sample.channel);
        program.pgm_name = QString::fromUtf8(sample.programme);
        // A broadcast time far in the future keeps the reminders scheduled.
        program.broadcast_time = QStringLiteral("2036-12-15 19:00:00");
        // Each reservation here goes in through the detail page's own ordering path, which writes
        // both the store row and the reminder.
        ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(program));
    }
    const QString file = LocalNotificationCenter::instance().filePath();
    const QString held = file + QStringLiteral(".held");
    ASSERT_TRUE(QFile::rename(file, held));
    // A folder put in the file's path makes the reminder cancel fail when it is saved.
    ASSERT_TRUE(QDir().mkpath(file));
    show();
    tapEdit();
    ASSERT_TRUE(driver().tap(deleteButton(0)));
    settle();
    EXPECT_EQ(page->orderPgms().size(), 2);
    EXPECT_FALSE(page->tileAt(0)->isHidden());
    EXPECT_EQ(DBHelper::instance().fetchAllOrderedLivePgms().size(), 2);
    EXPECT_EQ(reminderPids().size(), 2);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("删除失败，请稍后再试"));

    // The next start reads the file as it was: both reminders wait still.
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(held, file));
    // A fresh center guard reads the restored file, as the next start of the app would.
    const corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    QList<qint64> pids = reminderPids();
    // The order in which reminders come back is not fixed, so the pids are sorted before
    // comparing.
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (QList<qint64>{101, 102}));
}

TEST_F(ReservedTest, TheListIsReadAgainAtEveryAppearance)
{
    show();
    EXPECT_EQ(page->mainTabView()->numberOfRows(0), 0);
    auto* other = new ViewController;
    navigation->pushViewController(other, false);
    settle();
    // Reservations are added while the page is covered, so only a read on its next appearance can
    // show them: three tiles fill one row.
    reserveAll(3);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(page->mainTabView()->numberOfRows(0), 1);
    EXPECT_TRUE(page->navigationItem()->rightBarButtonItem());
    // The message taken off the list goes with the page.
    QPointer<Label> message = page->messageLabel();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->superview());
    window()->setRootViewController(nullptr);
    settle();
    // Clearing the root controller releases the stack and the page, and the detached label goes
    // with them.
    EXPECT_TRUE(message.isNull());
}

TEST_F(ReservedTest, PngOfFourReservations)
{
    reserveAll(4);
    show();
    // Waits for the channel and programme images to load before the window is grabbed.
    settlePictures();
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("OrderProgramsViewController")).isEmpty());
}

} // namespace
