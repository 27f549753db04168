#pragma once

#include "platform/ui/Button.h"

#include <QPointer>

class Label;

// A square of the device type grid: the type's icon above its name, with an optional second
// line under the name in its own colour (the set-top box's "（换台、看电视）").
class RCDeviceTypeButton final : public Button {
    Q_OBJECT

public:
    explicit RCDeviceTypeButton(const QRectF& frame = QRectF());

    // The second line; an empty text removes it.
    void setSubtitle(const QString& text, const QColor& color);
    [[nodiscard]] Label* subtitleLabel() const { return m_subtitle; }

    void layoutSubviews() override;

private:
    QPointer<Label> m_subtitle;
};
