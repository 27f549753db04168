#include "setup/wizard/RCDeviceTypeButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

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
    // Icon and name move up by half a line; the second line sits under the name.
    m_subtitle->setFont(titleLabel()->font());
    const qreal line = m_subtitle->textSize(1e6).height();
    imageView()->setFrame(imageView()->frame().translated(0, -line / 2));
    titleLabel()->setFrame(titleLabel()->frame().translated(0, -line / 2));
    m_subtitle->setFrame(QRectF(0, titleLabel()->frame().bottom(), bounds().width(), line));
}
