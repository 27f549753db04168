#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// A row of the operator chooser's list: the operator's name in the text label, indented, and a
// select button on the right that shows the chosen row highlighted. The button takes no touches:
// the row's tap chooses. Reused under "ChannelSelectedCell", the identifier the chooser's table
// gives its rows.
class OperatorSelectedCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "ChannelSelectedCell";
    static constexpr auto kSelectImage = "btn_operator_select";
    static constexpr auto kSelectHighlightedImage = "btn_operator_select_hl";

    OperatorSelectedCell();

    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Button* selectButton() const { return m_selectButton; }

    void layoutSubviews() override;

private:
    QPointer<Label> m_nameLabel;
    QPointer<Button> m_selectButton;
};
