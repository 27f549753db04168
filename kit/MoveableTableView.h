#pragma once

#include "platform/ui/TableView.h"

// The kit's table for rows made of buttons. Buttons in cells react at once and a drag that
// starts on one scrolls the table, as in every table; this one is kept for the screens that
// name it.
class MoveableTableView final : public TableView {
    Q_OBJECT

public:
    explicit MoveableTableView(const QRectF& frame = QRectF(), Style style = Style::Plain);
};
