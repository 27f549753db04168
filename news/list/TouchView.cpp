#include "news/list/TouchView.h"

#include "news/list/OrderCells.h"
#include "platform/ui/Label.h"

namespace OrderGrid {

namespace {

constexpr qreal kMoreTitleTop = 42;
// The first slot's box: an origin strictly inside it drops the cell back into the grid.
constexpr qreal kFirstSlotRight = kLeft + kCellWidth;
constexpr qreal kFirstSlotBottom = kTop + kCellHeight;

// A section of `count` cells whose first row starts at `top`: its full rows, then the cells of
// its last row.
bool inArea(qsizetype count, qreal top, const QPointF& c)
{
    const qsizetype rows = count / kColumns;
    const qsizetype last = count % kColumns;
    const qreal fullBottom = top + kCellHeight * qreal(rows);
    const bool inFullRows = kLeft < c.x() && c.x() < kRight && top < c.y() && c.y() < fullBottom;
    const bool inLastRow = kLeft < c.x() && c.x() < kLeft + kCellWidth * qreal(last) && fullBottom < c.y()
        && c.y() < fullBottom + kCellHeight;
    return inFullRows || inLastRow;
}

int indexAt(const QPointF& centre, qreal top)
{
    const int x = int(centre.x());
    const int y = int(centre.y());
    return kColumns * ((y - int(top)) / int(kCellHeight)) + (x - int(kLeft)) / int(kCellWidth);
}

} // namespace

int array2StartY(qsizetype subscribedCount)
{
    const int rows = int(subscribedCount / kColumns);
    return subscribedCount % kColumns == 0 ? rows + 1 : rows + 2;
}

QPointF subscribedSlot(qsizetype k)
{
    return QPointF(qreal(k % kColumns) * kCellWidth + kLeft, qreal(k / kColumns) * kCellHeight + kTop);
}

QPointF moreSlot(qsizetype k, int s)
{
    return QPointF(qreal(k % kColumns) * kCellWidth + kLeft, moreTop(s) + qreal(k / kColumns) * kCellHeight);
}

qreal moreTitleY(int s)
{
    return s * kCellHeight + kMoreTitleTop;
}

qreal moreTop(int s)
{
    return s * kCellHeight + kTop;
}

QPointF cellCentre(const QPointF& touch, const QPointF& start)
{
    return touch - start + QPointF(kCellWidth / 2, kCellHeight / 2);
}

bool inSubscribedArea(qsizetype count, const QPointF& centre)
{
    return inArea(count, kTop, centre);
}

bool inMoreArea(qsizetype count, int s, const QPointF& centre)
{
    return inArea(count, moreTop(s), centre);
}

int subscribedIndexAt(const QPointF& centre)
{
    return indexAt(centre, kTop);
}

int moreIndexAt(const QPointF& centre, int s)
{
    return indexAt(centre, moreTop(s));
}

std::optional<Move> moveFor(const QPointF& centre, qsizetype subscribedCount, qsizetype moreCount, qsizetype fixedCount)
{
    const int s = array2StartY(subscribedCount);
    if (inSubscribedArea(subscribedCount, centre)) {
        const int k = subscribedIndexAt(centre);
        if (k < fixedCount)
            return std::nullopt;
        return Move{Section::Subscribed, k};
    }
    if (centre.y() < moreTop(s))
        return Move{Section::Subscribed, std::nullopt};
    if (inMoreArea(moreCount, s, centre))
        return Move{Section::More, moreIndexAt(centre, s)};
    if (centre.y() > moreTop(s))
        return Move{Section::More, std::nullopt};
    return std::nullopt;
}

Release releaseFor(const QPointF& touch, const QPointF& start, qsizetype subscribedCount, qsizetype moreCount)
{
    const QPointF centre = cellCentre(touch, start);
    const int s = array2StartY(subscribedCount);
    if (!inSubscribedArea(subscribedCount, centre) && !inMoreArea(moreCount, s, centre))
        return Release::LayOut;
    const QPointF origin = touch - start;
    if (kLeft < origin.x() && origin.x() < kFirstSlotRight && kTop < origin.y() && origin.y() < kFirstSlotBottom)
        return Release::LayOut;
    if (touch.x() < kLeft || touch.y() < kTop)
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
    setFrame(QRectF(0, 0, OrderGrid::kCellWidth, OrderGrid::kCellHeight));
}

void TouchView::layoutSubviews()
{
    View::layoutSubviews();
    m_label->setFrame(QRectF(kLabelInset, kLabelInset, kLabelWidth, kLabelHeight));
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
    const QPointF centre = OrderGrid::cellCentre(touch, m_start);
    const auto move = OrderGrid::moveFor(centre, m_cells->list(Section::Subscribed).size(),
                                         m_cells->list(Section::More).size(), m_cells->fixedCount());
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
                                                   m_cells->list(Section::More).size());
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
