/*
 * Exercises DBHelper's app tables through the DBHelperTest fixture: recent channels per operator,
 * live-program reservations, hot sections, news favourites and categories, and interaction rows.
 * Each test writes through db(), often opens a corvex::Scoped<DBHelper> before reading back so the
 * checks run on what was saved, and asserts ordering, filtering and override rules. Small builders
 * make LiveProgram and ChannelModel values, and projections turn result lists into ids so whole
 * orders compare in one assertion. The parameterised SectionRefresh suite tabulates when a server
 * answer overrides the user's display choice for a hot section.
 */
#include "helpers/DateUtils.h"
#include "data/DBHelper.h"
#include "platform/core/Scheduler.h"
#include "platform/store/PersistentStoreCoordinator.h"
#include "tests/data/DBHelperTestSupport.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Two operators that are given the same channel ids, so a recent stored under one must not surface
// under the other.
constexpr qint64 kOperator = 120;
constexpr qint64 kOtherOperator = 121;

// UTC times from epoch seconds keep timestamp comparisons independent of the local zone; at(300)
// is 300 seconds after the epoch.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

using AppTables = DBHelperTest;

// --- Recent channels -------------------------------------------------------------------------

TEST_F(AppTables, RecentChannelsNewestFirstOncePerChannel)
{
    // Both operators get channels 3 and 7, so any leak of recents across operators would show up
    // in the checks below.
    db().updateChannelList(jsonArray(R"([{"id": 3}, {"id": 7}])"), kOperator);
    db().updateChannelList(jsonArray(R"([{"id": 3}, {"id": 7}])"), kOtherOperator);
    // Channel 7 is saved twice, at 100 and at 300; the expected result keeps one row per channel
    // with its latest time, so 7 (300) comes before 3 (200) and only two ChannelRecent rows exist.
    db().saveRecentChannel(7, kOperator, at(100));
    db().saveRecentChannel(3, kOperator, at(200));
    db().saveRecentChannel(7, kOperator, at(300));

    const auto recents = db().recentChannelsWithProvider(kOperator);
    ASSERT_TRUE(recents.has_value());
    EXPECT_EQ(cids(*recents), (QList<qint64>{7, 3}));
    EXPECT_EQ(db().recentChannelWithCid(7, kOperator)->timestamp(), at(300));
    EXPECT_EQ(db().managedObjectContext()->fetch<ChannelRecent>().size(), 2);
    // Same channel ids, other operator: nothing of the first one's recents.
    EXPECT_EQ(db().recentChannelsWithProvider(kOtherOperator), std::nullopt);
}

// The recent for channel 9 is newer than the one for channel 3, yet it is dropped because no
// channel row with id 9 exists for this operator.
TEST_F(AppTables, ARecentChannelWithoutAChannelRowIsLeftOut)
{
    db().updateChannelList(jsonArray(R"([{"id": 3}])"), kOperator);
    db().saveRecentChannel(9, kOperator, at(100));
    db().saveRecentChannel(3, kOperator, at(50));
    EXPECT_EQ(cids(*db().recentChannelsWithProvider(kOperator)), QList<qint64>{3});
}

