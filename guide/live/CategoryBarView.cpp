#include "guide/live/CategoryBarView.h"

CategoryBarView::CategoryBarView(const QRectF& frame)
    : ScrollView(frame)
{
}

bool CategoryBarView::touchesShouldCancelInContentView(View*) const
{
    // The bar is all buttons: were they to keep their touches, nothing could drag it.
    return true;
}
