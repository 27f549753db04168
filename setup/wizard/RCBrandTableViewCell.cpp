/*
 * Shows each brand row in white 16-point text on a transparent ground, and paints its content view
 * blue while the row is selected or pressed. Both overrides let the base class store the new flag
 * first, then recompute from both flags. Releasing a press on a still-selected row therefore keeps
 * the blue.
 */
#include "setup/wizard/RCBrandTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

const QColor kSelectedBackground = QColor::fromRgbF(0.12109375, 0.68359375, 0.93359375, 1);
constexpr qreal kFontSize = 16;

} // namespace

RCBrandTableViewCell::RCBrandTableViewCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    textLabel()->setTextColor(Qt::white);
    textLabel()->setFont(systemFont(kFontSize));
}

void RCBrandTableViewCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
    updateBackground();
}

void RCBrandTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    TableViewCell::setHighlighted(highlighted, animated);
    updateBackground();
}

void RCBrandTableViewCell::updateBackground()
{
    // Under SelectionStyle::None the content view stays transparent even while selected, so such
    // rows never show the blue.
    const bool shows = (isSelected() || isHighlighted()) && selectionStyle() != SelectionStyle::None;
    contentView()->setBackgroundColor(shows ? kSelectedBackground : QColor(Qt::transparent));
}
