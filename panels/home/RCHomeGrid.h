#pragma once

#include "platform/ui/EdgeInsets.h"

#include <QSizeF>

// The home grid's width rules for a screen W points wide (H high for the lone add cell): the outer
// margin, a cell's side and height (two cells a row, a gap between them), the top of the add cell
// when it is alone, the corner of cells and of the advert, the advert's height.
class RCHomeGrid final {
public:
    // Between two cells of a row, and between two rows.
    static constexpr qreal kItemGap = 10;

    RCHomeGrid() = delete;

    [[nodiscard]] static qreal gridMargin(qreal screenWidth);
    [[nodiscard]] static qreal itemSide(qreal screenWidth);
    [[nodiscard]] static qreal itemHeight(qreal screenWidth);
    [[nodiscard]] static qreal loneItemTop(qreal screenHeight);
    [[nodiscard]] static qreal cornerRadius(qreal screenWidth);
    [[nodiscard]] static qreal advertHeight(qreal screenWidth);
    // Item size and section insets for a screen of this size with or without remotes.
    [[nodiscard]] static QSizeF itemSizeForScreen(const QSizeF& screen);
    [[nodiscard]] static EdgeInsets sectionInsetForScreen(const QSizeF& screen, bool hasRemotes);
};
