#pragma once

#include "platform/ui/TableViewCell.h"

class Button;
class Label;

// A found channel (or an operator of a city): its name in cityLabel, a second line in
// providerLabel and a select button that is on (selected) while the item is chosen. The owner
// wires the button and tags it with the row.
class ProviderCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "ProviderCell";
    static constexpr qreal kRowHeight = 50;

    ProviderCell();

    [[nodiscard]] Label* cityLabel() const { return m_cityLabel; }
    [[nodiscard]] Label* providerLabel() const { return m_providerLabel; }
    [[nodiscard]] Button* selectBtn() const { return m_selectBtn; }

    void layoutSubviews() override;

private:
    Label* m_cityLabel = nullptr;
    Label* m_providerLabel = nullptr;
    Button* m_selectBtn = nullptr;
};
