// Tables: cells made only for the rows in view, rows slid into view and tapped, swipes to delete.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// A table of numbered rows that allows deleting.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    QStringList rows;
    bool editable = true;
    QList<IndexPath> deleted;
    QList<IndexPath> selected;
    int made = 0;

    int numberOfRows(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
            ++made;
        }
        cell->textLabel()->setText(rows.at(path.row));
        return cell;
    }
    bool canEditRow(TableView*, const IndexPath&) override { return editable; }
    void didSelectRow(TableView*, const IndexPath& path) override { selected.append(path); }
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle, const IndexPath& path) override
    {
        deleted.append(path);
        rows.removeAt(path.row);
        table->deleteRows({path}, TableViewRowAnimation::Fade);
    }
};

using TableViewTest = ScreenViewsFixture;

TEST_F(TableViewTest, TableMakesCellsOnlyForRowsInViewAndReusesThem)
{
    Rows rows;
    for (int i = 0; i < 100; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    EXPECT_LT(rows.made, 20);
    const int made = rows.made;
    table->setContentOffset(QPointF(0, 44 * 50));
    // The rows now in view reuse the cells of the rows that left; a few more fit at this offset.
    EXPECT_LE(rows.made, made + 3);
    EXPECT_NE(driver().findByText(QStringLiteral("行55")), nullptr);
}

TEST_F(TableViewTest, TheDriverSlidesARowIntoViewByHandAndTapsIt)
{
    Rows rows;
    for (int i = 0; i < 100; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    // Far down, the very last, back near the top: each tap reaches that row and no other.
    const QList<IndexPath> wanted{{0, 60}, {0, 99}, {0, 2}};
    for (const IndexPath& path : wanted) {
        ASSERT_TRUE(driver().tapRow(table, path)) << path.row;
        EXPECT_EQ(rows.selected.value(rows.selected.size() - 1, IndexPath{-1, -1}), path) << path.row;
    }
    EXPECT_EQ(rows.selected, wanted) << "a slide into view selected a row on the way";
    EXPECT_FALSE(driver().tapRow(table, IndexPath{0, 100}));
    EXPECT_FALSE(driver().tapRow(table, IndexPath{1, 0}));
}

TEST_F(TableViewTest, SwipeLeftShowsDeleteAndTheButtonCommits)
{
    Rows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    const QRectF row = table->rectForRow({0, 1});
    driver().drag(QPointF(300, row.center().y()), QPointF(150, row.center().y()));
    ASSERT_TRUE(table->rowShowingDelete().has_value());
    driver().tapText(QStringLiteral("删除"));
    EXPECT_EQ(rows.deleted, QList<IndexPath>({IndexPath{0, 1}}));
    EXPECT_EQ(table->numberOfRows(0), 2);
    rows.editable = false;
    EXPECT_FALSE(table->showDeleteConfirmation({0, 0}));
}

TEST_F(TableViewTest, AnUpwardDragScrollsATableWhoseRowsSwipeToDelete)
{
    Rows rows;
    for (int i = 0; i < 40; ++i)
        rows.rows << QStringLiteral("行%1").arg(i);
    auto* table = new TableView(window()->bounds());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    canvas()->addSubview(table);
    table->reloadData();
    driver().drag(QPointF(187, 500), QPointF(187, 200));
    EXPECT_GT(table->contentOffset().y(), 200) << "the swipe of a row held the drag back";
    EXPECT_FALSE(table->rowShowingDelete().has_value());
}

} // namespace
