#include "news/list/TouchView.h"

#include "kit/ScreenMetrics.h"
#include "news/list/OrderCells.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace OrderGrid {

namespace {

constexpr qreal kMoreTitleTop = 42;
// The first slot's bottom: an origin strictly inside the first slot drops the cell back into the grid.
constexpr qreal kFirstSlotBottom = kTop + kCellHeight;

// A section of `count` cells whose first row starts at `top`: its full rows, then the cells of
// its last row.
bool inArea(qsizetype count, qreal top, const QPointF& c, const Columns& columns)
{
    const qreal left = columns.left;
    const qreal right = columns.right();
    const qsizetype rows = count / kColumns;
    const qsizetype last = count % kColumns;
    const qreal fullBottom = top + kCellHeight * qreal(rows);
    const bool inFullRows = left < c.x() && c.x() < right && top < c.y() && c.y() < fullBottom;
    const bool inLastRow = left < c.x() && c.x() < left + columns.cellWidth * qreal(last) && fullBottom < c.y()
        && c.y() < fullBottom + kCellHeight;
    return inFullRows || inLastRow;
}

int indexAt(const QPointF& centre, qreal top, const Columns& columns)
{
    const int x = int(centre.x());
    const int y = int(centre.y());
    return kColumns * ((y - int(top)) / int(kCellHeight)) + int((qreal(x) - std::floor(columns.left)) / columns.cellWidth);
}

} // namespace

// Whole points, so the cells' borders stay sharp; what the columns leave is split between the
// two margins.
Columns Columns::forWidth(qreal width)
{
    if (width <= 0)
        return {};
    const qreal cellWidth = std::floor(kCellWidth * width / ScreenMetrics::kNarrowDesignWidth);
    return Columns{std::floor((width - kColumns * cellWidth) / 2), cellWidth};
}

int array2StartY(qsizetype subscribedCount)
{
    const int rows = int(subscribedCount / kColumns);
    return subscribedCount % kColumns == 0 ? rows + 1 : rows + 2;
}

QPointF subscribedSlot(qsizetype k, const Columns& columns)
{
    return QPointF(qreal(k % kColumns) * columns.cellWidth + columns.left, qreal(k / kColumns) * kCellHeight + kTop);
}

QPointF moreSlot(qsizetype k, int s, const Columns& columns)
{
    return QPointF(qreal(k % kColumns) * columns.cellWidth + columns.left, moreTop(s) + qreal(k / kColumns) * kCellHeight);
}

qreal moreTitleY(int s)
{
    return s * kCellHeight + kMoreTitleTop;
}

qreal moreTop(int s)
{
    return s * kCellHeight + kTop;
}

QPointF cellCentre(const QPointF& touch, const QPointF& start, const Columns& columns)
{
    return touch - start + QPointF(columns.cellWidth / 2, kCellHeight / 2);
}

bool inSubscribedArea(qsizetype count, const QPointF& centre, const Columns& columns)
{
    return inArea(count, kTop, centre, columns);
}

bool inMoreArea(qsizetype count, int s, const QPointF& centre, const Columns& columns)
{
    return inArea(count, moreTop(s), centre, columns);
}

int subscribedIndexAt(const QPointF& centre, const Columns& columns)
{
    return indexAt(centre, kTop, columns);
}

int moreIndexAt(const QPointF& centre, int s, const Columns& columns)
{
    return indexAt(centre, moreTop(s), columns);
}

std::optional<Move> moveFor(const QPointF& centre, qsizetype subscribedCount, qsizetype moreCount, qsizetype fixedCount,
                            const Columns& columns)
{
    const int s = array2StartY(subscribedCount);
    if (inSubscribedArea(subscribedCount, centre, columns)) {
        const int k = subscribedIndexAt(centre, columns);
        if (k < fixedCount)
            return std::nullopt;
        return Move{Section::Subscribed, k};
    }
    if (centre.y() < moreTop(s))
        return Move{Section::Subscribed, std::nullopt};
    if (inMoreArea(moreCount, s, centre, columns))
        return Move{Section::More, moreIndexAt(centre, s, columns)};
    if (centre.y() > moreTop(s))
        return Move{Section::More, std::nullopt};
    return std::nullopt;
}

