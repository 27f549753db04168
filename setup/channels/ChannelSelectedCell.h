#pragma once

#include "platform/ui/TableViewCell.h"

class Button;
class Label;

// A listed channel (or operator) with a select button that is on (selected) while the item is
// chosen. The owner wires the button and tags it with the row.
class ChannelSelectedCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "ChannelSelectedCell";
    static constexpr qreal kRowHeight = 44;

    ChannelSelectedCell();

    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Button* selectButton() const { return m_selectButton; }

    void layoutSubviews() override;

private:
    Label* m_nameLabel = nullptr;
    Button* m_selectButton = nullptr;
};
