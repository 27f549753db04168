/*
 * Adds no behaviour; the constructor only passes frame and style to TableView.
 */
#include "kit/MoveableTableView.h"

MoveableTableView::MoveableTableView(const QRectF& frame, Style style)
    : TableView(frame, style)
{
}
