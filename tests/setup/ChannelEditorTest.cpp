/*
 * Tests the channel editor (ChannelManagerViewController) on page 0, the user's own channels, over
 * a store that keeps channels per cid and operator plus area lists of cids per tag. Helpers store
 * tables, open the editor in a navigation stack, and read its rows and fetched results. Tests
 * cover opening with a stored table or downloading one through the test server's "default"
 * operation, the like and hide status flags, edits the store refuses, adding and removing
 * channels, reordering by call and by dragging a handle, the three-wheel number picker, and the
 * back item in a stack or a side drawer. hasChanges() being false afterwards checks that every
 * edit was saved at once.
 */
#include "platform/core/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableViewCell.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/ChannelNumberPickerDelegate.h"
#include "tests/setup/ChannelsFixture.h"

#include <QImage>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

// Page 0 of the editor over a stored table of the operator 华数电视.
class ChannelEditorTest : public ChannelsTest {
protected:
    // Stores channels 1..n of the operator in area list "1", control numbers 10, 20, ... and order
    // values 100, 101, ...
    void storeTable(int count, qint64 providerId = kHuashu)
    {
        QStringList ids;
        for (int i = 1; i <= count; ++i) {
            storeChannel(i, providerId, QStringLiteral("频道%1").arg(i), 0, i * 10, 99 + i);
            ids << QString::number(i);
        }
        // Page 0 shows only channels whose cid appears in an area list of the operator, so the
        // table is entered under tag "1".
        db().saveAreaChannelWithCids(ids.join(QLatin1Char(',')), QStringLiteral("1"), providerId);
        // Committed before the editor opens, so the editor reads the table from the store.
        db().saveContext();
    }

    ChannelManagerViewController* openEditor(const std::optional<ProviderModel>& provider = huashu())
    {
        auto* editor = new ChannelManagerViewController();
        editor->setProvider(provider);
        return showInStack(editor);
    }

    [[nodiscard]] ChannelEditCell* row(ChannelManagerViewController* editor, int index) const
    {
        // cellForRow gives null for a row that is not laid out, so callers check the result before
        // using it.
        return qobject_cast<ChannelEditCell*>(editor->channelTableView()->cellForRow({0, index}));
    }

    [[nodiscard]] static QList<qint64> shownIds(ChannelManagerViewController* editor)
    {
        QList<qint64> ids;
        for (const ChannelPtr& channel : editor->fetchResults())
            ids << channel->cid();
        return ids;
    }

    // A channel as the guide lists it: tagId is a comma-separated list of area tags (e.g. "1,3"),
    // and the editor enters the channel into each of those lists.
    static ChannelModel listed(quint64 cid, const QString& name, const QString& tag)
    {
        ChannelModel model;
        model.cid = cid;
        model.name = name;
        model.tagId = tag;
        return model;
    }
};

TEST_F(ChannelEditorTest, OpeningWithAStoredTableListsMyChannelsByControlNumberAndCountsOnce)
{
    // Only 1 and 2 are expected on page 0: 3 has status 5 (removed), 4 is in no area list, and the
    // second cid 2 belongs to operator 102.
    storeChannel(1, kHuashu, QStringLiteral("浙江卫视"), 0, 30);
    storeChannel(2, kHuashu, QStringLiteral("CCTV-1 综合"), 1, 1);
    storeChannel(3, kHuashu, QStringLiteral("已移除"), 5, 2);
    storeChannel(4, kHuashu, QStringLiteral("不在列表"), 0, 3);
    storeChannel(2, 102, QStringLiteral("别家的"), 0, 0);
    db().saveAreaChannelWithCids(QStringLiteral("1,3"), QStringLiteral("2"), kHuashu);
    db().saveAreaChannelWithCids(QStringLiteral("2"), QStringLiteral("1"), kHuashu);
    db().saveContext();

    ChannelManagerViewController* editor = openEditor();
    // Sorted by control number: channel 2 has number 1, channel 1 has 30.
    EXPECT_EQ(shownIds(editor), QList<qint64>({2, 1}));
    EXPECT_TRUE(answered(QStringLiteral("default")).isEmpty()) << "a stored table is not downloaded again";
    ASSERT_NE(row(editor, 0), nullptr);
    EXPECT_EQ(row(editor, 0)->nameLabel()->text(), QStringLiteral("CCTV-1 综合"));
    EXPECT_EQ(row(editor, 0)->numButton()->currentTitle(), QStringLiteral("1"));
    // Exactly one event although the editor lays out and loads more than once.
    EXPECT_EQ(Analytics::instance().events(), QStringList({QStringLiteral("Setup_channel")}));
}

