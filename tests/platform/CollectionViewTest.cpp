// Collections: items in justified lines, the footer after the last line, taps and batch deletes.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// A collection over a list of strings that a test can shorten behind its back.
class Words : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    QStringList words;
    std::optional<QSizeF> size;
    std::optional<EdgeInsets> inset;
    QList<IndexPath> selected;

    int numberOfItems(CollectionView*, int) override { return int(words.size()); }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& path) override
    {
        auto* cell = view->dequeueReusableCell(QStringLiteral("word"), path);
        auto* label = cell->contentView()->findChild<Label*>();
        if (!label) {
            label = new Label();
            cell->contentView()->addSubview(label);
        }
        label->setFrame(cell->bounds());
        label->setText(words.at(path.row));
        return cell;
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, const IndexPath&) override { return size; }
    std::optional<EdgeInsets> insetForSection(CollectionView*, int) override { return inset; }
    void didSelectItem(CollectionView*, const IndexPath& path) override { selected.append(path); }
    std::optional<QSizeF> referenceSizeForFooter(CollectionView*, int) override { return footer; }
    View* viewForFooter(CollectionView*, int) override
    {
        ++footersMade;
        return new View();
    }
    std::optional<QSizeF> footer;
    int footersMade = 0;
};

// Three words of 160 by 109 points, two to a line, 18 points in from every edge, on a collection
// over the whole canvas.
CollectionView* showThreeWords(Words& words, View* canvas)
{
    words.words = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    words.size = QSizeF(160, 109);
    words.inset = EdgeInsets{18, 18, 18, 18};
    auto* collection = new CollectionView(canvas->bounds());
    collection->registerCell(QStringLiteral("word"), [] { return new CollectionViewCell(); });
    collection->setDataSource(&words);
    collection->setDelegate(&words);
    canvas->addSubview(collection);
    collection->reloadData();
    return collection;
}

using CollectionViewTest = ScreenViewsFixture;

TEST_F(CollectionViewTest, CollectionFooterFollowsTheLastLineAndExtendsTheContent)
{
    Words words;
    CollectionView* collection = showThreeWords(words, canvas());
    EXPECT_FALSE(collection->footerView(0));
    EXPECT_EQ(words.footersMade, 0);
    words.footer = QSizeF(375, 100);
    collection->reloadData();
    const qreal lastLineEnd = 18 + 109 + 10 + 109 + 18;
    ASSERT_TRUE(collection->footerView(0));
    EXPECT_EQ(collection->footerView(0)->frame(), QRectF(0, lastLineEnd, 375, 100));
    EXPECT_EQ(collection->contentSize().height(), lastLineEnd + 100);
    // A reload makes the footer anew rather than stacking copies.
    collection->reloadData();
    EXPECT_EQ(words.footersMade, 2);
}

TEST_F(CollectionViewTest, CollectionLaysItemsInJustifiedLinesAndReportsTaps)
{
    Words words;
    CollectionView* collection = showThreeWords(words, canvas());
    EXPECT_EQ(collection->frameForItem({0, 0}), QRectF(18, 18, 160, 109));
    EXPECT_EQ(collection->frameForItem({0, 1}), QRectF(375 - 18 - 160, 18, 160, 109));
    // The last line keeps the gap of the full line above it.
    EXPECT_EQ(collection->frameForItem({0, 2}), QRectF(18, 18 + 109 + 10, 160, 109));
    driver().tapText(QStringLiteral("二"));
    EXPECT_EQ(words.selected, QList<IndexPath>({IndexPath{0, 1}}));
}

TEST_F(CollectionViewTest, BatchDeleteChecksTheItemCount)
{
    Words words;
    words.words = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    auto* collection = new CollectionView(window()->bounds());
    collection->registerCell(QStringLiteral("word"), [] { return new CollectionViewCell(); });
    collection->setDataSource(&words);
    canvas()->addSubview(collection);
    collection->reloadData();
    words.words.removeAt(1);
    EXPECT_TRUE(collection->performBatchUpdates([&] { collection->deleteItems({IndexPath{0, 1}}); }));
    EXPECT_EQ(collection->numberOfItems(0), 2);
    // The data source did not drop the item: the collection reloads instead of going wrong.
    EXPECT_FALSE(collection->performBatchUpdates([&] { collection->deleteItems({IndexPath{0, 0}}); }));
    EXPECT_EQ(collection->numberOfItems(0), 2);
    EXPECT_EQ(collection->visibleCells().size(), 2);
}

} // namespace
