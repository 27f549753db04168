#include "engine/screens/RDRemoteTypeCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The picture takes the upper part of the square cell, the name up to two lines under it (a
// long name breaks rather than being cut); the picture gives way when the cell is small.
constexpr qreal kIconRatio = 0.5;
constexpr int kTitleLines = 2;
constexpr qreal kGap = 4;
constexpr qreal kMargin = 4;

} // namespace

RDRemoteTypeCell::RDRemoteTypeCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    auto* icon = new ImageView();
    icon->setName(QStringLiteral("iconView"));
    icon->setContentMode(ContentMode::ScaleAspectFit);
    contentView()->addSubview(icon);
    m_iconView = icon;

    auto* title = new Label();
    title->setName(QStringLiteral("titleLabel"));
    title->setTextAlignment(Qt::AlignCenter);
    title->setNumberOfLines(kTitleLines);
    contentView()->addSubview(title);
    m_titleLabel = title;
}

void RDRemoteTypeCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    const qreal titleWidth = std::max<qreal>(0, area.width() - 2 * kMargin);
    const qreal titleHeight =
        m_titleLabel ? std::ceil(QFontMetricsF(m_titleLabel->font()).lineSpacing() * kTitleLines) : 0;
    const qreal side = std::max<qreal>(0, std::min(area.width() * kIconRatio, area.height() - 2 * kMargin - kGap - titleHeight));
    const qreal top = (area.height() - side - kGap - titleHeight) / 2;
    if (m_iconView)
        m_iconView->setFrame(QRectF((area.width() - side) / 2, top, side, side));
    if (m_titleLabel)
        m_titleLabel->setFrame(QRectF(kMargin, top + side + kGap, titleWidth, titleHeight));
}