TEST_F(ChannelEditorTest, OpeningWithoutATableDownloadsItAndFillsPageZeroOnlyAfterwards)
{
    // The table comes late, so the state before it arrives is seen however fast the server is.
    server.setSwitches(QStringLiteral("default"), StandInSwitches{.delaySeconds = 3});
    auto* editor = openEditor(ProviderModel{QStringLiteral("歌华有线"), 101, 1, QStringLiteral("北京"), 1, QStringLiteral("1")});
    EXPECT_EQ(overlayText(), QStringLiteral("加载中"));
    EXPECT_TRUE(editor->fetchResults().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("default")).size() == 1; }));
    advance(3);
    ASSERT_TRUE(waitUntil([&] { return overlayText() == QStringLiteral("更新完成"); }));
    EXPECT_EQ(overlayKind(), ProgressOverlay::Kind::Success);
    // Operator 101's id goes into the download as its prov_id query value.
    EXPECT_EQ(answered(QStringLiteral("default")).value(0).queryValue(QStringLiteral("prov_id")), QStringLiteral("101"));
    EXPECT_FALSE(editor->fetchResults().isEmpty());
    // A fresh download leaves no stale flag for the guide's list.
    EXPECT_FALSE(editor->isUpdate());
}

TEST_F(ChannelEditorTest, AFailedDownloadShowsTheErrorAndLeavesPageZeroEmpty)
{
    // A body carrying "error" is treated as a failed download.
    server.setOperation(QStringLiteral("default"), [](const StandInRequest&) { return StandInResponse::json(R"({"error":1})"); });
    auto* editor = openEditor();
    ASSERT_TRUE(waitUntil([&] { return overlayText() == QStringLiteral("更新失败"); }));
    EXPECT_EQ(overlayKind(), ProgressOverlay::Kind::Error);
    advance(5);
    EXPECT_TRUE(editor->fetchResults().isEmpty());
    // advance(5) lets any delayed retry fire; exactly one request shows the editor makes none.
    EXPECT_EQ(answered(QStringLiteral("default")).size(), 1) << "no retry of its own";
}

// Status is a bit field: 1 liked, 2 hidden, 3 both; a removed channel has 4 added (6 is a removed,
// hidden channel). like toggles bit 1 and hide toggles bit 2, e.g. 3 with like gives 2.
struct StatusCase {
    const char* name;
    qint64 before;
    bool like; // else hide
    qint64 after;
};

class StatusTaps : public ChannelEditorTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTaps, ChangeTheStatusShowTheButtonsAndSave)
{
    const StatusCase& c = GetParam();
    // A removed case is stored without the 4, then removed through updateChannelWithChannelModel,
    // which adds it (2 becomes 6).
    const bool removed = c.before >= 4;
    storeChannel(7, kHuashu, QStringLiteral("湖南卫视"), removed ? c.before - 4 : c.before, 5);
    db().saveAreaChannelWithCids(QStringLiteral("7"), QStringLiteral("2"), kHuashu);
    db().saveContext();
    ChannelManagerViewController* editor = openEditor();
    if (removed) // taken out on another page while page 0 still shows the row
        editor->updateChannelWithChannelModel(listed(7, QStringLiteral("湖南卫视"), QStringLiteral("2")));
    ASSERT_EQ(stored(7, kHuashu)->status(), c.before);

    ChannelEditCell* cell = row(editor, 0);
    ASSERT_NE(cell, nullptr);
    driver().tap(c.like ? cell->likeButton() : cell->hidenButton());

    EXPECT_EQ(stored(7, kHuashu)->status(), c.after);
    // No pending changes: the tap was saved at once.
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    // The row is fetched again because the list may have been drawn anew after the save.
    cell = row(editor, 0);
    // ♡ shows selected when bit 1 is set (1 or 3), hide when bit 2 is set (2 or 3).
    EXPECT_EQ(cell->likeButton()->isSelected(), c.after == 1 || c.after == 3);
    EXPECT_EQ(cell->hidenButton()->isSelected(), c.after == 2 || c.after == 3);
}

