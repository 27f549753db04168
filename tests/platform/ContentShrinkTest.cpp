// A list, a grid or a row of pages scrolled far along, whose content then shrinks under the
// offset (another operator's shorter table, fewer categories): the view shows its new end at
// once, not an empty stretch past it, and one too short to scroll still shows everything.
// Scrolled by the user through the window; the shrink comes from the program's own reload.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>

using corvex::test::advance;

namespace {

constexpr qreal kRow = 90;
constexpr QSizeF kCard(100, 120);

// Serves as many rows or cards as `count` says at the moment of the reload.
class CountedItems final : public TableViewDataSource, public CollectionViewDataSource {
public:
    int count = 0;

    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("频道%1").arg(path.row));
        return cell;
    }
    int numberOfItems(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItem(CollectionView* grid, const IndexPath& path) override
    {
        return grid->dequeueReusableCell(QStringLiteral("card"), path);
    }
};

enum class Kind { List, Grid, Pages };

struct ShrinkCase {
    const char* name;
    Kind kind;
    int before;
    int after;
};

class ContentShrink : public corvex::test::ScreenTest, public ::testing::WithParamInterface<ShrinkCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        items.count = GetParam().before;
        const QRectF area = window()->bounds();
        switch (GetParam().kind) {
        case Kind::List: {
            auto* list = new TableView(area);
            list->setRowHeight(kRow);
            list->setDataSource(&items);
            scroll = list;
            break;
        }
        case Kind::Grid: {
            auto* grid = new CollectionView(area);
            grid->setItemSize(kCard);
            grid->registerCell(QStringLiteral("card"), [] { return new CollectionViewCell(); });
            grid->setDataSource(&items);
            scroll = grid;
            break;
        }
        case Kind::Pages:
            scroll = new ScrollView(area);
            scroll->setPagingEnabled(true);
            break;
        }
        scroll->setName(QStringLiteral("shrinking"));
        window()->addSubview(scroll);
        reload();
    }

    // What the app does when its data changed: the list or grid reloads, the pages are resized.
    void reload()
    {
        if (auto* list = qobject_cast<TableView*>(scroll))
            list->reloadData();
        else if (auto* grid = qobject_cast<CollectionView*>(scroll))
            grid->reloadData();
        else
            scroll->setContentSize(QSizeF(scroll->bounds().width() * items.count, scroll->bounds().height()));
    }

    // Drags the content on, a page or a screenful at a time, until it is far along.
    void scrollFarAlong()
    {
        const bool sideways = GetParam().kind == Kind::Pages;
        const QPointF from = sideways ? QPointF(330, 300) : QPointF(187, 560);
        const QPointF to = sideways ? QPointF(40, 300) : QPointF(187, 80);
        for (int i = 0; i < 8; ++i) {
            driver().drag(scroll->mapTo(window(), from), scroll->mapTo(window(), to), 10, corvex::test::DragRelease::AfterRest);
            advance(1);
        }
    }

    [[nodiscard]] QRectF shown() const { return QRectF(scroll->contentOffset(), scroll->bounds().size()); }

    // The frame of the last row, card or page, in content coordinates; empty when it has no view.
    [[nodiscard]] QRectF lastItem() const
    {
        const int last = items.count - 1;
        if (auto* list = qobject_cast<TableView*>(scroll)) {
            TableViewCell* cell = list->cellForRow(IndexPath::forRow(last, 0));
            return cell ? cell->frame() : QRectF();
        }
        if (auto* grid = qobject_cast<CollectionView*>(scroll)) {
            CollectionViewCell* cell = grid->cellForItem(IndexPath::forItem(last, 0));
            return cell ? cell->frame() : QRectF();
        }
        const QSizeF page = scroll->bounds().size();
        return QRectF(QPointF(page.width() * last, 0), page);
    }

    CountedItems items;
    ScrollView* scroll = nullptr;
};

} // namespace

TEST_P(ContentShrink, ShowsItsNewEnd)
{
    scrollFarAlong();
    const QPointF far = scroll->contentOffset();
    ASSERT_GT(std::max(far.x(), far.y()), scroll->bounds().height()) << "the drags never took the content far along";

    items.count = GetParam().after;
    reload();
    advance(1);

    EXPECT_EQ(scroll->contentOffset(), scroll->maximumOffset()) << "the offset stays past the new end";
    const QRectF last = lastItem();
    ASSERT_FALSE(last.isEmpty()) << "the last item has no view";
    EXPECT_TRUE(shown().contains(last)) << "the last item lies outside the view";
    if (const auto* list = qobject_cast<TableView*>(scroll))
        EXPECT_FALSE(list->visibleCells().isEmpty());
    if (const auto* grid = qobject_cast<CollectionView*>(scroll))
        EXPECT_FALSE(grid->visibleCells().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Views, ContentShrink,
                         ::testing::Values(ShrinkCase{"ListShorterThanItsView", Kind::List, 1000, 6},
                                           ShrinkCase{"ListStillLongerThanItsView", Kind::List, 1000, 30},
                                           ShrinkCase{"GridShorterThanItsView", Kind::Grid, 1000, 6},
                                           ShrinkCase{"GridStillLongerThanItsView", Kind::Grid, 1000, 60},
                                           ShrinkCase{"FewerPages", Kind::Pages, 12, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Content that grows, or shrinks only below what shows, leaves the place the user scrolled to.
TEST_P(ContentShrink, KeepsItsPlaceWhileTheEndStaysBeyondIt)
{
    scrollFarAlong();
    const QPointF far = scroll->contentOffset();
    items.count = GetParam().before * 2;
    reload();
    EXPECT_EQ(scroll->contentOffset(), far);
}
