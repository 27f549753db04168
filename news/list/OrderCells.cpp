/*
 * Keeps the two ordered cell lists of the subscription editor, Subscribed and More, and turns each
 * cell's index into a grid frame. Every cell records its own section, so indexOf and move find its
 * list through that field, and append and move must keep the field and the list in step. apply
 * sets each cell's frame from slotFrame, except for one chosen cell, and moves the "more" title to
 * match. place does this at once and layOut animates it.
 */
#include "news/list/OrderCells.h"

#include "platform/ui/Label.h"

#include <algorithm>

using OrderGrid::Section;

QList<TouchView*>& OrderCells::list(Section section)
{
    return section == Section::Subscribed ? m_subscribed : m_more;
}

const QList<TouchView*>& OrderCells::list(Section section) const
{
    return section == Section::Subscribed ? m_subscribed : m_more;
}

qsizetype OrderCells::fixedCount() const
{
    // Only the subscribed list is counted, and a fixed cell counts wherever it stands.
    return std::count_if(m_subscribed.cbegin(), m_subscribed.cend(), [](const TouchView* cell) { return cell->isFixed(); });
}

qsizetype OrderCells::indexOf(const TouchView* cell) const
{
    // The cell's own section field picks the list to search.
    return list(cell->section()).indexOf(cell);
}

void OrderCells::append(TouchView* cell, Section section)
{
    cell->setSection(section);
    list(section).append(cell);
}

void OrderCells::move(TouchView* cell, Section section, std::optional<qsizetype> index)
{
    // The cell is removed before the target size is read, so a move within one list clamps against
    // the shorter list: with five cells, asking for index 10 puts the cell back at index 4, the
    // end.
    list(cell->section()).removeAll(cell);
    QList<TouchView*>& target = list(section);
    const qsizetype at = std::clamp<qsizetype>(index.value_or(target.size()), 0, target.size());
    target.insert(at, cell);
    cell->setSection(section);
}

QRectF OrderCells::slotFrame(Section section, qsizetype index, int s) const
{
    const QPointF origin = section == Section::Subscribed ? OrderGrid::subscribedSlot(index, m_columns)
                                                         : OrderGrid::moreSlot(index, s, m_columns);
    return QRectF(origin, QSizeF(m_columns.cellWidth, OrderGrid::kCellHeight));
}

void OrderCells::apply(const TouchView* except)
{
    // The start of the More grid is computed once from the current number of subscribed cells, so
    // both grids and the title follow that count.
    const int s = array2StartY();
    for (const Section section : {Section::Subscribed, Section::More}) {
        const QList<TouchView*>& cells = list(section);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (cells[i] != except)
                cells[i]->setFrame(slotFrame(section, i, s));
        }
    }
    if (m_moreTitle) {
        const QRectF title = m_moreTitle->frame();
        m_moreTitle->setFrame(QRectF(title.x(), OrderGrid::moreTitleY(s), title.width(), title.height()));
    }
}

void OrderCells::place()
{
    apply(nullptr);
}

// Cells already in their slots get no animation, so one still on its way keeps going.
void OrderCells::layOut(const TouchView* except)
{
    View::animate(kLayoutDuration, [this, except] { apply(except); });
}
