#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "server/GuideOperations.h"
#include "setup/channels/ChannelAllView.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/ChannelSearchView.h"
#include "setup/channels/ChannelSelectedCell.h"
#include "setup/channels/ProviderCell.h"
#include "tests/setup/ChannelsFixture.h"

#include <QByteArray>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

// Pages 1 and 2 of the editor, for 华数电视 with a small stored table.
class ChannelPagesTest : public ChannelsTest {
protected:
    // Stores channel 900 and links it to cids "3" for 华数, then saves the context before the editor
    // is built, so the editor finds them when it loads.
    ChannelManagerViewController* openEditor()
    {
        storeChannel(900, kHuashu, QStringLiteral("本地台"), 0, 1);
        db().saveAreaChannelWithCids(QStringLiteral("900"), QStringLiteral("3"), kHuashu);
        db().saveContext();
        auto* editor = new ChannelManagerViewController();
        editor->setProvider(huashu());
        return showInStack(editor);
    }

    // Taps the segment's centre instead of setting the index, so the control's own tap handling
    // runs. advance(1) then lets the page change and any request it starts go on.
    void choosePage(ChannelManagerViewController* editor, int page)
    {
        SegmentedControl* segments = editor->segmentControl();
        driver().tapAt(segments, segments->segmentRect(page).center());
        advance(1);
    }

    // Opens page 1 and waits for the categories and the first category's channels.
    ChannelAllView* openAllChannels(ChannelManagerViewController* editor)
    {
        choosePage(editor, 1);
        // Category id 1 is the first category, so its key in the dictionary shows that its
        // channels have arrived.
        EXPECT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(1); }));
        settle();
        return editor->allChannelView();
    }

    // Keeps list order; callers only test membership.
    [[nodiscard]] static QStringList names(const QList<ChannelModel>& list)
    {
        QStringList all;
        for (const ChannelModel& model : list)
            all << model.name;
        return all;
    }

    // qobject_cast gives null if the cell at that row is not a ChannelSelectedCell.
    [[nodiscard]] static ChannelSelectedCell* listedRow(ChannelAllView* page, int row)
    {
        return qobject_cast<ChannelSelectedCell*>(page->channelTableView()->cellForRow({0, row}));
    }

    [[nodiscard]] static ProviderCell* foundRow(ChannelManagerViewController* editor, int row)
    {
        return qobject_cast<ProviderCell*>(editor->searchView()->searchTableView()->cellForRow({0, row}));
    }

    QSemaphore gate;

    // answers is the running total of search_channel answers expected, so a second search in one
    // test passes 2.
    void searchFor(ChannelManagerViewController* editor, const QString& text, int answers)
    {
        TextField* field = editor->searchView()->searchField();
        field->setText(text);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        // Only the request is awaited here: the caller waits for what its answer shows.
        ASSERT_TRUE(waitAnswered(QStringLiteral("search_channel"), answers));
    }
};

TEST_F(ChannelPagesTest, CategoriesComeOnceAndTheFirstIsChosenWithItsChannels)
{
    ChannelManagerViewController* editor = openEditor();
    ChannelAllView* page = openAllChannels(editor);
    ASSERT_EQ(editor->allCategoryArr().size(), 5);
    EXPECT_EQ(editor->allCategoryArr().at(1).name, QStringLiteral("卫视"));
    EXPECT_EQ(editor->allCategoryArr().at(4).cid, 6) << "a numeric id reads as well as a text one";
    EXPECT_EQ(page->categoryTableView()->indexPathForSelectedRow(), (IndexPath{0, 0}));
    // 85 is the area id the 华数 provider sends with each channel request.
    EXPECT_EQ(answered(QStringLiteral("category_type")).value(0).queryValue(QStringLiteral("area_id")), QStringLiteral("85"));
    EXPECT_EQ(page->channelTableView()->numberOfRows(0), editor->allChannelDict().value(1).size());
    EXPECT_GT(page->channelTableView()->numberOfRows(0), 0);

    choosePage(editor, 0);
    choosePage(editor, 1);
    advance(1);
    EXPECT_EQ(answered(QStringLiteral("category_list")).size(), 1) << "the categories are asked once per editor";
    // Page n sits at an x offset of n page widths, so page 1 means an offset of one width.
    EXPECT_EQ(editor->scrollView()->contentOffset().x(), editor->scrollView()->bounds().width());
}

