/*
 * Builds the title label at a fixed frame, 15 points from the left, 200 wide and 50 high. It then
 * adds the switch with no frame set here; both go into the cell's content view.
 */
#include "kit/SwitchCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

namespace {

constexpr qreal kTitleLeft = 15;
constexpr qreal kTitleWidth = 200;
constexpr qreal kRowHeight = 50;

} // namespace

SwitchCell::SwitchCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    m_titleLabel = new Label(QRectF(kTitleLeft, 0, kTitleWidth, kRowHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    contentView()->addSubview(m_titleLabel);
    m_switcher = new Switch;
    m_switcher->setName(QStringLiteral("switcher"));
    contentView()->addSubview(m_switcher);
}
