#include "engine/screens/RDRemoteTypeCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The picture takes the upper part of the square cell, the name a line under it.
constexpr qreal kIconRatio = 0.5;
constexpr qreal kTitleHeight = 20;
constexpr qreal kGap = 4;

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
    contentView()->addSubview(title);
    m_titleLabel = title;
}

void RDRemoteTypeCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    const qreal side = area.width() * kIconRatio;
    const qreal top = (area.height() - side - kGap - kTitleHeight) / 2;
    if (m_iconView)
        m_iconView->setFrame(QRectF((area.width() - side) / 2, top, side, side));
    if (m_titleLabel)
        m_titleLabel->setFrame(QRectF(0, top + side + kGap, area.width(), kTitleHeight));
}