Release releaseFor(const QPointF& touch, const QPointF& start, qsizetype subscribedCount, qsizetype moreCount,
                   const Columns& columns)
{
    const QPointF centre = cellCentre(touch, start, columns);
    const int s = array2StartY(subscribedCount);
    if (!inSubscribedArea(subscribedCount, centre, columns) && !inMoreArea(moreCount, s, centre, columns))
        return Release::LayOut;
    const QPointF origin = touch - start;
    const qreal firstSlotRight = columns.left + columns.cellWidth;
    if (columns.left < origin.x() && origin.x() < firstSlotRight && kTop < origin.y() && origin.y() < kFirstSlotBottom)
        return Release::LayOut;
    if (touch.x() < columns.left || touch.y() < kTop)
        return Release::PutBack;
    return Release::LayOut;
}

} // namespace OrderGrid

using OrderGrid::Section;

namespace {

// A cell caught during an animation reaches the finger within one frame; a new animation is
// what replaces the old one (a zero-length one would be a plain change that the old overrides).
constexpr double kCatchUpDuration = 1.0 / 60;

} // namespace

TouchView::TouchView(const NewsCategory& category, Fixing fixing, std::shared_ptr<OrderCells> cells)
    : m_category(category)
    , m_fixing(fixing)
    , m_cells(std::move(cells))
{
    setUserInteractionEnabled(true);
    setMultipleTouchEnabled(true);
    m_label = new Label();
    m_label->setName(QStringLiteral("label"));
    m_label->setBackgroundColor(Qt::transparent);
    m_label->setBorderWidth(1);
    m_label->setBorderColor(kBorderColor);
    m_label->setTextColor(kTextColor);
    m_label->setTextAlignment(Qt::AlignCenter);
    m_label->setText(category.cname);
    addSubview(m_label);
    setFrame(QRectF(QPointF(0, 0), QSizeF(m_cells->columns().cellWidth, OrderGrid::kCellHeight)));
}

void TouchView::layoutSubviews()
{
    View::layoutSubviews();
    m_label->setFrame(QRectF(kLabelInset, kLabelInset, std::max<qreal>(0, bounds().width() - 2 * kLabelInset), kLabelHeight));
    if (isFixed())
        m_label->setBackgroundColor(kFixedBackground);
}

QPointF TouchView::inEditor(const QPointF& point) const
{
    return convertPointToView(point, superview());
}

void TouchView::touchesBegan(const QPointF& point)
{
    m_start = point;
    m_startSection = m_section;
    m_startIndex = m_cells->indexOf(this);
    if (View* editor = superview())
        editor->bringSubviewToFront(this);
}

void TouchView::touchesMoved(const QPointF& point)
{
    if (isFixed())
        return;
    m_moved = true;
    const QPointF touch = inEditor(point);
    const QRectF followed(touch - m_start, frame().size());
    // A cell caught on its way to a slot leaves that animation and follows the finger.
    if (isAnimating())
        View::animate(kCatchUpDuration, [this, followed] { setFrame(followed); });
    else
        setFrame(followed);
    const QPointF centre = OrderGrid::cellCentre(touch, m_start, m_cells->columns());
    const auto move = OrderGrid::moveFor(centre, m_cells->list(Section::Subscribed).size(),
                                         m_cells->list(Section::More).size(), m_cells->fixedCount(), m_cells->columns());
    if (!move)
        return;
    m_cells->move(this, move->section, move->index);
    m_cells->layOut(this);
}

void TouchView::touchesEnded(const QPointF& point)
{
    if (isFixed())
        return;
    if (m_moved) {
        const QPointF touch = inEditor(point);
        const auto release = OrderGrid::releaseFor(touch, m_start, m_cells->list(Section::Subscribed).size(),
                                                   m_cells->list(Section::More).size(), m_cells->columns());
        if (release == OrderGrid::Release::PutBack)
            m_cells->move(this, m_startSection, m_startIndex);
    } else {
        m_cells->move(this, m_section == Section::Subscribed ? Section::More : Section::Subscribed);
    }
    // Every release lands the cell in the slot of its place in its list, so what is drawn is
    // always the arrangement the lists hold.
    m_cells->layOut();
    m_moved = false;
    m_label->setBackgroundColor(kReleasedBackground);
}

// A drag taken over by a gesture puts the cell back instead of leaving it between the slots.
void TouchView::touchesCancelled()
{
    if (isFixed() || !m_moved)
        return;
    m_cells->move(this, m_startSection, m_startIndex);
    m_cells->layOut();
    m_moved = false;
}
