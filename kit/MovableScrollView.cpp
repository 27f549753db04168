/*
 * Adds no behaviour; the constructor only passes the frame to ScrollView.
 */
#include "kit/MovableScrollView.h"

MovableScrollView::MovableScrollView(const QRectF& frame)
    : ScrollView(frame)
{
}