TEST_F(ChannelPagesTest, ALateAnswerIsCachedUnderItsOwnCategoryAndTheTableShowsTheChosenOne)
{
    // 卫视 answers only once 地方 has answered, so 地方 is chosen before 卫视's answer arrives.
    server.setOperation(QStringLiteral("category_type"), [this](const StandInRequest& request) {
        // Category "2" is 卫视, row 1; only its answer is held back.
        if (request.queryValue(QStringLiteral("category")) == QLatin1String("2"))
            gate.tryAcquire(1, 5000);
        return GuideOperations::channelsOfCategory(server, request);
    });
    ChannelManagerViewController* editor = openEditor();
    ChannelAllView* page = openAllChannels(editor);
    // Both rows are chosen before the first answer, which a finger cannot do (a second tap does
    // not reach the list while the first category loads), to check that each answer is filed
    // under the category it was asked for.
    page->categoryTableView()->tapRow({0, 1});
    page->categoryTableView()->tapRow({0, 2});
    // 地方 (id 3) answers while 卫视 is still held, so its key comes first.
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(3); }));
    EXPECT_FALSE(editor->allChannelDict().contains(2));
    // Lets the held 卫视 answer through, which now arrives after 地方's.
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(2); }));
    settle();

    EXPECT_TRUE(names(editor->allChannelDict().value(2)).contains(QStringLiteral("湖南卫视")));
    EXPECT_FALSE(names(editor->allChannelDict().value(3)).contains(QStringLiteral("湖南卫视")));
    // The late answer is cached but does not move the chosen category back to 2.
    EXPECT_EQ(editor->currentAllCategoryId(), 3);
    const QList<ChannelModel> local = editor->allChannelDict().value(3);
    ASSERT_EQ(page->channelTableView()->numberOfRows(0), local.size());
    EXPECT_EQ(listedRow(page, 0)->nameLabel()->text(), local.at(0).name);
}

TEST_F(ChannelPagesTest, AddedChannelIsMarkedAtOnceAndAfterSwitchingPagesAndRemovedRowsShowUnmarked)
{
    ChannelManagerViewController* editor = openEditor();
    ChannelAllView* page = openAllChannels(editor);
    ASSERT_TRUE(driver().tapRow(page->categoryTableView(), {0, 1})); // 卫视
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(2); }));
    settle();
    const QList<ChannelModel> list = editor->allChannelDict().value(2);
    ASSERT_GE(list.size(), 3);
    // The second one was in my channels and taken out (liked before): it shows unmarked.
    storeChannel(qint64(list.at(1).cid), kHuashu, list.at(1).name, 5, 2);
    db().saveContext();
    // Leaving and coming back makes page 1 read the store again, so the stored row is seen.
    choosePage(editor, 0);
    choosePage(editor, 1);
    EXPECT_FALSE(listedRow(page, 1)->selectButton()->isSelected());

    driver().tap(listedRow(page, 0)->selectButton());
    EXPECT_TRUE(listedRow(page, 0)->selectButton()->isSelected());
    const ChannelPtr added = stored(qint64(list.at(0).cid), kHuashu);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->status(), 0);
    // No pending changes means the add was saved at once, not left for a later save.
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());

    choosePage(editor, 0);
    // added being in page 0's results shows that page 0 queried the store again.
    EXPECT_TRUE(editor->fetchResults().contains(added)) << "page 0 is queried again after an add";
    choosePage(editor, 1);
    EXPECT_TRUE(listedRow(page, 0)->selectButton()->isSelected());

    driver().tap(listedRow(page, 1)->selectButton());
    EXPECT_EQ(stored(qint64(list.at(1).cid), kHuashu)->status(), 1) << "restored, and liked again";
    EXPECT_TRUE(listedRow(page, 1)->selectButton()->isSelected());
}

