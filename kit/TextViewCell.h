#pragma once

#include "platform/ui/TableViewCell.h"

class Label;
class TextView;

// A form row: a title above a text view of several lines.
class TextViewCell final : public TableViewCell {
    Q_OBJECT

public:
    explicit TextViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] TextView* textView() const { return m_textView; }

    void layoutSubviews() override;

private:
    Label* m_titleLabel = nullptr;
    TextView* m_textView = nullptr;
};
