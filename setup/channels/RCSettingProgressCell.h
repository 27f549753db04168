#pragma once

#include "platform/ui/TableViewCell.h"

class ANPopoverSlider;
class Button;
class Label;

// The command-gap row of the set-top-box settings tab: a title and a description, the gap
// slider (its value in a bubble above the thumb) between its two end labels, and the reset
// and test buttons. The buttons react at once and fill with the app's blue while pressed.
class RCSettingProgressCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "RCSettingProgressCell";
    static constexpr qreal kRowHeight = 150;

    RCSettingProgressCell();

    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* descLabel() const { return m_descLabel; }
    [[nodiscard]] View* leftView() const { return m_leftView; }
    [[nodiscard]] View* rightView() const { return m_rightView; }
    [[nodiscard]] ANPopoverSlider* slider() const { return m_slider; }
    [[nodiscard]] Button* resetButton() const { return m_resetButton; }
    [[nodiscard]] Button* testButton() const { return m_testButton; }

    void layoutSubviews() override;

private:
    Label* m_titleLabel = nullptr;
    Label* m_descLabel = nullptr;
    View* m_leftView = nullptr;
    View* m_rightView = nullptr;
    ANPopoverSlider* m_slider = nullptr;
    Button* m_resetButton = nullptr;
    Button* m_testButton = nullptr;
};
