/*
 * Builds the gap row's labels, end views, slider and two buttons once in the constructor and
 * places them in layoutSubviews from the content width. The controller reaches the slider and
 * buttons through the accessors and installs their actions; this cell only draws them.
 */
#include "setup/channels/RCSettingProgressCell.h"

#include "kit/ANPopoverSlider.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor kButtonBorder(255, 255, 255, 64);
const QColor kPressedFill(31, 175, 239);
constexpr qreal kInset = 15;
constexpr qreal kEndWidth = 56;
constexpr qreal kButtonWidth = 90;
constexpr qreal kButtonHeight = 30;

// Adds the label to holder; the constructor drops the returned pointer, and layoutSubviews finds
// the label again among holder's subviews.
Label* endLabel(View* holder, const QString& text)
{
    auto* label = new Label();
    label->setText(text);
    label->setFont(systemFont(11));
    label->setTextColor(SystemColors::secondaryTextOnGround());
    label->setTextAlignment(Qt::AlignHCenter);
    holder->addSubview(label);
    return label;
}

// A 1×1 pixmap of one color, used as the highlighted background so a pressed button fills with
// that color.
QPixmap filled(const QColor& color)
{
    QPixmap pixmap(1, 1);
    pixmap.fill(color);
    return pixmap;
}

Button* roundButton(const QString& name, const QString& title)
{
    auto* button = new Button();
    button->setName(name);
    button->setTitle(localizedString(title));
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(systemFont(14));
    button->setBorderWidth(1);
    button->setBorderColor(kButtonBorder);
    // Half the 30 height (15) gives the buttons fully rounded ends.
    button->setCornerRadius(kButtonHeight / 2);
    button->setClipsToBounds(true);
    button->setBackgroundImage(filled(kPressedFill), ControlState::Highlighted);
    return button;
}

} // namespace

RCSettingProgressCell::RCSettingProgressCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setBackgroundColor(Qt::transparent);
    contentView()->setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(localizedString(QStringLiteral("遥控指令间隔")));
    m_titleLabel->setFont(systemFont(16));
    m_titleLabel->setTextColor(Qt::white);
    m_descLabel = new Label();
    m_descLabel->setName(QStringLiteral("descLabel"));
    m_descLabel->setText(localizedString(QStringLiteral("换台时数字键之间的间隔，电视换台不准时可调大")));
    m_descLabel->setFont(systemFont(12));
    m_descLabel->setTextColor(SystemColors::secondaryTextOnGround());
    m_leftView = new View();
    m_leftView->setName(QStringLiteral("leftView"));
    endLabel(m_leftView, QStringLiteral("50ms"));
    m_rightView = new View();
    m_rightView->setName(QStringLiteral("rightView"));
    endLabel(m_rightView, QStringLiteral("1000ms"));
    m_slider = new ANPopoverSlider();
    m_slider->setName(QStringLiteral("slider"));
    m_slider->setMinimumTrackTintColor(kPressedFill);
    m_slider->setMaximumTrackTintColor(QColor(255, 255, 255, 77));
    m_resetButton = roundButton(QStringLiteral("resetButton"), QStringLiteral("恢复默认"));
    m_testButton = roundButton(QStringLiteral("testButton"), QStringLiteral("测试换台"));
    for (View* part : {static_cast<View*>(m_titleLabel), static_cast<View*>(m_descLabel), m_leftView, m_rightView,
                       static_cast<View*>(m_slider), static_cast<View*>(m_resetButton), static_cast<View*>(m_testButton)})
        contentView()->addSubview(part);
}

void RCSettingProgressCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_testButton)
        return; // the base lays out while the cell is still being made
    const qreal width = contentView()->bounds().width();
    m_titleLabel->setFrame(QRectF(kInset, 8, width - 2 * kInset, 22));
    m_descLabel->setFrame(QRectF(kInset, 30, width - 2 * kInset, 18));
    // The slider's bubble sits above the thumb, so the slider leaves room over itself.
    const qreal sliderTop = 78;
    m_leftView->setFrame(QRectF(0, sliderTop, kEndWidth, 30));
    m_rightView->setFrame(QRectF(width - kEndWidth, sliderTop, kEndWidth, 30));
    for (View* holder : {m_leftView, m_rightView}) {
        // Each end label fills its holder, so the "50ms" and "1000ms" texts centre in the 56-wide
        // end views.
        for (View* label : holder->subviews())
            label->setFrame(holder->bounds());
    }
    // The slider runs between the end views; for a width of 320 it spans x 56 to 264, 208 wide.
    m_slider->setFrame(QRectF(kEndWidth, sliderTop, width - 2 * kEndWidth, 30));
    // The buttons end at 142, inside the 150 row height.
    const qreal buttonsTop = 112;
    // Three equal gaps around two 90-wide buttons: width 320 gives (320 − 180) / 3 ≈ 46.7, so
    // reset starts at 46.7 and test at about 183.3, leaving 46.7 on the right.
    const qreal gap = (width - 2 * kButtonWidth) / 3;
    m_resetButton->setFrame(QRectF(gap, buttonsTop, kButtonWidth, kButtonHeight));
    m_testButton->setFrame(QRectF(2 * gap + kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight));
}
