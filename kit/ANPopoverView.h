#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QString>

class Label;

// The small bubble above a popover slider's thumb showing the value as "<n>ms".
class ANPopoverView final : public View {
    Q_OBJECT

public:
    explicit ANPopoverView(const QRectF& frame = QRectF());

    [[nodiscard]] float value() const { return m_value; }
    // Stores the value and shows it rounded to a whole number followed by "ms".
    void setValue(float value);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    [[nodiscard]] Label* textLabel() const { return m_textLabel; }

    void layoutSubviews() override;

private:
    float m_value = 0;
    QFont m_font;
    QString m_text;
    Label* m_textLabel = nullptr;
};