TEST_F(ChannelPagesTest, AnAddTheStoreRefusesLeavesTheChannelUnmarkedAndNothingPending)
{
    ChannelManagerViewController* editor = openEditor();
    ChannelAllView* page = openAllChannels(editor);
    ASSERT_TRUE(driver().tapRow(page->categoryTableView(), {0, 1})); // 卫视
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(2); }));
    settle();
    const QList<ChannelModel> list = editor->allChannelDict().value(2);
    ASSERT_FALSE(list.isEmpty());
    // The channel's groups are refused (a full disk, a store held by another program).
    ASSERT_TRUE(refuseWrites(QStringLiteral("INSERT"), QStringLiteral("AreaChannel")));

    driver().tap(listedRow(page, 0)->selectButton());
    settle();
    EXPECT_FALSE(listedRow(page, 0)->selectButton()->isSelected());
    // No channel row remains either, so the failed add leaves nothing of itself behind.
    EXPECT_EQ(stored(qint64(list.at(0).cid), kHuashu), nullptr);
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
    EXPECT_EQ(overlayKind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(overlayText(), QStringLiteral("保存失败，请稍后再试"));
}

TEST_F(ChannelPagesTest, AnEmptyCategoryTellsThereAreNoChannels)
{
    ChannelManagerViewController* editor = openEditor();
    ChannelAllView* page = openAllChannels(editor);
    ASSERT_TRUE(driver().tapRow(page->categoryTableView(), {0, 4})); // 购物
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(6); }));
    settle();
    EXPECT_EQ(overlayText(), QStringLiteral("暂无频道"));
    EXPECT_EQ(overlayKind(), ProgressOverlay::Kind::Info);
    EXPECT_EQ(page->channelTableView()->numberOfRows(0), 0);
}

TEST_F(ChannelPagesTest, AFailedCategoryListLeavesThePageEmptyAndIsAskedAgainOnTheNextVisit)
{
    server.setOperation(QStringLiteral("category_list"), [](const StandInRequest&) { return StandInResponse::json(R"({"error":1})"); });
    // The failure comes late, so the loading state is seen however fast the server is.
    server.setSwitches(QStringLiteral("category_list"), StandInSwitches{.delaySeconds = 2});
    ChannelManagerViewController* editor = openEditor();
    choosePage(editor, 1);
    EXPECT_EQ(overlayText(), QStringLiteral("正在加载"));
    ASSERT_TRUE(waitUntil([&] { return !answered(QStringLiteral("category_list")).isEmpty(); }));
    // Moves past the delay so the error answer is delivered.
    advance(2);
    // Without clearing, the request on the next visit would be delayed as well.
    server.clearSwitches();
    ASSERT_TRUE(waitAnswered(QStringLiteral("category_list")));
    ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
    EXPECT_TRUE(editor->allCategoryArr().isEmpty());
    // With no categories loaded, no channel list is asked for.
    EXPECT_TRUE(answered(QStringLiteral("category_type")).isEmpty());
    choosePage(editor, 0);
    choosePage(editor, 1);
    // The count is cumulative: a second answer means the failed list was asked for again.
    EXPECT_TRUE(waitAnswered(QStringLiteral("category_list"), 2));
}

TEST_F(ChannelPagesTest, SearchSendsTheTypedTextAsOneKeywordAndAnEmptyFieldSendsNothing)
{
    ChannelManagerViewController* editor = openEditor();
    choosePage(editor, 2);
    // An empty field sends no request at all.
    driver().tap(editor->searchView()->searchButton());
    settle();
    EXPECT_TRUE(answered(QStringLiteral("search_channel")).isEmpty());

    // The text carries "&c=init", so it must travel encoded as one keyword and add no parameters.
    // c stays search_channel and keyword holds the whole text.
    searchFor(editor, QStringLiteral("新闻&c=init"), 1);
    const StandInRequest sent = answered(QStringLiteral("search_channel")).value(0);
    EXPECT_EQ(sent.queryValue(QStringLiteral("keyword")), QStringLiteral("新闻&c=init"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("c")), QStringLiteral("search_channel"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("area_id")), QStringLiteral("85"));
}

