/*
 * Makes the category bar as a scroll view with the given frame.
 */
#include "guide/live/CategoryBarView.h"

CategoryBarView::CategoryBarView(const QRectF& frame)
    : ScrollView(frame)
{
}
