#pragma once

#include "platform/ui/TableViewCell.h"

class Button;
class Label;

// A row of "my channels": the channel's name, its control number on a button, and the like
// and hide buttons, shown on (selected) for a liked or hidden channel. No behaviour of its own:
// the editor wires the buttons and tags them with the row.
class ChannelEditCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "ChannelTableViewCell";
    static constexpr qreal kRowHeight = 50;

    ChannelEditCell();

    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Button* numButton() const { return m_numButton; }
    [[nodiscard]] Button* likeButton() const { return m_likeButton; }
    [[nodiscard]] Button* hidenButton() const { return m_hidenButton; }

    void layoutSubviews() override;

private:
    Label* m_nameLabel = nullptr;
    Button* m_numButton = nullptr;
    Button* m_likeButton = nullptr;
    Button* m_hidenButton = nullptr;
};
