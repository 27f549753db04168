#pragma once

#include "platform/ui/CellRecycler.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <functional>
#include <optional>

class CollectionView;
class CollectionViewCell;
class TapGestureRecognizer;

// What a collection shows: sections of items and their cells.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView* /*collectionView*/) { return 1; }
    virtual int numberOfItems(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItem(CollectionView* collectionView, const IndexPath& indexPath) = 0;
    // A header view for the section (the collection takes it over), or null.
    virtual View* viewForHeader(CollectionView* /*collectionView*/, int /*section*/)
    {
        return nullptr;
    }
    // A footer view for the section, under its last line (the collection takes it over), or null.
    virtual View* viewForFooter(CollectionView* /*collectionView*/, int /*section*/)
    {
        return nullptr;
    }
};

// The flow layout's questions and the selection. Unanswered ones use the collection's own values.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<QSizeF> sizeForItem(CollectionView* /*collectionView*/, const IndexPath& /*indexPath*/)
    {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView* /*collectionView*/, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<qreal> minimumLineSpacing(CollectionView* /*collectionView*/, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<qreal> minimumInteritemSpacing(CollectionView* /*collectionView*/, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForHeader(CollectionView* /*collectionView*/, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForFooter(CollectionView* /*collectionView*/, int /*section*/)
    {
        return std::nullopt;
    }
    virtual bool shouldSelectItem(CollectionView* /*collectionView*/, const IndexPath& /*indexPath*/)
    {
        return true;
    }
    virtual void didSelectItem(CollectionView* /*collectionView*/, const IndexPath& /*indexPath*/)
    {
    }
};

// A grid of items laid out in lines (a flow layout): each item's size, the section insets and
// the spacings are asked of the delegate. Cells are reused by identifier. A batch delete checks
// that the data source lost exactly the deleted items.
class CollectionView : public ScrollView {
    Q_OBJECT

public:
    enum class ScrollDirection { Vertical, Horizontal };
    using CellMaker = std::function<CollectionViewCell*()>;

    explicit CollectionView(const QRectF& frame = QRectF());

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    [[nodiscard]] CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate* delegate);

    // The layout's own values, used when the delegate does not answer.
    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    [[nodiscard]] QSizeF itemSize() const { return m_itemSize; }
    void setSectionInset(const EdgeInsets& inset) { m_sectionInset = inset; }
    void setMinimumLineSpacing(qreal spacing) { m_lineSpacing = spacing; }
    void setMinimumInteritemSpacing(qreal spacing) { m_itemSpacing = spacing; }

    void registerCell(const QString& identifier, CellMaker maker);
    [[nodiscard]] CollectionViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);

    void reloadData();
    // Runs `updates` (deletions inside it) as one batch; false when the counts did not agree
    // and the collection reloaded everything instead.
    bool performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void deleteItems(const QList<IndexPath>& indexPaths);
    [[nodiscard]] bool lastUpdateWasConsistent() const { return m_lastConsistent; }

    [[nodiscard]] int numberOfSections() const { return int(m_counts.size()); }
    [[nodiscard]] int numberOfItems(int section) const { return m_counts.value(section); }
    [[nodiscard]] CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    [[nodiscard]] QList<CollectionViewCell*> visibleCells() const;
    [[nodiscard]] std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    [[nodiscard]] std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& contentPoint) const;
    [[nodiscard]] QRectF frameForItem(const IndexPath& indexPath) const;
    // The section's footer view while it is laid out, else null.
    [[nodiscard]] View* footerView(int section) const { return m_footers.value(section, nullptr); }
    void scrollToItem(const IndexPath& indexPath, bool animated);
    [[nodiscard]] QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);
    // What a tap on an item does.
    void tapItem(const IndexPath& indexPath);
    // The recogniser whose tap selects an item; an owner may make it wait for a gesture of its
    // own (requireGestureRecognizerToFail).
    [[nodiscard]] TapGestureRecognizer* itemTapGestureRecognizer() const { return m_tap; }

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    [[nodiscard]] bool isUprightList() const override { return m_direction == ScrollDirection::Vertical; }

private:
    void computeLayout();
    void layoutVisible();

    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_collectionDelegate = nullptr;
    CellRecycler<CollectionViewCell> m_cells;
    QMap<int, View*> m_headers;
    QList<int> m_counts;
    QMap<IndexPath, QRectF> m_frames;
    QMap<int, QRectF> m_headerFrames;
    QMap<int, View*> m_footers;
    QMap<int, QRectF> m_footerFrames;
    QList<IndexPath> m_selected;
    QList<IndexPath> m_pendingDeletes;
    // The part of the content shown after the last move.
    QRectF m_lastShown;
    TapGestureRecognizer* m_tap = nullptr;
    QSizeF m_itemSize = QSizeF(50, 50);
    EdgeInsets m_sectionInset;
    qreal m_lineSpacing = 10;
    qreal m_itemSpacing = 10;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    bool m_laidOut = false;
    bool m_inLayout = false;
    bool m_inBatch = false;
    bool m_lastConsistent = true;
};