TEST_F(AppTables, ARecentChannelThatCannotBeSavedIsReportedAndNotKept)
{
    db().updateChannelList(jsonArray(R"([{"id": 3}])"), kOperator);
    // The first save succeeds and stores time 100, which the failing save below must leave
    // unchanged.
    ASSERT_NE(db().saveRecentChannel(3, kOperator, at(100)), nullptr);
    const QString path = db().persistentStoreCoordinator()->storePath();
    {
        // Another start of the app, on a store file that became read-only.
        corvex::Scoped<DBHelper> reopened{nullptr};
        // Owner read permission alone makes the store file unwritable; it is restored below before
        // the scope ends, so the final check runs on a writable file.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        // The failed save returns nullptr, and the row still reads time 100, both inside the scope
        // and after it, so the failed change is neither shown nor committed later.
        EXPECT_EQ(db().saveRecentChannel(3, kOperator, at(200)), nullptr);
        EXPECT_EQ(db().recentChannelWithCid(3, kOperator)->timestamp(), at(100)); // not shown as saved
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    EXPECT_EQ(db().recentChannelWithCid(3, kOperator)->timestamp(), at(100));
}

// --- Reservations ----------------------------------------------------------------------------

LiveProgram reservation(quint64 pid, const QString& start, const QString& poster)
{
    // Every reservation uses channel 12 and EPG id 777; only the program id, the start time and
    // the vertical poster vary between calls.
    LiveProgram program;
    program.cid = 12;
    program.pid = pid;
    program.epg_id = 777;
    program.channel_name = QStringLiteral("CCTV-1");
    program.channel_icon = QStringLiteral("http://img/1.png");
    program.channel_controlId = QStringLiteral("1");
    program.pgm_name = QStringLiteral("新闻联播");
    program.broadcast_time = start;
    program.curr_duration = 1800;
    program.img_src = QStringLiteral("http://img/src.jpg");
    program.img_v_src = poster;
    return program;
}

TEST_F(AppTables, AReservationStoresTheRecord)
{
    // The first reservation has an empty vertical poster; it is expected to read back img_src as
    // pgm_imgSrc, while the second keeps its own poster.
    db().saveOneOrderLivePgmWithDatas(reservation(901, QStringLiteral("2016-05-12 19:00:00"), QStringLiteral("")));
    db().saveOneOrderLivePgmWithDatas(reservation(902, QStringLiteral("2016-05-12 20:00:00"), QStringLiteral("http://img/v.jpg")));

    const corvex::Scoped<DBHelper> reopened1(nullptr);
    const auto rows = db().fetchAllOrderedLivePgms();
    ASSERT_EQ(rows.size(), 2);
    // The fetch order is not fixed here, so each row is picked by its pid.
    const auto first = rows.first()->pid() == 901 ? rows.first() : rows.last();
    EXPECT_EQ(first->pgm_imgSrc(), QStringLiteral("http://img/src.jpg"));
    EXPECT_EQ(first->cid(), 12);
    EXPECT_EQ(first->epgId(), 777);
    EXPECT_EQ(first->channel_controlId(), QStringLiteral("1"));
    EXPECT_EQ(first->curr_duration(), 1800);
    const auto second = rows.first()->pid() == 902 ? rows.first() : rows.last();
    EXPECT_EQ(second->pgm_imgSrc(), QStringLiteral("http://img/v.jpg"));
    // The lookup matches pid, channel and start time together: the same pid at another start time
    // is not found.
    EXPECT_TRUE(db().fetchOrderPgmIsSaveWithPid(901, 12, QStringLiteral("2016-05-12 19:00:00")));
    EXPECT_FALSE(db().fetchOrderPgmIsSaveWithPid(901, 12, QStringLiteral("2016-05-12 20:00:00")));
}

TEST_F(AppTables, DeletingOneOfTwoReservationsLeavesOne)
{
    // The same program id is reserved on two dates; deleting by pid and channel then leaves
    // exactly one of them.
    db().saveOneOrderLivePgmWithDatas(reservation(901, QStringLiteral("2016-05-12 19:00:00"), QString()));
    db().saveOneOrderLivePgmWithDatas(reservation(901, QStringLiteral("2016-05-13 19:00:00"), QString()));

    EXPECT_TRUE(db().deleteOneOrderLivePgmWithPid(901, 12));
    EXPECT_EQ(db().fetchAllOrderedLivePgms().size(), 1);
    // Deleting a pid that has no row still reports success, and the remaining row survives the
    // reopen.
    EXPECT_TRUE(db().deleteOneOrderLivePgmWithPid(555, 12)); // nothing to delete, still commits
    const corvex::Scoped<DBHelper> reopened2(nullptr);
    EXPECT_EQ(db().fetchAllOrderedLivePgms().size(), 1);
}

TEST_F(AppTables, ReservationsSortByChannelDescending)
{
    // One program id on channels 3, 9 and 5; the fetch is expected to return them by channel
    // descending, 9, 5, 3.
    for (const quint64 cid : {3u, 9u, 5u}) {
        auto program = reservation(1, QStringLiteral("2016-05-12 19:00:00"), QString());
        program.cid = cid;
        db().saveOneOrderLivePgmWithDatas(program);
    }
    EXPECT_EQ(cids(db().fetchAllOrderedLivePgms()), (QList<qint64>{9, 5, 3}));
}

// --- Hot sections ----------------------------------------------------------------------------

ChannelModel hotItem(qint64 section, bool display, const char* deadline, const char* name = "热播")
{
    // Deadlines are given as text, as a server answer would carry them; an empty string means no
    // deadline.
    ChannelModel item;
    item.sectionId = section;
    item.sectionName = QString::fromUtf8(name);
    item.display = display;
    item.deadline = QString::fromUtf8(deadline);
    return item;
}

QDateTime hotItemDeadline(const QString& text)
{
    // Parses with the same "yyyy-MM-dd HH:mm:ss" layout the answers use, so a stored datetime can
    // be compared to the table's text.
    return dateFromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<qint64> sections(const QList<ChannelModel>& items)
{
    QList<qint64> list;
    for (const auto& item : items) {
        list << item.sectionId;
    }
    return list;
}

TEST_F(AppTables, TheUsersSectionChoiceHoldsUntilTheDeadlineChanges)
{
    constexpr qint64 kCategory = 4;
    const char* deadline = "2016-05-20 00:00:00";

    // New section, hidden by default: stored, left out.
    EXPECT_TRUE(db().saveHotsSections({hotItem(77, false, deadline)}, kCategory).isEmpty());
    // A section the server hides is still stored as a row, with display false, though it is not
    // returned.
    auto row = db().sectionWithId(77, kCategory);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->display());

    // The user shows it; an answer with the same deadline keeps that.
    row->setDisplay(true);
    // Commits the user's choice so the next answer is checked against a saved row.
    db().saveContext();
    // The same deadline keeps the user's display flag, so section 77 is returned although the
    // answer says hidden.
    EXPECT_EQ(sections(db().saveHotsSections({hotItem(77, false, deadline)}, kCategory)), QList<qint64>{77});

    // A new deadline brings the server's value back, with the new name.
    EXPECT_TRUE(db().saveHotsSections({hotItem(77, false, "2016-06-01 00:00:00", "新名")}, kCategory).isEmpty());
    // After reopening, the new deadline has replaced both the flag and the name; category 5 has no
    // row, so rows are kept per category.
    const corvex::Scoped<DBHelper> reopened3(nullptr);
    row = db().sectionWithId(77, kCategory);
    EXPECT_FALSE(row->display());
    EXPECT_EQ(row->name(), QStringLiteral("新名"));
    EXPECT_FALSE(db().sectionWithId(77, kCategory + 1));
}

TEST_F(AppTables, ASectionWithoutAStoredDeadlineTakesTheServersValues)
{
    constexpr qint64 kCategory = 4;
    // An empty deadline leaves the datetime attribute nil rather than storing a parsed value.
    db().saveHotsSections({hotItem(5, false, "")}, kCategory); // no deadline stored
    auto row = db().sectionWithId(5, kCategory);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isNil(QStringLiteral("datetime")));
    row->setDisplay(true);
    db().saveContext();

    // With no stored deadline, the first readable one overrides the user's choice and hides the
    // section again.
    EXPECT_TRUE(db().saveHotsSections({hotItem(5, false, "2016-05-20 00:00:00")}, kCategory).isEmpty());
    EXPECT_FALSE(db().sectionWithId(5, kCategory)->display());
}

