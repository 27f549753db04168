#include "setup/wizard/RCDeviceTypeButton.h"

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
    // The two lines sit where the one title would, the name above the second line.
    m_subtitle->setFont(titleLabel()->font());
    const QSizeF line = m_subtitle->textSize(1e6);
    const QRectF title = titleLabel()->frame();
    titleLabel()->setFrame(title.translated(0, -line.height() / 2));
    m_subtitle->setFrame(QRectF(0, titleLabel()->frame().bottom(), bounds().width(), line.height()));
}
