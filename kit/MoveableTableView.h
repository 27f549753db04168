#pragma once

#include "platform/ui/TableView.h"

// A table whose buttons in cells react at once (no delay of content touches) and in which a
// drag that starts on a button scrolls the table.
class MoveableTableView final : public TableView {
    Q_OBJECT

public:
    explicit MoveableTableView(const QRectF& frame = QRectF(), Style style = Style::Plain);

    // What loading from a layout does: no delay of content touches, then configure.
    void awakeFromNib();
    void configure();
    [[nodiscard]] bool touchesShouldCancelInContentView(View* view) const override;
};
