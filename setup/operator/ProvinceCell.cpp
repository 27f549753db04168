/*
 * Styles a province row: centred white text that shrinks to as little as three quarters of 14
 * points to fit, clipped beyond that. updateBackground switches the ground between faint white and
 * clear whenever selection or highlight changes, and the constructor sets the first state.
 */
#include "setup/operator/ProvinceCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

// Alpha 15 of 255, about 6 %.
const QColor kNormalBackground(255, 255, 255, 15); // white at 6 %
constexpr qreal kFontSize = 14;
constexpr qreal kMinimumScale = 0.75;

} // namespace

ProvinceCell::ProvinceCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setName(QString::fromLatin1(kIdentifier));
    setSelectionStyle(SelectionStyle::None);
    contentView()->setBackgroundColor(Qt::transparent);
    Label* label = textLabel();
    label->setTextColor(Qt::white);
    label->setFont(systemFont(kFontSize));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kMinimumScale);
    label->setLineBreakMode(Label::LineBreakMode::Clipping);
    label->setTextAlignment(Qt::AlignHCenter);
    // No setter has run yet, so the starting ground must be set here.
    updateBackground();
}

void ProvinceCell::setSelected(bool selected, bool animated)
{
    // The base runs first so that isSelected already gives the new value when updateBackground
    // reads it.
    TableViewCell::setSelected(selected, animated);
    updateBackground();
}

void ProvinceCell::setHighlighted(bool highlighted, bool animated)
{
    TableViewCell::setHighlighted(highlighted, animated);
    updateBackground();
}

void ProvinceCell::updateBackground()
{
    // Either state clears the ground, so a touched province looks the same as the open one.
    setBackgroundColor(isSelected() || isHighlighted() ? QColor(Qt::transparent) : kNormalBackground);
}
