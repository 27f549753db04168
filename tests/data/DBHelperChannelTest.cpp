/*
 * Merges operator channel lists into DBHelper's store with updateChannelList and reads them back
 * through its lookup methods. Each test starts from the DBHelperTest fixture, feeds JSON arrays
 * for one or two operators, and checks channel rows, the five group rows per operator and the id
 * lists built from them. Several tests put a fresh DBHelper in place through Scoped to see only
 * what was committed, and one adds a database trigger through a separate connection to make a
 * merge fail halfway. Parameterized tables cover how tag_id picks groups and how HD twins are
 * paired.
 */
#include "data/DBHelper.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "tests/data/DBHelperTestSupport.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Two operator ids, so tests can check that one operator's rows never answer for the other.
constexpr qint64 kOperator = 120;
constexpr qint64 kOtherOperator = 121;

// The second item gives id, control_id and sort_id as text and tag_id as two digits, so both
// spellings are exercised.
const char* kTwoChannels = R"([
    {"id": 1, "name": "CCTV-1", "control_id": 1, "sort_id": 10, "tag_id": 1, "curr_column_name": "新闻",
     "curr_column_time": "2016-05-12 19:00:00", "next_column_name": "天气", "next_column_time": "2016-05-12 19:30:00",
     "epg_id": 11, "pid": 101, "curr_duration": 1800, "icon": "http://img/1.png", "ios_play_url": "http://live/1",
     "is_hd": 0, "cat_id": 7, "column_sortid": 2, "curr_column_img": [{"img_tag": 1, "img_big": "http://img/b1.jpg"}]},
    {"id": "5", "name": "湖南卫视", "control_id": "5", "sort_id": "20", "tag_id": "2,5", "curr_column_name": "快乐大本营"}
])";

using ChannelTables = DBHelperTest;

