#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <functional>

// A city row of the all-cities chooser: the city's name, the operator picked in this city (if
// any) and a radio button, highlighted while this city holds the pick. A tap on the radio
// button (or on the row, which taps it) runs selectBlock.
class CityProviderSelectCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kNibName = "CityProviderSelectCell";
    static constexpr auto kIdentifier = "CityAndProviderCell";
    static constexpr auto kRadioImage = "btn_radio";
    static constexpr auto kRadioHighlightedImage = "btn_radio_hl";

    CityProviderSelectCell();

    [[nodiscard]] Label* mainLabel() const { return m_mainLabel; }
    [[nodiscard]] Label* subLabel() const { return m_subLabel; }
    [[nodiscard]] Button* radioButton() const { return m_radioButton; }

    void setSelectBlock(std::function<void()> block) { m_selectBlock = std::move(block); }
    void selectButtonDidClick();
    // Shows the row as the one holding the pick, or not.
    void setPicked(bool picked);

    void layoutSubviews() override;

private:
    QPointer<Label> m_mainLabel;
    QPointer<Label> m_subLabel;
    QPointer<Button> m_radioButton;
    std::function<void()> m_selectBlock;
};
