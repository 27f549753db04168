// The cell recycler of grids and lists: cells go back hidden and unselected, wait under their
// identifier and come back prepared for reuse; a cell without an identifier, or one the owner's
// rule keeps, never waits; showing new paths reuses the cells of the paths that left.
#include "platform/ui/CellRecycler.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/TestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

const QString kIdentifier = QStringLiteral("cell");

// A real cell of either kind that counts how often it was prepared for reuse.
template <typename Base>
class CountingCell final : public Base {
public:
    void prepareForReuse() override { ++prepared; }
    int prepared = 0;
};

template <typename Base>
class CellRecyclerTest : public corvex::test::AppTest {
protected:
    using Cell = Base;

    CellRecyclerTest() { recycler.registerCell(kIdentifier, [] { return new CountingCell<Base>(); }); }
    ~CellRecyclerTest() override { qDeleteAll(made); }

    Cell* dequeue()
    {
        Cell* cell = recycler.dequeue(kIdentifier);
        if (cell && !made.contains(cell))
            made.append(cell);
        return cell;
    }
    static int prepared(Cell* cell) { return static_cast<CountingCell<Base>*>(cell)->prepared; }

    bool keepOutOfPool = false;
    CellRecycler<Cell> recycler{[this](Cell*) { return !keepOutOfPool; }};
    QList<QPointer<Cell>> made;
};

using CellKinds = ::testing::Types<CollectionViewCell, TableViewCell>;
TYPED_TEST_SUITE(CellRecyclerTest, CellKinds);

TYPED_TEST(CellRecyclerTest, ACellGoesBackHiddenAndUnselectedAndComesBackPreparedForReuse)
{
    auto* cell = this->dequeue();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), kIdentifier);
    EXPECT_EQ(this->prepared(cell), 0);
    cell->setSelected(true);

    this->recycler.enqueue(cell);
    EXPECT_TRUE(cell->isHidden());
    EXPECT_FALSE(cell->isSelected());

    EXPECT_EQ(this->dequeue(), cell);
    EXPECT_EQ(this->prepared(cell), 1);
    // The pool is empty again: the next one is new.
    auto* second = this->dequeue();
    EXPECT_NE(second, cell);
    EXPECT_EQ(this->prepared(second), 0);
}

TYPED_TEST(CellRecyclerTest, ACellTheOwnersRuleKeepsNeverWaits)
{
    auto* cell = this->dequeue();
    this->keepOutOfPool = true;
    this->recycler.enqueue(cell);
    EXPECT_TRUE(cell->isHidden());
    EXPECT_NE(this->dequeue(), cell);
}

TYPED_TEST(CellRecyclerTest, ACellWithoutIdentifierIsDeletedInsteadOfWaiting)
{
    QPointer<typename TestFixture::Cell> loose = new typename TestFixture::Cell();
    this->recycler.enqueue(loose);
    corvex::test::processEvents();
    EXPECT_TRUE(loose.isNull());
    EXPECT_NE(this->dequeue(), nullptr);
}

TYPED_TEST(CellRecyclerTest, NothingRegisteredUnderAnIdentifierGivesNoCell)
{
    EXPECT_EQ(this->recycler.dequeue(QStringLiteral("other")), nullptr);
    EXPECT_FALSE(this->recycler.hasMaker(QStringLiteral("other")));
}

// Scrolling by one row: the row that stays keeps its cell, the row that left gives its cell to
// the row that came, and every shown cell is placed.
TYPED_TEST(CellRecyclerTest, ShowingTheNextRowsHandsTheLeavingRowsCellToTheComingRow)
{
    using Cell = typename TestFixture::Cell;
    const IndexPath first{0, 0};
    const IndexPath second{0, 1};
    const IndexPath third{0, 2};
    QList<IndexPath> placed;
    const auto fresh = [this](const IndexPath&) { return this->dequeue(); };
    const auto place = [&placed](Cell*, qsizetype index) { placed.append(IndexPath{0, int(index)}); };

    this->recycler.show({first, second}, fresh, place);
    Cell* leaving = this->recycler.visibleCell(first);
    Cell* staying = this->recycler.visibleCell(second);
    ASSERT_TRUE(leaving && staying);
    EXPECT_EQ(placed.size(), 2);

    placed.clear();
    this->recycler.show({second, third}, fresh, place);
    EXPECT_EQ(this->recycler.visibleCell(first), nullptr);
    EXPECT_EQ(this->recycler.visibleCell(second), staying);
    EXPECT_EQ(this->recycler.visibleCell(third), leaving);
    EXPECT_EQ(this->prepared(leaving), 1);
    EXPECT_EQ(this->prepared(staying), 0);
    EXPECT_EQ(this->recycler.indexPathOf(leaving), std::optional<IndexPath>(third));
    EXPECT_EQ(placed.size(), 2);
}

} // namespace
