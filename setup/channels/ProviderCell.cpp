/*
 * A transparent table cell with a white name line, a dimmer second line and a two-image select
 * button. Layout pins the button at the right. It then chooses between one line over the full
 * height and two stacked lines, by whether the second label has text.
 */
#include "setup/channels/ProviderCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kInset = 15;
constexpr qreal kButtonSide = 44;
constexpr qreal kNameSize = 15;
constexpr qreal kDetailSize = 12;

} // namespace

ProviderCell::ProviderCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_cityLabel = new Label();
    m_cityLabel->setName(QStringLiteral("cityLabel"));
    m_cityLabel->setFont(systemFont(kNameSize));
    m_cityLabel->setTextColor(Qt::white);
    m_providerLabel = new Label();
    m_providerLabel->setName(QStringLiteral("providerLabel"));
    m_providerLabel->setFont(systemFont(kDetailSize));
    m_providerLabel->setTextColor(QColor(255, 255, 255, 128));
    m_selectBtn = new Button();
    m_selectBtn->setName(QStringLiteral("selectBtn"));
    m_selectBtn->setImage(ImageView::imageNamed(QStringLiteral("btn_channel_select")));
    m_selectBtn->setImage(ImageView::imageNamed(QStringLiteral("btn_channel_select_hl")), ControlState::Selected);
    contentView()->addSubview(m_cityLabel);
    contentView()->addSubview(m_providerLabel);
    contentView()->addSubview(m_selectBtn);
}

void ProviderCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_selectBtn)
        return; // the base lays out while the cell is still being made
    const QRectF all = contentView()->bounds();
    // The button is inset half of kInset from the right: for content 320 wide and 50 high it sits
    // at x 320-44-7.5 = 268.5, y 3.
    m_selectBtn->setFrame(QRectF(all.width() - kButtonSide - kInset / 2, (all.height() - kButtonSide) / 2, kButtonSide, kButtonSide));
    const qreal width = std::max<qreal>(0, m_selectBtn->frame().left() - kInset);
    // The choice is made on each layout, so it follows the second line's text as it was when
    // layout last ran. Without text the name takes the full height and the empty label gets a null
    // frame.
    if (m_providerLabel->text().isEmpty()) {
        m_cityLabel->setFrame(QRectF(kInset, 0, width, all.height()));
        m_providerLabel->setFrame(QRectF());
    } else {
        // For a height of 50 the name spans y 5 to 25 and the second line y 26 to 42, one point
        // apart around the centre line.
        m_cityLabel->setFrame(QRectF(kInset, all.height() / 2 - 20, width, 20));
        m_providerLabel->setFrame(QRectF(kInset, all.height() / 2 + 1, width, 16));
    }
}
