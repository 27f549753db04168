#pragma once

#include "platform/ui/TableViewCell.h"

// A row of the brand table: white text on the dark background, and the app's blue behind a
// selected or pressed row (none for rows without a selection style).
class RCBrandTableViewCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "BrandCell";

    RCBrandTableViewCell();

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

private:
    void updateBackground();
};