TEST_F(ChannelTables, EmptyAnswerForANewOperatorLeavesFiveEmptyGroups)
{
    // Before any merge the operator counts as not updated.
    EXPECT_FALSE(db().didAreaChannelUpdate(kOperator));

    db().updateChannelList(QJsonArray(), kOperator);

    // An empty answer still makes one group row per digit 1 to 5, each with no channel ids.
    const auto rows = db().areaChannelsWithProviderId(kOperator);
    ASSERT_EQ(rows.size(), 5);
    QStringList digits;
    for (const auto& row : rows) {
        digits << row->tagIds();
        EXPECT_TRUE(row->channelIds().isEmpty());
    }
    EXPECT_EQ(digits, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(db().didAreaChannelUpdate(kOperator));
    EXPECT_FALSE(db().didAreaChannelUpdate(kOtherOperator));
    // With no channels the joined id list is empty.
    EXPECT_EQ(db().channelIdsOfProvider(kOperator), QString(""));
    // Committed: a fresh stack on the file sees the rows.
    const corvex::Scoped<DBHelper> reopened1(nullptr);
    EXPECT_EQ(db().areaChannelsWithProviderId(kOperator).size(), 5);
}

TEST_F(ChannelTables, MergingTwiceKeepsTheUsersValuesAndTakesTheNewProgramme)
{
    db().updateChannelList(jsonArray(kTwoChannels), kOperator);
    // The user renumbers and hides channel 1 in the editor.
    auto first = db().channelWithCid(1, kOperator);
    ASSERT_TRUE(first);
    // Control number 1 and order 10 come from control_id and sort_id.
    EXPECT_EQ(first->controlId(), 1);
    EXPECT_EQ(first->orderId(), 10);
    EXPECT_EQ(first->status(), 0);
    first->setControlId(31);
    first->setStatus(Channel::Hidden);
    db().saveContext();

    // The second answer changes control_id and sort_id and leaves channel 5 out.
    db().updateChannelList(jsonArray(R"([
        {"id": 1, "name": "CCTV-1 综合", "control_id": 2, "sort_id": 99, "tag_id": 1, "curr_column_name": "焦点访谈",
         "curr_column_time": "2016-05-12 19:30:00", "next_column_name": null, "pid": 102}
    ])"), kOperator);

    const corvex::Scoped<DBHelper> reopened2(nullptr); // read what was committed
    const auto rows = db().channelWithIds({1, 5}, kOperator);
    // Channel 5, absent from the second answer, is kept.
    ASSERT_EQ(rows.size(), 2);
    const auto channel = db().channelWithCid(1, kOperator);
    // The user's control number and the first order survive the merge, while the name, the current
    // programme and pid take the new values.
    EXPECT_EQ(channel->controlId(), 31);
    EXPECT_EQ(channel->orderId(), 10);
    EXPECT_EQ(channel->status(), Channel::Hidden);
    EXPECT_EQ(channel->name(), QStringLiteral("CCTV-1 综合"));
    EXPECT_EQ(channel->curPGMName(), QStringLiteral("焦点访谈"));
    EXPECT_EQ(channel->pid(), 102);
    // A null next_column_name is replaced by the placeholder text for no programme.
    EXPECT_EQ(channel->nextPGMName(), QStringLiteral("暂无节目"));
    // Server times are Beijing time, UTC+8: 19:30:00 is stored as 11:30 UTC.
    EXPECT_EQ(channel->curPGMTime(), QDateTime(QDate(2016, 5, 12), QTime(11, 30), Qt::UTC));
    // Left without a picture list, the row keeps its picture.
    EXPECT_EQ(channel->pgmPic(), QStringLiteral("http://img/b1.jpg"));
    // The picture type is img_tag plus one: img_tag 1 from the first merge gives 2.
    EXPECT_EQ(channel->pgmPicType(), 2);
    EXPECT_EQ(groupIds(kOperator, "1"), QStringList{"1"});
    // Channel 5's "2,5" puts it in groups 2 and 5.
    EXPECT_EQ(groupIds(kOperator, "2"), QStringList{"5"});
    EXPECT_EQ(groupIds(kOperator, "5"), QStringList{"5"});
}

TEST_F(ChannelTables, ChannelItemFieldsAndReplacements)
{
    // Each null field and the short date below is checked for how it is stored.
    db().updateChannelList(jsonArray(R"([
        {"id": 8, "icon": null, "is_hd": null, "cat_id": null, "tag_id": "3",
         "curr_column_time": "2016-5-1 8:00:00", "curr_column_img": [{"img_tag": 0, "img_big": null}]}
    ])"), kOperator);
    const auto channel = db().channelWithCid(8, kOperator);
    ASSERT_TRUE(channel);
    // A null icon is stored as an empty but non-null text.
    EXPECT_EQ(channel->icon(), QString(""));
    EXPECT_FALSE(channel->icon().isNull());
    EXPECT_TRUE(channel->isNil(QStringLiteral("isHD")));
    // A null cat_id leaves pgmCid unset.
    EXPECT_TRUE(channel->isNil(QStringLiteral("pgmCid")));
    EXPECT_TRUE(channel->isNil(QStringLiteral("curPGMTime"))); // wrong length: no date
    EXPECT_TRUE(channel->isNil(QStringLiteral("nextPGMName"))); // absent, not null
    EXPECT_EQ(channel->pgmPic(), QString(""));
    // img_tag 0 gives type 1, and a null img_big gives an empty picture.
    EXPECT_EQ(channel->pgmPicType(), 1);
    // Absent column_sortid and parent_id read as 0.
    EXPECT_EQ(channel->columnSortid(), 0);
    EXPECT_EQ(channel->parentId(), 0);
}

// One tag_id case: the JSON text for the value, the groups expected, and the tagId expected on the
// row.
struct TagRow {
    const char* name;
    const char* tag; // JSON value of "tag_id", nullptr: no key
    QStringList groups;
    const char* storedTag; // nullptr: nothing stored
};

class ChannelGroups : public DBHelperTest, public ::testing::WithParamInterface<TagRow> {};

TEST_P(ChannelGroups, TagIdDecidesTheGroups)
{
    const TagRow& row = GetParam();
    // Builds {"id": 42} and adds tag_id only when the row has one.
    QByteArray item = R"({"id": 42)";
    if (row.tag != nullptr) {
        item += QByteArray(R"(, "tag_id": )") + row.tag;
    }
    item += "}";
    db().updateChannelList(QJsonArray{QJsonDocument::fromJson(item).object()}, kOperator);

    QStringList groups;
    // Checks all five groups for channel 42.
    for (const QString digit : {"1", "2", "3", "4", "5"}) {
        if (groupIds(kOperator, digit).contains(QStringLiteral("42"))) {
            groups << digit;
        }
    }
    EXPECT_EQ(groups, row.groups);
    const auto channel = db().channelWithCid(42, kOperator);
    ASSERT_TRUE(channel);
    if (row.storedTag == nullptr) {
        EXPECT_TRUE(channel->isNil(QStringLiteral("tagId")));
    } else {
        EXPECT_EQ(channel->tagId(), QString::fromUtf8(row.storedTag));
    }
}

// Each digit character picks a group, so "12" joins 1 and 2 while storing "12"; a number 3 is
// stored as text; a missing or null tag leaves tagId unset, and "" is stored but joins nothing.
INSTANTIATE_TEST_SUITE_P(Rows, ChannelGroups, ::testing::Values(
    TagRow{"OneAndFive", R"("1,5")", {"1", "5"}, "1,5"},
    TagRow{"TwelveIsOneAndTwo", R"("12")", {"1", "2"}, "12"},
    TagRow{"NumberThreeStoredAsText", "3", {"3"}, "3"},
    TagRow{"NoTagJoinsNoGroup", nullptr, {}, nullptr},
    TagRow{"NullTagJoinsNoGroup", "null", {}, nullptr},
    TagRow{"EmptyTagJoinsNoGroup", R"("")", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTables, AChannelThatChangesGroupStaysInTheOldOne)
{
    db().updateChannelList(jsonArray(R"([{"id": 9, "tag_id": "1"}])"), kOperator);
    db().updateChannelList(jsonArray(R"([{"id": 9, "tag_id": "2"}])"), kOperator);
    // A group change adds channel 9 to group 2 without taking it out of group 1.
    EXPECT_EQ(groupIds(kOperator, "1"), QStringList{"9"});
    EXPECT_EQ(groupIds(kOperator, "2"), QStringList{"9"});
    EXPECT_EQ(db().channelWithCid(9, kOperator)->tagId(), QStringLiteral("2"));
    // channelIdsWithProviderId lists 9 once, while channelIdsOfProvider joins the group lists and
    // so gives 9,9.
    EXPECT_EQ(db().channelIdsWithProviderId(kOperator), QStringList{"9"});
    EXPECT_EQ(db().channelIdsOfProvider(kOperator), QStringLiteral("9,9"));
}

TEST_F(ChannelTables, ItemsWithoutAnIdAreSkipped)
{
    db().updateChannelList(jsonArray(R"([{"name": "无编号", "tag_id": "1"}, {"id": "abc", "tag_id": "1"}])"), kOperator);
    // Neither the missing id nor the text abc makes a row or a group entry, and the five group
    // rows still exist.
    EXPECT_TRUE(db().channelWithIds({QVariant()}, kOperator).isEmpty());
    EXPECT_TRUE(groupIds(kOperator, "1").isEmpty());
    EXPECT_EQ(db().areaChannelsWithProviderId(kOperator).size(), 5);
}

// One HD pairing case: the OnlyHD setting and the channel ids expected, in order.
struct HdRow {
    const char* name;
    bool onlyHD;
    QList<qint64> expected;
};

class HdPairing : public DBHelperTest, public ::testing::WithParamInterface<HdRow> {};

TEST_P(HdPairing, OneOfTheTwinsStaysAndHdComesFirst)
{
    // kOnlyHDKey in user defaults decides which twin is kept.
    UserDefaults::standardUserDefaults().setBool(GetParam().onlyHD, QString::fromLatin1(DBHelper::kOnlyHDKey));
    // Category 7 in column order: 3 (SD, alone), 5 (SD), 50 (HD twin of 5), 60 (HD, alone).
    db().updateChannelList(jsonArray(R"([
        {"id": 50, "tag_id": "5", "cat_id": 7, "column_sortid": 2, "is_hd": 1, "parent_id": 5},
        {"id": 3, "tag_id": "4", "cat_id": 7, "column_sortid": 0, "is_hd": 0},
        {"id": 5, "tag_id": "2", "cat_id": 7, "column_sortid": 1, "is_hd": 0},
        {"id": 60, "tag_id": "5", "cat_id": 7, "column_sortid": 3, "is_hd": 1},
        {"id": 70, "tag_id": "5", "cat_id": 8, "column_sortid": 0, "is_hd": 1}
    ])"), kOperator);
    // Another operator's channels of the same category stay out.
    db().updateChannelList(jsonArray(R"([{"id": 4, "tag_id": "1", "cat_id": 7}])"), kOtherOperator);

    // With OnlyHD on, HD 50 and 60 come first by column order, 50 replaces its SD parent 5, and SD
    // 3 follows; with it off, HD 60 leads, then SD 3 and 5, and the twin 50 is dropped. Channel 70
    // is in category 8 and 4 belongs to the other operator.
    EXPECT_EQ(cids(db().channelListWithPGMCid(7, kOperator)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HdPairing, ::testing::Values(
    HdRow{"OnlyHdOn", true, {50, 60, 3}},
    HdRow{"OnlyHdOff", false, {60, 3, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTables, NextControlNumber)
{
    // With no channel the next control number is 0.
    EXPECT_EQ(db().localChannelMaxControlId(), 0);
    db().updateChannelList(jsonArray(R"([{"id": 1, "control_id": 3}, {"id": 2, "control_id": 12},
                                         {"id": 3, "control_id": "7"}])"), kOperator);
    // The largest control_id is 12, so the next is 13; the text "7" is read as a number but is
    // smaller.
    EXPECT_EQ(db().localChannelMaxControlId(), 13);
}

TEST_F(ChannelTables, IdListOrderIsKeptAndMissingIdsSkipped)
{
    db().updateChannelList(jsonArray(R"([{"id": 12}, {"id": 15}, {"id": 40}])"), kOperator);
    db().updateChannelList(jsonArray(R"([{"id": 99}])"), kOtherOperator);
    // The result follows the order of the id list; 99 belongs to the other operator and is
    // skipped.
    EXPECT_EQ(cids(db().orderChannelWithIds({"40", "12", "99", "15"}, kOperator)), (QList<qint64>{40, 12, 15}));
    // Numeric ids work too, and a repeated 40 is returned once.
    EXPECT_EQ(cids(db().orderChannelWithIds({40, 12, 15, 40}, kOperator)), (QList<qint64>{40, 12, 15}));
    // A piece that is no number matches nothing.
    EXPECT_EQ(cids(db().orderChannelWithIds({"x", "15"}, kOperator)), (QList<qint64>{15}));
}

TEST_F(ChannelTables, FavouritesAreLikedShownAndListed)
{
    db().updateChannelList(jsonArray(R"([{"id": 1, "tag_id": "1"}, {"id": 2, "tag_id": "1"},
                                         {"id": 3, "tag_id": "1"}, {"id": 4}])"), kOperator);
    db().channelWithCid(1, kOperator)->setStatus(Channel::Liked);
    db().channelWithCid(2, kOperator)->setStatus(Channel::Liked | Channel::Hidden);
    db().channelWithCid(4, kOperator)->setStatus(Channel::Liked); // in no group
    db().saveContext();
    // Only channel 1 counts: 2 is hidden, 3 is not liked, and 4, though liked, is in no group.
    EXPECT_EQ(cids(db().favorChannelsWithProviderId(kOperator)), QList<qint64>{1});
}

TEST_F(ChannelTables, OutdatedChannels)
{
    // The clock at the epoch: 08:00:00 in Beijing; the server runs 200 s ahead.
    Scheduler::instance().setVirtualWallStart(0);
    // With the wall clock at 08:00:00 Beijing time and the 200 s offset, server time is 08:03:20.
    UserDefaults::standardUserDefaults().setDouble(200, QStringLiteral("SystemTimeKey"));
    db().updateChannelList(jsonArray(R"([
        {"id": 1, "tag_id": "1", "next_column_time": "1970-01-01 08:10:00"},
        {"id": 2, "tag_id": "1", "curr_column_time": "1970-01-01 07:30:00"},
        {"id": 3, "tag_id": "1", "curr_column_time": "1970-01-01 07:30:00", "next_column_time": "1970-01-01 08:01:40"},
        {"id": 4, "tag_id": "1", "curr_column_time": "1970-01-01 07:30:00", "next_column_time": "1970-01-01 08:05:00"},
        {"id": 5, "curr_column_time": "1970-01-01 07:30:00"}
    ])"), kOperator);
    // Another operator listing channel 4 with an outdated programme: not this operator's row.
    db().updateChannelList(jsonArray(R"([{"id": 4, "tag_id": "1"}])"), kOtherOperator);
    QStringList ids = db().outdatedChannelsWithProvider(kOperator).split(QLatin1Char(','));
    std::sort(ids.begin(), ids.end());
    // 1 lacks a current time and 2 a next time, and 3's next programme began at 08:01:40; 4's
    // starts at 08:05:00 and 5 is in no group, so neither of those is listed.
    EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    // The other operator's channel 4 has no programme times, so it is outdated for that operator
    // alone.
    EXPECT_EQ(db().outdatedChannelsWithProvider(kOtherOperator), QString("4"));
}

TEST_F(ChannelTables, LocalChannelsAndGroupTexts)
{
    db().updateChannelList(jsonArray(R"([{"id": 1, "tag_id": "1", "sort_id": 5}])"), kOperator);
    // With no channel in group 3 yet there are no local channels at all, not an empty list.
    EXPECT_EQ(db().localPGMsWithProvider(kOperator), std::nullopt);
    // No channel in group 3 gives a null text.
    EXPECT_TRUE(db().channelIdsOfTagIds(QStringLiteral("3")).isNull());

    db().updateChannelList(jsonArray(R"([{"id": 7, "tag_id": "3", "sort_id": 9}, {"id": 6, "tag_id": "1,3", "sort_id": 2}])"),
                           kOperator);
    db().updateChannelList(jsonArray(R"([{"id": 8, "tag_id": "3", "sort_id": 1}])"), kOtherOperator);
    // Local here means group 3: this operator's 6 and 7, not the other operator's 8.
    const auto local = db().localPGMsWithProvider(kOperator);
    ASSERT_TRUE(local.has_value());
    QList<qint64> localIds = cids(*local);
    std::sort(localIds.begin(), localIds.end());
    EXPECT_EQ(localIds, (QList<qint64>{6, 7}));
    // Every operator's channels of the group, by the server's order.
    EXPECT_EQ(db().channelIdsOfTagIds(QStringLiteral("3")), QStringLiteral("8,6,7"));
    // A null tag list gives all five group rows, and "1,3" gives two.
    EXPECT_EQ(db().areaChannelsWithTagIds(QString(), kOperator).size(), 5);
    EXPECT_EQ(db().areaChannelsWithTagIds(QStringLiteral("1,3"), kOperator).size(), 2);
}

TEST_F(ChannelTables, TextsFromTheServerNeverChangeAQuery)
{
    db().updateChannelList(jsonArray(R"([{"id": 1, "tag_id": "1"}])"), kOperator);
    // Each text built to widen a query matches nothing, while the plain "1" still finds its row.
    EXPECT_TRUE(db().channelIdsOfTagIds(QStringLiteral("' OR 1=1 --")).isNull());
    EXPECT_TRUE(db().areaChannelsWithTagIds(QStringLiteral("1') OR ('1'='1"), kOperator).isEmpty());
    EXPECT_TRUE(db().channelWithIds({QStringLiteral("1) OR (1=1")}, kOperator).isEmpty());
    EXPECT_EQ(db().channelWithIds({QStringLiteral("1")}, kOperator).size(), 1);
}

TEST_F(ChannelTables, AnItemFindsTheRowAnEarlierItemOrTheEditorMadeAndOnlyItsOperators)
{
    db().updateChannelList(jsonArray(R"([{"id": 6, "name": "别家"}])"), kOtherOperator);
    // The channel editor adds channel 5 and has not saved it yet.
    const ChannelPtr edited = db().insertChannel();
    edited->setCid(5);
    edited->setProviderId(kOperator);
    edited->setStatus(Channel::Liked);

    // The merge finds that unsaved row for 5 instead of adding one; 6 and "6" are the same
    // channel, so the second item updates the row the first made.
    db().updateChannelList(jsonArray(R"([{"id": 5, "name": "五"}, {"id": 6, "name": "六"}, {"id": "6", "name": "六台"}])"),
                           kOperator);

    corvex::Scoped<DBHelper> reopened(nullptr);
    const auto rows = db().channelWithIds({5, 6}, kOperator);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->name(), QStringLiteral("五"));
    // Channel 5 keeps the editor's Liked status and takes the new name.
    EXPECT_EQ(rows[0]->status(), Channel::Liked);
    EXPECT_EQ(rows[1]->name(), QStringLiteral("六台"));
    // The other operator's channel 6 is untouched.
    EXPECT_EQ(db().channelWithCid(6, kOtherOperator)->name(), QStringLiteral("别家"));
}

TEST_F(ChannelTables, AFailedMergeTakesBackItsRowsAndKeepsTheEditorsChange)
{
    db().updateChannelList(jsonArray(R"([{"id": 1, "name": "一", "tag_id": "1"}])"), kOperator);
    {
        // A separate connection adds a trigger that aborts any insert of cid 666; it lives in its
        // own block so the QSqlDatabase copy is gone before removeDatabase.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(db().persistentStoreCoordinator()->storePath());
        ASSERT_TRUE(raw.open());
        QSqlQuery refuse(raw);
        ASSERT_TRUE(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Channel WHEN NEW.cid = 666 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    // The user hides channel 1 in the editor, not saved yet.
    const ChannelPtr first = db().channelWithCid(1, kOperator);
    first->setStatus(Channel::Hidden);

    // The merge updates channel 1 and then fails on 666.
    db().updateChannelList(jsonArray(R"([{"id": 1, "name": "一台", "tag_id": "1,2"}, {"id": 666, "tag_id": "2"}])"),
                           kOperator);
    // The failed merge is taken back in memory too: channel 1 keeps its old name, while the
    // editor's unsaved Hidden stays.
    EXPECT_EQ(first->name(), QStringLiteral("一"));
    EXPECT_EQ(first->status(), Channel::Hidden);
    EXPECT_FALSE(db().channelWithCid(666, kOperator));

    // Saving afterwards writes the Hidden status but nothing of the merge: the name is unchanged
    // and group 2 stays empty.
    db().saveContext();
    corvex::Scoped<DBHelper> reopened(nullptr);
    EXPECT_EQ(db().channelWithCid(1, kOperator)->status(), Channel::Hidden);
    EXPECT_EQ(db().channelWithCid(1, kOperator)->name(), QStringLiteral("一"));
    EXPECT_TRUE(groupIds(kOperator, "2").isEmpty());
}

TEST_F(ChannelTables, AddingIdsToAGroupKeepsEachOnce)
{
    // Adding "1,2" and then "2,3" gives 1,2,3 with each id once; a null list adds nothing.
    db().saveAreaChannelWithCids(QStringLiteral("1,2"), QStringLiteral("4"), kOperator);
    db().saveAreaChannelWithCids(QStringLiteral("2,3"), QStringLiteral("4"), kOperator);
    db().saveAreaChannelWithCids(QString(), QStringLiteral("4"), kOperator);
    EXPECT_EQ(groupIds(kOperator, "4"), (QStringList{"1", "2", "3"}));
    // Only group 4 is made: saving ids does not create the five group rows.
    EXPECT_EQ(db().areaChannelsWithProviderId(kOperator).size(), 1);
}

} // namespace

namespace {

using ChannelModelFromRow = DBHelperTest;

TEST_F(ChannelModelFromRow, CopiesTheRowAndPrintsTheStartInBeijingTime)
{
    db().updateChannelList(jsonArray(R"([
        {"id": 12, "pid": 3401, "epg_id": 99817, "control_id": 7, "name": "CCTV-1", "icon": "http://img/1.png",
         "curr_column_name": "新闻联播", "tag_id": "1", "ios_play_url": "http://live/12", "curr_duration": 1800,
         "curr_column_time": "2016-05-12 19:00:00", "curr_column_img": [{"img_tag": 1, "img_big": "x"}]},
        {"id": 13}
    ])"), 120);

    // Copies the row's fields into a ChannelModel.
    const ChannelModel model = ChannelModel::initWithChannel(*db().channelWithCid(12, 120));
    EXPECT_EQ(model.cid, 12u);
    EXPECT_EQ(model.pid, 3401u);
    EXPECT_EQ(model.epgId, 99817u);
    EXPECT_EQ(model.controlId, 7u);
    EXPECT_EQ(model.name, QStringLiteral("CCTV-1"));
    EXPECT_EQ(model.icon, QStringLiteral("http://img/1.png"));
    EXPECT_EQ(model.curPGMName, QStringLiteral("新闻联播"));
    EXPECT_EQ(model.tagId, QStringLiteral("1"));
    EXPECT_EQ(model.playUrl, QStringLiteral("http://live/12"));
    EXPECT_EQ(model.curPGMLength, 1800u);
    EXPECT_EQ(model.curPGMTime, QStringLiteral("2016-05-12 19:00:00")); // whatever the device's zone
    // The hot-section fields keep their start values.
    EXPECT_EQ(model.sectionId, 0);
    EXPECT_EQ(model.imageType, 0);
    EXPECT_FALSE(model.display);

    const ChannelModel bare = ChannelModel::initWithChannel(*db().channelWithCid(13, 120));
    // A bare channel gives a null curPGMTime and a pid of 0.
    EXPECT_TRUE(bare.curPGMTime.isNull());
    EXPECT_EQ(bare.pid, 0u);
}

} // namespace

namespace {

using CooperatingOperator = DBHelperTest;

TEST_F(CooperatingOperator, LocalChannelsOfTheCurrentCity)
{
    // Rows kept by city are made by no operation here; the store may hold them.
    auto* context = DBHelper::instance().managedObjectContext();
    // Two city rows for group 3, for cities 310 and 311, and three channels with provider 0.
    auto cityRow = context->insert<AreaChannel>();
    cityRow->setValue(QStringLiteral("cityId"), 310);
    cityRow->setString(QStringLiteral("tagIds"), QStringLiteral("3"));
    cityRow->setChannelIds(QStringLiteral("21,22"));
    auto otherCity = context->insert<AreaChannel>();
    otherCity->setValue(QStringLiteral("cityId"), 311);
    otherCity->setString(QStringLiteral("tagIds"), QStringLiteral("3"));
    otherCity->setChannelIds(QStringLiteral("23"));
    for (const qint64 cid : {21, 22, 23}) {
        auto channel = DBHelper::instance().insertChannel();
        channel->setCid(cid);
        channel->setProviderId(0);
    }
    DBHelper::instance().saveContext();

    EXPECT_TRUE(DBHelper::instance().localCooperativePrograms().isEmpty()); // no operator chosen
    // Choosing area 310 in ProviderInfoKey selects that city's row, so 21 and 22 are listed and 23
    // of city 311 is not; the area id given as text matches the number.
    UserDefaults::standardUserDefaults().setObject(
        QVariantMap{{QStringLiteral("area_id"), QStringLiteral("310")}, {QStringLiteral("prov_id"), 5}},
        QStringLiteral("ProviderInfoKey"));
    QList<qint64> ids = cids(DBHelper::instance().localCooperativePrograms());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{21, 22}));
}

} // namespace
