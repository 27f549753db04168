/*
 * Builds the city row of the all-cities chooser in code: two labels and a radio button on a
 * transparent ground. layoutSubviews places them, and the button's tap is forwarded to the block
 * the controller sets. setPicked uses the button's highlighted image as the picked mark.
 */
#include "setup/operator/CityProviderSelectCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kFontSize = 14;
constexpr qreal kSubFontSize = 12;
const QColor kSubColor(0, 255, 254); // the cyan of the setup screens' accents
constexpr qreal kInset = 12;
constexpr qreal kRadioSize = 36; // a touch target around the 22-point picture
// The share of the room left of the radio button that the city label takes; the operator label
// gets the rest.
constexpr qreal kMainShare = 0.45;

} // namespace

CityProviderSelectCell::CityProviderSelectCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setName(QString::fromLatin1(kNibName));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    contentView()->setBackgroundColor(Qt::transparent);
    textLabel()->setTextColor(Qt::white);
    textLabel()->setFont(systemFont(kFontSize));

    m_mainLabel = new Label();
    m_mainLabel->setName(QStringLiteral("mainLabel"));
    m_mainLabel->setTextColor(Qt::white);
    m_mainLabel->setFont(systemFont(kFontSize));
    contentView()->addSubview(m_mainLabel);

    m_subLabel = new Label();
    m_subLabel->setName(QStringLiteral("subLabel"));
    m_subLabel->setTextColor(kSubColor);
    m_subLabel->setFont(systemFont(kSubFontSize));
    m_subLabel->setTextAlignment(Qt::AlignRight);
    contentView()->addSubview(m_subLabel);

    m_radioButton = new Button(QRectF(0, 0, kRadioSize, kRadioSize));
    m_radioButton->setName(QStringLiteral("radioButton"));
    m_radioButton->setImage(ImageView::imageNamed(QString::fromLatin1(kRadioImage)));
    m_radioButton->setImage(ImageView::imageNamed(QString::fromLatin1(kRadioHighlightedImage)), ControlState::Highlighted);
    // Highlighting stands for the picked state, so the button must not also darken its image.
    m_radioButton->setAdjustsImageWhenHighlighted(false);
    m_radioButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectButtonDidClick(); });
    contentView()->addSubview(m_radioButton);
}

void CityProviderSelectCell::selectButtonDidClick()
{
    // With no block set, the tap does nothing.
    if (m_selectBlock)
        m_selectBlock();
}

void CityProviderSelectCell::setPicked(bool picked)
{
    m_radioButton->setHighlighted(picked);
}

void CityProviderSelectCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_radioButton || !m_mainLabel || !m_subLabel)
        return; // still being made
    const QRectF all = bounds();
    // E.g. a 320-point-wide row: the button starts at 320 − 6 − 36 = 278, the labels share 278 −
    // 12 = 266, the city label is 119.7 wide from 12, and the operator label is 146.3 wide from
    // 131.7.
    const qreal radioLeft = all.width() - kInset / 2 - kRadioSize;
    m_radioButton->setFrame(QRectF(radioLeft, (all.height() - kRadioSize) / 2, kRadioSize, kRadioSize));
    // Clamped at zero, so a row narrower than the button plus inset gives empty labels rather than
    // negative widths.
    const qreal width = std::max<qreal>(0, radioLeft - kInset);
    m_mainLabel->setFrame(QRectF(kInset, 0, width * kMainShare, all.height()));
    m_subLabel->setFrame(QRectF(kInset + width * kMainShare, 0, width * (1 - kMainShare), all.height()));
}
