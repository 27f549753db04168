/*
 * A transparent table cell that does not highlight. It lays a white name label and a select button
 * over its content view; the button shows the highlighted picture in its selected state. Layout
 * pins the square button near the right edge and gives the label the width left of it.
 */
#include "setup/channels/ChannelSelectedCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kInset = 12;
constexpr qreal kButtonSide = 44;
constexpr qreal kFontSize = 14;

} // namespace

ChannelSelectedCell::ChannelSelectedCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    textLabel()->setFont(systemFont(kFontSize));
    textLabel()->setTextColor(Qt::white);
    m_nameLabel = new Label();
    m_nameLabel->setName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(systemFont(kFontSize));
    m_nameLabel->setTextColor(Qt::white);
    m_selectButton = new Button();
    m_selectButton->setName(QStringLiteral("selectButton"));
    m_selectButton->setImage(ImageView::imageNamed(QStringLiteral("btn_channel_select")));
    m_selectButton->setImage(ImageView::imageNamed(QStringLiteral("btn_channel_select_hl")), ControlState::Selected);
    contentView()->addSubview(m_nameLabel);
    contentView()->addSubview(m_selectButton);
}

void ChannelSelectedCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_selectButton)
        return; // the base lays out while the cell is still being made
    const QRectF all = contentView()->bounds();
    // The button is inset only half of kInset from the right. For content 320 wide and 44 high,
    // the button sits at x 320-44-6 = 270, y 0, and the label runs from 12 with width 258.
    m_selectButton->setFrame(QRectF(all.width() - kButtonSide - kInset / 2, (all.height() - kButtonSide) / 2, kButtonSide, kButtonSide));
    m_nameLabel->setFrame(QRectF(kInset, 0, std::max<qreal>(0, m_selectButton->frame().left() - kInset), all.height()));
}