// On a removed row the tapped flag alone is set: 6 with like gives 1, 6 with hide gives 2.
INSTANTIATE_TEST_SUITE_P(Cases, StatusTaps,
                         ::testing::Values(StatusCase{"plain_like", 0, true, 1}, StatusCase{"plain_hide", 0, false, 2},
                                           StatusCase{"liked_like", 1, true, 0}, StatusCase{"liked_hide", 1, false, 3},
                                           StatusCase{"hidden_like", 2, true, 3}, StatusCase{"hidden_hide", 2, false, 0},
                                           StatusCase{"both_like", 3, true, 2}, StatusCase{"both_hide", 3, false, 1},
                                           StatusCase{"removed_like", 6, true, 1}, StatusCase{"removed_hide", 6, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each edit of my channels is one save. One the store refuses (a full disk, a store held by
// another program) is told, and nothing of it stays: not in the file, not pending for a later
// save, not on the screen.
enum class Edit { Like, Hide, Number, Reorder };

struct RefusedEditCase {
    const char* name;
    Edit edit;
};

class RefusedEdits : public ChannelEditorTest, public ::testing::WithParamInterface<RefusedEditCase> {};

TEST_P(RefusedEdits, AreToldAndTheRowsShowWhatIsStored)
{
    storeTable(3); // channels 1..3, numbers 10, 20, 30, order values 100..102
    ChannelManagerViewController* editor = openEditor();
    ASSERT_EQ(shownIds(editor), QList<qint64>({1, 2, 3}));
    // From here the store refuses any UPDATE of a Channel row, which each of the four edits needs.
    ASSERT_TRUE(refuseWrites(QStringLiteral("UPDATE"), QStringLiteral("Channel")));

    switch (GetParam().edit) {
    case Edit::Like:
        ASSERT_TRUE(driver().tap(row(editor, 0)->likeButton()));
        break;
    case Edit::Hide:
        ASSERT_TRUE(driver().tap(row(editor, 0)->hidenButton()));
        break;
    case Edit::Number: {
        ASSERT_TRUE(driver().tap(row(editor, 0)->numButton()));
        PickerSheet* picker = editor->numberPicker();
        ASSERT_NE(picker, nullptr);
        advance(0.5);
        // Tens row 4 and ones row 2 with hundreds left at 0 pick 42, unlike the stored 10.
        ASSERT_TRUE(driver().tapRow(picker->columnTable(1), {0, 4}));
        ASSERT_TRUE(driver().tapRow(picker->columnTable(2), {0, 2}));
        ASSERT_TRUE(driver().tapText(QStringLiteral("确定")));
        break;
    }
    case Edit::Reorder: {
        ASSERT_TRUE(driver().tap(editor->editItem()));
        View* handle = row(editor, 0)->reorderControl();
        ASSERT_NE(handle, nullptr);
        const QPointF middle = handle->mapTo(handle->window(), QPointF(handle->width() / 2.0, handle->height() / 2.0));
        QList<QPointF> points{middle};
        // 110 points straight down in 40 steps; as the straight_down drag case shows, that carries
        // row 0 below two rows.
        for (int i = 1; i <= 40; ++i)
            points << middle + QPointF(0, 110.0 * i / 40);
        driver().dragThrough(points, 0);
        advance(1);
        break;
    }
    }
    processEvents();

    EXPECT_EQ(overlayKind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(overlayText(), QStringLiteral("保存失败，请稍后再试"));
    EXPECT_FALSE(db().managedObjectContext()->hasChanges()) << "the refused edit waits for a later save";
    // Each column is compared with what storeTable wrote: status 0, control number cid*10, order
    // value 99+cid.
    for (qint64 cid = 1; cid <= 3; ++cid) {
        EXPECT_EQ(storedValue(cid, kHuashu, QStringLiteral("status")).toLongLong(), 0) << cid;
        EXPECT_EQ(storedValue(cid, kHuashu, QStringLiteral("controlId")).toLongLong(), cid * 10) << cid;
        EXPECT_EQ(storedValue(cid, kHuashu, QStringLiteral("orderId")).toLongLong(), 99 + cid) << cid;
    }
    // The screen shows the stored rows, as the editor opened again would.
    EXPECT_EQ(shownIds(editor), QList<qint64>({1, 2, 3}));
    for (int r = 0; r < 3; ++r) {
        ChannelEditCell* cell = row(editor, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("频道%1").arg(r + 1));
        EXPECT_EQ(cell->numButton()->currentTitle(), QString::number((r + 1) * 10));
        EXPECT_FALSE(cell->likeButton()->isSelected()) << r;
        EXPECT_FALSE(cell->hidenButton()->isSelected()) << r;
    }
    EXPECT_FALSE(editor->isUpdate()) << "the guide's list would be read again for nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedEdits,
                         ::testing::Values(RefusedEditCase{"like", Edit::Like}, RefusedEditCase{"hide", Edit::Hide},
                                           RefusedEditCase{"number", Edit::Number}, RefusedEditCase{"reorder", Edit::Reorder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelEditorTest, RemovingALikedChannelKeepsTheLikeForItsReturnAndDropsItFromPageZero)
{
    storeTable(3);
    // Liked before removal, so the test can show the like survives removal and return.
    stored(2, kHuashu)->setStatus(1);
    db().saveContext();
    ChannelManagerViewController* editor = openEditor();
    const ChannelModel two = listed(2, QStringLiteral("频道2"), QStringLiteral("1"));

    editor->updateChannelWithChannelModel(two);
    // Removal adds 4 to the liked status (1 becomes 5) and marks the guide's list stale;
    // loadChannel reads page 0 again, without channel 2.
    EXPECT_EQ(stored(2, kHuashu)->status(), 5);
    EXPECT_TRUE(editor->isUpdate());
    editor->loadChannel();
    EXPECT_EQ(shownIds(editor), QList<qint64>({1, 3}));

    // The same listed channel again puts it back: 5 returns to 1 and the row shows again.
    editor->updateChannelWithChannelModel(two);
    EXPECT_EQ(stored(2, kHuashu)->status(), 1);
    editor->loadChannel();
    EXPECT_EQ(shownIds(editor), QList<qint64>({1, 2, 3}));
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
}

struct AddCase {
    const char* name;
    bool withOperator;
    bool storeHasRows;
    qint64 expectedControlId;
};

class AddNewChannel : public ChannelEditorTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddNewChannel, EntersTheAreaListsOfEveryTagWithTheNextControlNumber)
{
    const AddCase& c = GetParam();
    // Without an operator the channel is stored under operator 0.
    const qint64 owner = c.withOperator ? kHuashu : 0;
    if (c.storeHasRows) {
        // 41 is the highest number in the store, although another operator owns it, so the added
        // channel gets 42; with an empty store the expected number is 0.
        storeChannel(50, 102, QStringLiteral("别家的最高号"), 0, 41); // the highest number of every operator counts
        storeChannel(1, owner, QStringLiteral("频道1"), 0, 12);
        db().saveAreaChannelWithCids(QStringLiteral("1"), QStringLiteral("1"), owner);
        db().saveContext();
    }
    if (!c.storeHasRows) {
        // The editor downloads a missing table when it opens: refused here, so the store stays
        // empty whenever the answer comes.
        server.setOperation(QStringLiteral("default"), [](const StandInRequest&) { return StandInResponse::json(R"({"error":1})"); });
    }
    ChannelManagerViewController* editor = openEditor(c.withOperator ? std::optional<ProviderModel>(huashu()) : std::nullopt);
    if (!c.storeHasRows) {
        ASSERT_TRUE(waitUntil([&] { return overlayText() == QStringLiteral("更新失败"); }));
    }
    advance(5);

    // Tags "1,3": 88 joins area list 1 and becomes the only entry of area list 3.
    editor->updateChannelWithChannelModel(listed(88, QStringLiteral("新频道"), QStringLiteral("1,3")));

    const ChannelPtr added = stored(88, owner);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->providerId(), owner);
    EXPECT_EQ(added->controlId(), c.expectedControlId);
    EXPECT_EQ(added->status(), 0);
    EXPECT_EQ(added->name(), QStringLiteral("新频道"));
    EXPECT_EQ(added->tagId(), QStringLiteral("1,3"));
    EXPECT_TRUE(areaIds(owner, QStringLiteral("1")).contains(QStringLiteral("88")));
    EXPECT_EQ(areaIds(owner, QStringLiteral("3")), QStringList({QStringLiteral("88")}));
    // Name and tag are left empty, so the check goes by cid.
    EXPECT_TRUE(editor->isMarked(listed(88, QString(), QString())));
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    editor->loadChannel();
    EXPECT_TRUE(shownIds(editor).contains(88));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddNewChannel,
                         ::testing::Values(AddCase{"operator_after_highest_number", true, true, 42},
                                           AddCase{"operator_empty_store", true, false, 0},
                                           AddCase{"no_operator_is_operator_zero", false, true, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    int from;
    int to;
    QList<qint64> orders; // order values of channels 1..6 afterwards
    QList<qint64> shown;  // the channels from the top down, then and when the list is read again
};

class MoveRows : public ChannelEditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveRows, ShiftTheOrderValuesBetweenAndRowsKeepAddressingTheirChannels)
{
    // storeTable(6) puts channel i+1 at row i.
    storeTable(6); // rows 0..5 are channels 1..6 with order values 100..105
    ChannelManagerViewController* editor = openEditor();
    driver().tap(editor->editItem());
    ASSERT_TRUE(editor->channelTableView()->isEditing());
    EXPECT_NE(editor->doneItem(), nullptr);
    // The content view starts at x 0 while editing.
    EXPECT_EQ(row(editor, 0)->contentView()->frame().left(), 0) << "rows are not indented while editing";

    // up_5_to_2: channel 6 (order 105) takes 102 and channels 3 to 5 move one down to 103..105;
    // down_2_to_5: channel 3 takes 105 and channels 4 to 6 move one up to 102..104.
    ASSERT_TRUE(editor->channelTableView()->moveRowByUser({0, GetParam().from}, {0, GetParam().to}));

    QList<qint64> orders;
    for (int cid = 1; cid <= 6; ++cid)
        orders << stored(cid, kHuashu)->orderId();
    EXPECT_EQ(orders, GetParam().orders);
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    // The moved channel's row now answers for it.
    const qint64 moved = GetParam().from + 1;
    driver().tap(row(editor, GetParam().to)->likeButton());
    EXPECT_EQ(stored(moved, kHuashu)->status(), 1);

    driver().tap(editor->doneItem());
    EXPECT_FALSE(editor->channelTableView()->isEditing());
    EXPECT_EQ(shownIds(editor), GetParam().shown);
    // A later query (an added channel, or the editor opened again after a restart) keeps the
    // user's order; the added channel comes last.
    editor->updateChannelWithChannelModel(listed(99, QStringLiteral("新"), QStringLiteral("1")));
    editor->loadChannel();
    EXPECT_EQ(shownIds(editor), GetParam().shown + QList<qint64>{99});
    // A second editor reads the same order from the store.
    ChannelManagerViewController* reopened = openEditor();
    EXPECT_EQ(shownIds(reopened), GetParam().shown + QList<qint64>{99});
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRows,
                         ::testing::Values(MoveCase{"up_5_to_2", 5, 2, {100, 101, 103, 104, 105, 102}, {1, 2, 6, 3, 4, 5}},
                                           MoveCase{"down_2_to_5", 2, 5, {100, 101, 105, 102, 103, 104}, {1, 2, 4, 5, 6, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// How a hand drags a row's handle: where the pointer goes after the press, in points from the
// handle's middle, and how long it rests before moving.
struct HandleDragCase {
    const char* name;
    int row;
    QList<QPointF> path;
    double rest;
    QList<qint64> order; // channels on page 0 afterwards
};

// The points leading from the origin to `to`, without the origin itself: straight({0,110}, 40)
// gives (0,2.75), (0,5.5) … (0,110).
QList<QPointF> straight(const QPointF& to, int steps)
{
    QList<QPointF> path;
    for (int i = 1; i <= steps; ++i)
        path << to * (double(i) / steps);
    return path;
}

// A hand that drifts towards the middle of the screen first: its first moves go sideways more
// than down, as a pager's pan would take them.
QList<QPointF> sidewaysFirst(qreal dy)
{
    // Four moves of 4 left per 1 down, then straight down so the path ends at (-16, dy); for dy
    // 110 the last point is (-16, 110).
    QList<QPointF> path{{-4, 1}, {-8, 2}, {-12, 3}, {-16, 4}};
    for (const QPointF& p : straight({0, dy - 4}, 20))
        path << QPointF(-16, 4) + p;
    return path;
}

class HandleDrags : public ChannelEditorTest, public ::testing::WithParamInterface<HandleDragCase> {};

TEST_P(HandleDrags, MoveTheRowAtOnceWhateverTheFirstMoves)
{
    const HandleDragCase& c = GetParam();
    storeTable(6);
    ChannelManagerViewController* editor = openEditor();
    ASSERT_TRUE(driver().tap(editor->editItem()));
    View* handle = row(editor, c.row)->reorderControl();
    ASSERT_NE(handle, nullptr);
    const QPointF middle = handle->mapTo(handle->window(), QPointF(handle->width() / 2.0, handle->height() / 2.0));
    QList<QPointF> points{middle};
    for (const QPointF& step : c.path)
        points << middle + step;

    // c.rest seconds of holding still after the press before the first move.
    driver().dragThrough(points, c.rest);
    advance(1);

    EXPECT_EQ(shownIds(editor), c.order);
    // Offset 0 and segment 0: the pager behind the table did not take the drag as a page swipe.
    EXPECT_EQ(editor->scrollView()->contentOffset(), QPointF(0, 0)) << "the pages stay on my channels";
    EXPECT_EQ(editor->segmentControl()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
}

// 110 down carries row 0 past two rows; 160 up from row 4 lands channel 5 at row 1; a sideways
// move after 60 down still only reorders, leaving channel 1 one row down.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleDrags,
    ::testing::Values(HandleDragCase{"straight_down", 0, straight({0, 110}, 40), 0, {2, 3, 1, 4, 5, 6}},
                      HandleDragCase{"one_jump", 0, {{0, 110}}, 0, {2, 3, 1, 4, 5, 6}},
                      HandleDragCase{"rested_first", 0, straight({0, 110}, 40), 0.6, {2, 3, 1, 4, 5, 6}},
                      HandleDragCase{"sideways_first_down", 0, sidewaysFirst(110), 0, {2, 3, 1, 4, 5, 6}},
                      HandleDragCase{"sideways_first_up", 4, sidewaysFirst(-160), 0, {1, 5, 2, 3, 4, 6}},
                      HandleDragCase{"sideways_only_after_moving", 0, straight({0, 60}, 10) << QPointF(-40, 62) << QPointF(-60, 60), 0,
                                     {2, 1, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelEditorTest, ARowHeldByItsHandleIsDrawnOpaqueOverTheRowsItPasses)
{
    // A short name dragged over a long one: where the short name ends the long one would show
    // through a see-through row.
    storeChannel(1, kHuashu, QStringLiteral("甲"), 0, 1, 100);
    // The long name fills the row behind, so any see-through part of the held row would show its
    // text.
    storeChannel(2, kHuashu, QStringLiteral("中央电视台综合频道高清"), 0, 2, 101);
    storeChannel(3, kHuashu, QStringLiteral("乙"), 0, 3, 102);
    db().saveAreaChannelWithCids(QStringLiteral("1,2,3"), QStringLiteral("1"), kHuashu);
    db().saveContext();
    ChannelManagerViewController* editor = openEditor();
    ASSERT_TRUE(driver().tap(editor->editItem()));
    ChannelEditCell* held = row(editor, 0);
    View* handle = held->reorderControl();
    ASSERT_NE(handle, nullptr);
    QWindow* window = handle->window()->windowHandle();
    const QPoint start = handle->mapTo(handle->window(), QPoint(handle->width() / 2, handle->height() / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Moves in 5-point steps, 16 ms apart, down to one row height, without releasing, so the row
    // stays lifted.
    for (int dy = 5; dy <= ChannelEditCell::kRowHeight; dy += 5)
        QTest::mouseMove(window, start + QPoint(0, dy), 16);
    processEvents();

    EXPECT_TRUE(held->isLifted());
    const QRect over = QRect(held->mapTo(held->window(), QPoint(0, 0)), held->size());
    // Held at the second row's place, which stood aside into the first (no gap, nothing covered).
    TableView* table = editor->channelTableView();
    // Held exactly at row 1's place, while row 1 has taken row 0's place.
    ASSERT_EQ(held->frame().top(), table->rectForRow({0, 1}).top()) << "held right at the second row's place";
    EXPECT_EQ(row(editor, 1)->frame().top(), table->rectForRow({0, 0}).top()) << "the passed row did not stand aside";
    const QImage shot = held->window()->grab().toImage();
    corvex::test::grabPng(held->window(), QStringLiteral("ChannelManagerViewController-dragging"));
    // Right of the short name and left of the number button, in the middle of the row's height:
    // one colour, the lifted row's own fill.
    const Label* name = held->nameLabel();
    // 40 points into the name label clears the one-character name; the region ends 10 points left
    // of the number button.
    const int left = over.left() + int(name->x()) + 40;
    const int right = over.left() + int(held->numButton()->mapTo(held, QPoint(0, 0)).x()) - 10;
    const QRgb fill = shot.pixel(left, over.center().y());
    int others = 0;
    // 12 points are skipped at the top and bottom so the row's edges are not sampled.
    for (int y = over.top() + 12; y < over.bottom() - 12; ++y) {
        for (int x = left; x < right; ++x)
            others += shot.pixel(x, y) != fill;
    }
    EXPECT_EQ(others, 0) << "the row beneath shows through the held one";
    // The uniform colour must be the lifted row's own fill, not the row beneath it.
    EXPECT_EQ(fill, held->liftedFill().rgb());

    // Released one row height below the start, which leaves channel 1 second.
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, int(ChannelEditCell::kRowHeight)), 16);
    processEvents();
    EXPECT_EQ(shownIds(editor), QList<qint64>({2, 1, 3}));
    EXPECT_FALSE(row(editor, 1)->isLifted());
}

TEST_F(ChannelEditorTest, PickerWheelsSetTheControlNumberAndMarkPageZeroStale)
{
    storeTable(2);
    ChannelManagerViewController* editor = openEditor();
    driver().tap(row(editor, 1)->numButton());
    PickerSheet* picker = editor->numberPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_NE(driver().findByText(QStringLiteral("请选择一个号码")), nullptr);
    // Three wheels, hundreds, tens and ones, each starting at row 0, with 44-point rows.
    EXPECT_EQ(picker->numberOfColumns(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(picker->selectedRowInColumn(c), 0);
    EXPECT_EQ(picker->columnTable(0)->rectForRow({0, 9}).height(), 44);

    // Rows 3, 2 and 5 pick 325 for channel 2.
    ASSERT_TRUE(driver().tapRow(picker->columnTable(0), {0, 3}));
    ASSERT_TRUE(driver().tapRow(picker->columnTable(1), {0, 2}));
    ASSERT_TRUE(driver().tapRow(picker->columnTable(2), {0, 5}));
    driver().tapText(QStringLiteral("确定"));

    EXPECT_EQ(stored(2, kHuashu)->controlId(), 325);
    EXPECT_EQ(stored(1, kHuashu)->controlId(), 10);
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    EXPECT_TRUE(editor->isUpdate());
    EXPECT_EQ(row(editor, 1)->numButton()->currentTitle(), QStringLiteral("325"));
}

TEST_F(ChannelEditorTest, ConfirmingTheCurrentNumberOrCancellingChangesNothing)
{
    // Channel 1 has number 7, so ones row 7 picks 007, the number it already has.
    storeChannel(1, kHuashu, QStringLiteral("频道1"), 0, 7);
    // 1200 is more than the wheels can show (999); cancelling after a turn must keep it.
    storeChannel(2, kHuashu, QStringLiteral("大号"), 0, 1200);
    db().saveAreaChannelWithCids(QStringLiteral("1,2"), QStringLiteral("1"), kHuashu);
    db().saveContext();
    ChannelManagerViewController* editor = openEditor();
    EXPECT_EQ(row(editor, 1)->numButton()->currentTitle(), QStringLiteral("1200"));

    driver().tap(row(editor, 0)->numButton());
    ASSERT_TRUE(driver().tapRow(editor->numberPicker()->columnTable(2), {0, 7}));
    int saves = 0;
    // Counts every save of the store; removed at the end because it captures the local counter.
    const auto observer = db().managedObjectContext()->addChangeObserver([&](const QSet<QString>&) { ++saves; });
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(editor->isUpdate());

    driver().tap(row(editor, 1)->numButton());
    ASSERT_TRUE(driver().tapRow(editor->numberPicker()->columnTable(0), {0, 9}));
    driver().tapText(QStringLiteral("取消"));
    EXPECT_EQ(stored(2, kHuashu)->controlId(), 1200);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(editor->isUpdate());
    db().managedObjectContext()->removeChangeObserver(observer);
}

struct WheelCase {
    const char* name;
    QList<int> rows;
    int number;
};

// Needs no editor: numberFromRows is called directly.
class PickerNumber : public ::testing::TestWithParam<WheelCase> {};

TEST_P(PickerNumber, IsHundredsTensOnes)
{
    EXPECT_EQ(ChannelNumberPickerDelegate::numberFromRows(GetParam().rows), GetParam().number);
}

// Rows give hundreds*100 + tens*10 + ones, so {0,4,2} is 42; a list without three rows, or with a
// row of -1, gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, PickerNumber,
                         ::testing::Values(WheelCase{"zero", {0, 0, 0}, 0}, WheelCase{"max", {9, 9, 9}, 999},
                                           WheelCase{"leading_zero", {0, 4, 2}, 42}, WheelCase{"two_wheels", {3, 2}, -1},
                                           WheelCase{"no_row", {3, -1, 5}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Choosing a channel's number with the mouse: taps on rows and wheel notches over the three
// wheels (hundreds, tens, ones); done stores the digits the wheels show as chosen.
struct WheelTurn {
    int wheel;
    int notches; // negative: turned down, the digits grow
};
struct NumberByWheelCase {
    const char* name;
    QList<int> tappedRows; // a row tapped on each wheel first; -1 none
    QList<WheelTurn> turns;
    int stored;
};

class NumberByWheel : public ChannelEditorTest, public ::testing::WithParamInterface<NumberByWheelCase> {};

TEST_P(NumberByWheel, StoresWhatTheWheelsShow)
{
    const NumberByWheelCase& c = GetParam();
    storeTable(1);
    ChannelManagerViewController* editor = openEditor();
    driver().tap(row(editor, 0)->numButton());
    PickerSheet* picker = editor->numberPicker();
    ASSERT_NE(picker, nullptr);
    advance(0.5);
    for (int wheel = 0; wheel < c.tappedRows.size(); ++wheel) {
        if (c.tappedRows.at(wheel) >= 0)
            ASSERT_TRUE(driver().tapRow(picker->columnTable(wheel), {0, c.tappedRows.at(wheel)}));
    }
    for (const WheelTurn& turn : c.turns) {
        driver().turnWheel(picker->columnTable(turn.wheel), turn.notches);
        advance(0.5);
    }
    // Each wheel shows its chosen digit, in view and in the chosen colour, and only that one.
    QList<int> shown;
    for (int wheel = 0; wheel < 3; ++wheel) {
        TableView* column = picker->columnTable(wheel);
        int chosen = -1;
        for (TableViewCell* cell : column->visibleCells()) {
            // Frames are shifted by the scroll offset so that only cells fully inside the column's
            // visible height count.
            const QRectF rect = cell->frame().translated(0, -column->contentOffset().y());
            // The chosen digit is drawn in a colour other than black; finding two would mean two
            // digits are shown as chosen.
            if (cell->textLabel()->textColor() != QColor(Qt::black) && rect.top() >= 0 && rect.bottom() <= column->height()) {
                EXPECT_EQ(chosen, -1) << "two chosen digits on wheel " << wheel;
                chosen = cell->textLabel()->text().toInt();
            }
        }
        shown << chosen;
    }
    EXPECT_EQ(shown[0] * 100 + shown[1] * 10 + shown[2], c.stored) << "shown";
    driver().tapText(QStringLiteral("确定"));
    EXPECT_EQ(stored(1, kHuashu)->controlId(), c.stored);
}

// Tens tapped to 1 then ones turned 8 down gives 18; 6 down then 2 up gives 4; turning up past 0
// stays at 0 and 15 down stops at 9.
INSTANTIATE_TEST_SUITE_P(
    Turns, NumberByWheel,
    ::testing::Values(NumberByWheelCase{"ThreeNotchesOnTheOnes", {}, {{2, -3}}, 3},
                      NumberByWheelCase{"TenTappedThenEightNotches", {-1, 1}, {{2, -8}}, 18},
                      NumberByWheelCase{"EveryWheel", {}, {{0, -3}, {1, -2}, {2, -5}}, 325},
                      NumberByWheelCase{"BackUpAfterGoingDown", {}, {{2, -6}, {2, 2}}, 4},
                      NumberByWheelCase{"UpPastTheFirstDigit", {}, {{1, 3}}, 0},
                      NumberByWheelCase{"DownPastTheLastDigit", {}, {{2, -15}}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelEditorTest, BackOnAStackGoesBack)
{
    storeTable(1);
    auto* root = new ViewController();
    showInStack(root);
    auto* editor = new ChannelManagerViewController();
    editor->setProvider(huashu());
    navigation->pushViewController(editor, false);
    advance(0.5);
    // Hidden while the editor is on top, and shown again once it is popped.
    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "the editor shows its own bar";
    driver().tap(driver().findByName(QStringLiteral("backItem")));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(ChannelEditorTest, AsTheDrawersCentreBackOpensAndClosesTheDrawer)
{
    // Made from its nib name with no provider set, so it works on operator 0.
    auto* editor = qobject_cast<ChannelManagerViewController*>(
        SceneRegistry::instance().controllerFromNib(QStringLiteral("ChannelManagerViewController")));
    ASSERT_NE(editor, nullptr);
    auto* drawer = new SideDrawerController(editor, new ViewController());
    window()->setRootViewController(drawer);
    advance(1);
    EXPECT_EQ(editor->providerId(), 0) << "made by its nib name it works on operator 0";
    // Operator 0 has no table yet: it is downloaded first, behind an overlay that takes touches.
    ASSERT_TRUE(waitUntil([] { return overlayKind() != ProgressOverlay::Kind::Spinner; }));
    EXPECT_EQ(answered(QStringLiteral("default")).value(0).queryValue(QStringLiteral("prov_id")), QStringLiteral("0"));
    advance(5);
    auto* back = qobject_cast<Button*>(driver().findByName(QStringLiteral("backItem")));
    ASSERT_NE(back, nullptr);
    // Here it opens the drawer: the menu picture.
    EXPECT_EQ(back->imageView()->image().toImage(), ImageView::imageNamed(QStringLiteral("icon_back_white")).toImage());
    driver().tap(back);
    advance(1);
    EXPECT_TRUE(drawer->isLeftOpen());
    // The same item, where the slid centre shows it now, closes the drawer.
    ASSERT_TRUE(driver().tap(back));
    advance(1);
    EXPECT_FALSE(drawer->isLeftOpen());
}

} // namespace
