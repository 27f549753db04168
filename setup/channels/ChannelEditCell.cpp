/*
 * Builds a transparent row that shows no selection highlight, with a white name label, a bold
 * number button on a background image, and like and hide icon buttons, all in the content view.
 * layoutSubviews places them from right to left starting at the cell's edge.
 */
#include "setup/channels/ChannelEditCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kInset = 15;
constexpr qreal kButtonSide = 44;
constexpr qreal kNumWidth = 56;
constexpr qreal kNumHeight = 30;
constexpr qreal kFontSize = 15;

Button* iconButton(const QString& name, const QString& image)
{
    auto* button = new Button();
    button->setName(name);
    button->setImage(ImageView::imageNamed(image));
    // The "_hl" image shows for the Selected state, so selecting a button is how a liked or hidden
    // channel is shown.
    button->setImage(ImageView::imageNamed(image + QStringLiteral("_hl")), ControlState::Selected);
    return button;
}

} // namespace

ChannelEditCell::ChannelEditCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_nameLabel = new Label();
    m_nameLabel->setName(QStringLiteral("nameLabel"));
    m_nameLabel->setFont(systemFont(kFontSize));
    m_nameLabel->setTextColor(Qt::white);
    m_numButton = new Button();
    m_numButton->setName(QStringLiteral("numButton"));
    m_numButton->setBackgroundImage(ImageView::imageNamed(QStringLiteral("btn_channel_num")));
    m_numButton->setTitleColor(Qt::white);
    m_numButton->titleLabel()->setFont(boldSystemFont(kFontSize));
    m_likeButton = iconButton(QStringLiteral("likeButton"), QStringLiteral("btn_channel_like"));
    m_hidenButton = iconButton(QStringLiteral("hidenButton"), QStringLiteral("btn_channel_hide"));
    for (View* part : {static_cast<View*>(m_nameLabel), static_cast<View*>(m_numButton),
                       static_cast<View*>(m_likeButton), static_cast<View*>(m_hidenButton)})
        contentView()->addSubview(part);
}

void ChannelEditCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // m_hidenButton is the last part to be created, so once it exists all four do.
    if (!m_hidenButton)
        return; // the base lays out while the cell is still being made
    const QRectF all = contentView()->bounds();
    const qreal midY = all.height() / 2;
    // Example at 320 by 50: hide sits at x 268.5, y 3; like at x 224.5; the number at x 153.5, y
    // 10; the name is 123.5 wide.
    m_hidenButton->setFrame(QRectF(all.width() - kInset / 2 - kButtonSide, midY - kButtonSide / 2, kButtonSide, kButtonSide));
    m_likeButton->setFrame(m_hidenButton->frame().translated(-kButtonSide, 0));
    m_numButton->setFrame(QRectF(m_likeButton->frame().left() - kInset - kNumWidth, midY - kNumHeight / 2, kNumWidth, kNumHeight));
    // In a cell too narrow for the buttons the name's width stays at 0 instead of going negative.
    m_nameLabel->setFrame(QRectF(kInset, 0, std::max<qreal>(0, m_numButton->frame().left() - 2 * kInset), all.height()));
}
