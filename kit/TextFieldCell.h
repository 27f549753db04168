#pragma once

#include "platform/ui/TableViewCell.h"

class Label;
class TextField;

// A form row: a title on the left and a text field filling the rest.
class TextFieldCell final : public TableViewCell {
    Q_OBJECT

public:
    explicit TextFieldCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] TextField* inputField() const { return m_inputField; }

    void layoutSubviews() override;

private:
    Label* m_titleLabel = nullptr;
    TextField* m_inputField = nullptr;
};