TEST_F(ChannelPagesTest, FoundChannelsToggleMembershipAndKeepTheirMarks)
{
    ChannelManagerViewController* editor = openEditor();
    choosePage(editor, 2);
    searchFor(editor, QStringLiteral("卫视"), 1);
    ASSERT_TRUE(waitUntil([&] { return editor->searchChannels().size() >= 2; }));
    const QList<ChannelModel> found = editor->searchChannels();
    EXPECT_EQ(foundRow(editor, 0)->cityLabel()->text(), found.at(0).name);
    EXPECT_FALSE(foundRow(editor, 0)->selectBtn()->isSelected());

    driver().tap(foundRow(editor, 0)->selectBtn());
    EXPECT_TRUE(foundRow(editor, 0)->selectBtn()->isSelected());
    ChannelPtr row = stored(qint64(found.at(0).cid), kHuashu);
    ASSERT_NE(row, nullptr);
    // Sets status 3 by hand to check that a removal and re-add keep the other bits: 3 becomes 7
    // and then 3 again.
    row->setStatus(3); // liked and hidden on page 0
    db().saveContext();

    driver().tap(foundRow(editor, 0)->selectBtn());
    EXPECT_FALSE(foundRow(editor, 0)->selectBtn()->isSelected());
    EXPECT_EQ(row->status(), 7);
    driver().tap(foundRow(editor, 0)->selectBtn());
    EXPECT_TRUE(foundRow(editor, 0)->selectBtn()->isSelected());
    EXPECT_EQ(row->status(), 3);
    // Both toggles were saved at once.
    EXPECT_FALSE(db().managedObjectContext()->hasChanges());
}

// A search that finds nothing says so, whether the server answers with no list or an empty one
// (as the stand-in does for a word no channel has), and drops what the last search found.
struct EmptySearchCase {
    // Also used as the generated test's name.
    const char* name;
    const char* answer; // null: the stand-in's own search
    // Sent as the second search, after a 卫视 search has filled the list.
    const char* word;
};

class ChannelPagesEmptySearch : public ChannelPagesTest, public ::testing::WithParamInterface<EmptySearchCase> {};

TEST_P(ChannelPagesEmptySearch, ShowsNoResultsAndAnEmptyList)
{
    ChannelManagerViewController* editor = openEditor();
    choosePage(editor, 2);
    searchFor(editor, QStringLiteral("卫视"), 1);
    ASSERT_TRUE(waitUntil([&] { return !editor->searchChannels().isEmpty(); }));
    if (GetParam().answer) {
        const QByteArray answer(GetParam().answer);
        // The bytes are copied into the lambda, which outlives this scope.
        server.setOperation(QStringLiteral("search_channel"), [answer](const StandInRequest&) { return StandInResponse::json(answer); });
    }
    // The first search has already been answered once, so the total to wait for is 2.
    searchFor(editor, QString::fromUtf8(GetParam().word), 2);
    EXPECT_TRUE(waitUntil([] { return overlayText() == QStringLiteral("暂无结果"); }));
    EXPECT_TRUE(editor->searchChannels().isEmpty());
    EXPECT_EQ(editor->searchView()->searchTableView()->numberOfRows(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChannelPagesEmptySearch,
                         ::testing::Values(EmptySearchCase{"NotAList", R"({"code":0})", "卫视"},
                                           EmptySearchCase{"EmptyList", "[]", "卫视"},
                                           EmptySearchCase{"NoChannelHasTheWord", nullptr, "zzz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelPagesTest, ADragThatComesToRestTurnsThePage)
{
    ChannelManagerViewController* editor = openEditor();
    ScrollView* pages = editor->scrollView();
    // The drag is in window coordinates, so the page centre is converted to the window first.
    const QPointF middle = pages->convertPointToView(pages->bounds().center(), window());
    // Drags 300 px to the left through the middle of the pages.
    driver().drag(middle + QPointF(150, 0), middle - QPointF(150, 0), 20);
    advance(1);
    EXPECT_EQ(editor->segmentControl()->selectedSegmentIndex(), 1);
    // Turning to page 1 by dragging also starts the category request.
    EXPECT_TRUE(waitAnswered(QStringLiteral("category_list")));
}

struct InsetCase {
    const char* name;
    qreal width;
    qreal inset;
};

// Needs no editor or server: leftInset is a static function of the width alone.
class SearchInset : public ::testing::TestWithParam<InsetCase> {};

TEST_P(SearchInset, FollowsTheScreenWidth)
{
    EXPECT_EQ(ChannelSearchView::leftInset(GetParam().width), GetParam().inset);
}

// The widths sit on the edges: 320 gives 28, 321 through 413 give 32, and 414 gives 38.
INSTANTIATE_TEST_SUITE_P(Widths, SearchInset,
                         ::testing::Values(InsetCase{"w320", 320, 28}, InsetCase{"w321", 321, 32}, InsetCase{"w375", 375, 32},
                                           InsetCase{"w413", 413, 32}, InsetCase{"w414", 414, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