// The user shows a section the server hides; then the next answer arrives, hidden again and
// renamed, with the row's deadline.
struct SectionRefreshRow {
    const char* name;
    const char* storedDeadline; // the deadline of the answer that made the row
    const char* nextDeadline;
    // True when display stays as the user set it and the name stays the original "热播".
    bool keepsTheUsersChoice;
    const char* deadlineAfter; // "" for none
};

// The fixture plus gtest parameters, so every row runs on a fresh store.
class SectionRefresh : public DBHelperTest, public ::testing::WithParamInterface<SectionRefreshRow> {};

TEST_P(SectionRefresh, OnlyANewReadableDeadlineOverridesTheUser)
{
    constexpr qint64 kCategory = 4;
    constexpr qint64 kSection = 8;
    const SectionRefreshRow& row = GetParam();
    db().saveHotsSections({hotItem(kSection, false, row.storedDeadline)}, kCategory);
    auto section = db().sectionWithId(kSection, kCategory);
    ASSERT_TRUE(section);
    section->setDisplay(true);
    db().saveContext();

    // The result of the first refresh; the repeated refresh below must return the same section
    // list.
    const auto shown = db().saveHotsSections({hotItem(kSection, false, row.nextDeadline, "新名")}, kCategory);
    // Twice, as refreshes come: an answer that changes nothing must not change anything the second time either.
    EXPECT_EQ(sections(db().saveHotsSections({hotItem(kSection, false, row.nextDeadline, "新名")}, kCategory)),
              sections(shown));

    // Reads back after opening a new scope, so the checks below see the committed row.
    corvex::Scoped<DBHelper> reopened(nullptr);
    section = db().sectionWithId(kSection, kCategory);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->display(), row.keepsTheUsersChoice);
    EXPECT_EQ(sections(shown), row.keepsTheUsersChoice ? QList<qint64>{kSection} : QList<qint64>{});
    EXPECT_EQ(section->name(), row.keepsTheUsersChoice ? QStringLiteral("热播") : QStringLiteral("新名"));
    const QString after = QString::fromLatin1(row.deadlineAfter);
    // An empty deadlineAfter means the row must hold no datetime at all.
    if (after.isEmpty()) {
        EXPECT_TRUE(section->isNil(QStringLiteral("datetime")));
    } else {
        EXPECT_EQ(section->datetime(), hotItemDeadline(after));
    }
}

