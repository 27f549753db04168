/*
 * Builds the cell with a content view as a subview, which layoutSubviews keeps sized to the cell's
 * bounds.
 */
#include "platform/ui/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(const QRectF& frame)
    : View(frame)
{
    m_contentView = new View();
    addSubview(m_contentView);
    layoutSubviews();
}

void CollectionViewCell::layoutSubviews()
{
    if (m_contentView)
        m_contentView->setFrame(bounds());
}
