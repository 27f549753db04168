#include "setup/wizard/RCDeviceTypeButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

// The least room between the icon and the name when the square is short.
constexpr qreal kMinimumGap = 2;

} // namespace

RCDeviceTypeButton::RCDeviceTypeButton(const QRectF& frame)
    : Button(frame)
{
    auto* subtitle = new Label();
    subtitle->setName(QStringLiteral("subtitleLabel"));
    subtitle->setTextAlignment(Qt::AlignCenter);
    subtitle->setUserInteractionEnabled(false);
    subtitle->setHidden(true);
    addSubview(subtitle);
    m_subtitle = subtitle;
}

void RCDeviceTypeButton::setSubtitle(const QString& text, const QColor& color)
{
    m_subtitle->setText(text);
    m_subtitle->setTextColor(color);
    m_subtitle->setFont(titleLabel()->font());
    m_subtitle->setHidden(text.isEmpty());
    setNeedsLayout();
}

void RCDeviceTypeButton::layoutSubviews()
{
    Button::layoutSubviews();
    if (!m_subtitle || m_subtitle->isHidden())
        return;
    // Icon, name and the second line stand centred one under the other. On a narrow screen the
    // square is too short for the three at their usual gap: the name closes up to the icon so
    // that the second line still ends inside the square.
    m_subtitle->setFont(titleLabel()->font());
    const qreal line = m_subtitle->textSize(1e6).height();
    const QRectF icon = imageView()->frame();
    const QRectF name = titleLabel()->frame();
    const qreal height = bounds().height();
    qreal gap = name.top() - icon.bottom();
    const qreal overflow = icon.height() + gap + name.height() + line - height;
    if (overflow > 0)
        gap = std::max(kMinimumGap, gap - overflow);
    const qreal top = std::max<qreal>(0, (height - (icon.height() + gap + name.height() + line)) / 2);
    imageView()->setFrame(QRectF(icon.left(), top, icon.width(), icon.height()));
    titleLabel()->setFrame(QRectF(name.left(), top + icon.height() + gap, name.width(), name.height()));
    m_subtitle->setFrame(QRectF(0, titleLabel()->frame().bottom(), bounds().width(), line));
}