// Only a readable deadline that differs from the stored one, later or earlier, overrides the user;
// an empty, textual or impossible date keeps the choice and the stored deadline, and with nothing
// stored the first readable deadline wins.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionRefresh,
    ::testing::Values(
        SectionRefreshRow{"SameDeadline", "2016-05-20 00:00:00", "2016-05-20 00:00:00", true, "2016-05-20 00:00:00"},
        SectionRefreshRow{"NewDeadline", "2016-05-20 00:00:00", "2016-06-01 00:00:00", false, "2016-06-01 00:00:00"},
        SectionRefreshRow{"EarlierDeadline", "2016-05-20 00:00:00", "2016-05-01 00:00:00", false, "2016-05-01 00:00:00"},
        SectionRefreshRow{"AnswerWithoutDeadline", "2016-05-20 00:00:00", "", true, "2016-05-20 00:00:00"},
        SectionRefreshRow{"AnswerWithText", "2016-05-20 00:00:00", "next week", true, "2016-05-20 00:00:00"},
        SectionRefreshRow{"AnswerWithImpossibleDate", "2016-05-20 00:00:00", "2016-13-45 00:00:00", true,
                          "2016-05-20 00:00:00"},
        SectionRefreshRow{"NeitherHasADeadline", "", "", true, ""},
        SectionRefreshRow{"NoStoredDeadlineAndText", "", "next week", true, ""},
        SectionRefreshRow{"NoStoredDeadlineTakesTheFirstOne", "", "2016-05-20 00:00:00", false, "2016-05-20 00:00:00"}),
    [](const ::testing::TestParamInfo<SectionRefreshRow>& info) { return std::string(info.param.name); });

TEST_F(AppTables, DisplayedHotsKeepTheGivenOrder)
{
    constexpr qint64 kCategory = 2;
    const char* deadline = "2016-05-20 00:00:00";
    // Sections 3 and 2 are displayed and come back in the order given, {3, 2}; section 1 is stored
    // but hidden.
    const auto shown = db().saveHotsSections({hotItem(3, true, deadline), hotItem(1, false, deadline),
                                              hotItem(2, true, deadline)},
                                             kCategory);
    EXPECT_EQ(sections(shown), (QList<qint64>{3, 2}));
    // Items of a hidden section or without a row drop out; the rest keep their order.
    EXPECT_EQ(sections(db().displayedHotsIn({hotItem(2, false, ""), hotItem(9, true, ""), hotItem(1, true, ""),
                                             hotItem(3, false, ""), hotItem(2, false, "")},
                                            kCategory)),
              (QList<qint64>{2, 3, 2}));
    // All three sections, hidden one included, have rows under this category.
    EXPECT_EQ(db().sectionsWithPredicate(Predicate::equal(QStringLiteral("cid"), kCategory))->size(), 3);
}

// --- News favourites and categories ----------------------------------------------------------

TEST_F(AppTables, NewsFavouriteRemoved)
{
    auto* context = db().managedObjectContext();
    // The favourite is inserted by entity name with generic setters, then committed with
    // saveContext.
    auto favourite = context->insertNewObject(QString::fromLatin1(DBHelper::kNewsFavoriteEntity));
    favourite->setValue(QStringLiteral("articleId"), 31);
    favourite->setString(QStringLiteral("title"), QStringLiteral("标题"));
    db().saveContext();

    EXPECT_TRUE(db().isFavoriteNews(31));
    EXPECT_FALSE(db().isFavoriteNews(32));
    db().deleteOneFavoriteNews(32); // none: nothing happens
    EXPECT_TRUE(db().isFavoriteNews(31));
    db().deleteOneFavoriteNews(31);
    EXPECT_FALSE(db().isFavoriteNews(31));
    // Reopening shows the deletion was committed, not only applied in memory.
    const corvex::Scoped<DBHelper> reopened4(nullptr);
    EXPECT_FALSE(db().isFavoriteNews(31));
}

