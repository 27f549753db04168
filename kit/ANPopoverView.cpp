/*
 * Builds the value bubble: a transparent label in a bold 10-point font, white at 70 % opacity and
 * centred, placed 23 points from the top. setValue puts the formatted number into the label and
 * asks for layout, and layoutSubviews then stretches the label to the bubble's full width.
 */
#include "kit/ANPopoverView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kLabelTop = 23;
constexpr qreal kLabelHeight = 15;
constexpr qreal kInitialLabelWidth = 40;

} // namespace

ANPopoverView::ANPopoverView(const QRectF& frame)
    : View(frame)
    , m_font(boldSystemFont(10))
{
    // The 40-point width only lasts until the first layout.
    m_textLabel = new Label(QRectF(0, kLabelTop, kInitialLabelWidth, kLabelHeight));
    m_textLabel->setBackgroundColor(Qt::transparent);
    m_textLabel->setFont(m_font);
    QColor ink(Qt::white);
    ink.setAlphaF(0.7);
    m_textLabel->setTextColor(ink);
    m_textLabel->setTextAlignment(Qt::AlignHCenter);
    addSubview(m_textLabel);
}

void ANPopoverView::setValue(float value)
{
    m_value = value;
    // %.0f rounds to a whole number, so 12.6 shows as "13ms".
    m_text = QString::asprintf("%.0fms", double(value));
    m_textLabel->setText(m_text);
    setNeedsLayout();
}

void ANPopoverView::layoutSubviews()
{
    // Every new frame gives the label the full width, 23 points down.
    if (m_textLabel)
        m_textLabel->setFrame(QRectF(0, kLabelTop, bounds().width(), kLabelHeight));
}
