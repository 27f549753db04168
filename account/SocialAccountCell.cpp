/*
 * Lays out a social account row after the base layout: the icon is square and centred vertically,
 * and the text starts one margin past it.
 */
#include "account/SocialAccountCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SocialAccountCell::SocialAccountCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    textLabel()->setBackgroundColor(Qt::transparent);
}

void SocialAccountCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // A 56-high row gives a margin of 10.5, so the text starts at 10.5 + 35 + 10.5 = 56.
    const qreal margin = (bounds().height() - kIconSide) / 2;
    imageView()->setFrame(QRectF(margin, margin, kIconSide, kIconSide));
    QRectF text = textLabel()->frame();
    const qreal left = margin + kIconSide + margin;
    text.setLeft(left);
    textLabel()->setFrame(text);
}
