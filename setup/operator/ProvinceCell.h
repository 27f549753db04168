#pragma once

#include "platform/ui/TableViewCell.h"

// A province row of the all-cities chooser: the name in white, shrinking to fit, on a faint
// white ground; the selected (or touched) province is clear, so it reads as the open tab.
class ProvinceCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "ProvinceCell";

    ProvinceCell();

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

private:
    void updateBackground();
};