TEST_F(AppTables, HiddenNewsCategoriesOfASectionInOrder)
{
    auto* context = db().managedObjectContext();
    const auto add = [context](qint64 sid, bool display, qint64 order, const char* name) {
        auto row = context->insertNewObject(QString::fromLatin1(DBHelper::kNewsCategoryEntity));
        row->setValue(QStringLiteral("sid"), sid);
        row->setValue(QStringLiteral("display"), display);
        row->setValue(QStringLiteral("order"), order);
        row->setString(QStringLiteral("name"), QString::fromUtf8(name));
    };
    // Section 1 has hidden rows with order 3 and 2 and one shown row; the expected result is the
    // hidden ones ascending by order, "b" then "c", and section 2 is excluded.
    add(1, false, 3, "c");
    add(1, true, 1, "shown");
    add(1, false, 2, "b");
    add(2, false, 0, "other section");
    db().saveContext();

    QStringList names;
    for (const auto& row : db().loadHideNewsCatesInSection(1)) {
        names << row->stringValue(QStringLiteral("name"));
    }
    EXPECT_EQ(names, (QStringList{"b", "c"}));
}

// --- Interactions ----------------------------------------------------------------------------

InteractPtr addInteract(const QString& projId, qint64 updated, bool dynamic, std::optional<qint64> clicks = {})
{
    // Each row is created and committed at once, so later helpers see it on the file.
    auto row = DBHelper::instance().newInteract();
    row->setProj_id(projId);
    row->setTitle(QStringLiteral("互动 ") + projId);
    row->setUpdateTime(at(updated));
    row->setIsDynamic(dynamic);
    // The click count is left unset when not given; the rotation test relies on an unset count
    // sorting as 0.
    if (clicks) {
        row->setClickCount(*clicks);
    }
    EXPECT_TRUE(DBHelper::instance().saveNewInteract());
    return row;
}

QStringList projIds(const QList<InteractPtr>& rows)
{
    QStringList ids;
    for (const auto& row : rows) {
        ids << row->proj_id();
    }
    return ids;
}

TEST_F(AppTables, ShakeRotationLists)
{
    EXPECT_TRUE(db().dynamicInteracts().isEmpty());

    addInteract(QStringLiteral("1"), 300, false, 5);
    addInteract(QStringLiteral("2"), 100, false);
    addInteract(QStringLiteral("3"), 200, false, 2);
    // None listed: the others, least shown first (an unset count counts as 0).
    EXPECT_EQ(projIds(db().dynamicInteracts()), (QStringList{"2", "3", "1"}));
    // Only rows 1 and 3, both with click counts, are in the history; 1 is first by both update
    // time and count, so the test does not tell those orders apart.
    EXPECT_EQ(projIds(db().historyRecordInteracts()), (QStringList{"1", "3"}));

    db().updateInteractDynamicState(QStringLiteral("1"), true);
    db().updateInteractDynamicState(QStringLiteral("3"), true);
    // Once some rows are dynamic only those are listed, 3 (2 clicks) before 1 (5).
    EXPECT_EQ(projIds(db().dynamicInteracts()), (QStringList{"3", "1"}));
    EXPECT_EQ(projIds(db().localAllInteractions()), (QStringList{"2", "3", "1"}));
}

TEST_F(AppTables, ShowingAnInteractionCountsItAndSendsItBack)
{
    // Moves time forward before any row is written; the shown row's new updateTime is later
    // checked against Scheduler's current time.
    corvex::test::advance(1000);
    addInteract(QStringLiteral("8"), 100, true);
    addInteract(QStringLiteral("9"), 200, true);
    // Showing row 8 raises its count from unset to 1 and stamps the current time; an unknown id
    // changes nothing and creates no row.
    db().updateInteract(QStringLiteral("8"));
    db().updateInteract(QStringLiteral("404")); // no row: nothing

    const corvex::Scoped<DBHelper> reopened5(nullptr);
    const auto row = db().interactWithInteractId(8);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->clickCount(), 1);
    EXPECT_EQ(row->updateTime(), Scheduler::instance().currentDateTime());
    // Row 9 (0 clicks) now comes before row 8 (1 click), so the least shown item leads the
    // rotation.
    EXPECT_EQ(projIds(db().dynamicInteracts()), (QStringList{"9", "8"}));
    EXPECT_FALSE(db().interactWithInteractId(404));
}

TEST_F(AppTables, InteractionZeroIsANewUncommittedRow)
{
    // Id 0 does not look up a row; it yields a freshly inserted one that leaves the context with
    // unsaved changes.
    const auto row = db().interactWithInteractId(0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isInserted());
    EXPECT_TRUE(db().managedObjectContext()->hasChanges());
}

} // namespace
