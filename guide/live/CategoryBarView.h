#pragma once

#include "platform/ui/ScrollView.h"

// The bar of category buttons above a guide page's lists, wider than the screen: a drag that
// starts on a button slides the bar (the button's tap is taken from it), so the last
// categories can be reached by hand; a tap still chooses its category.
class CategoryBarView final : public ScrollView {
    Q_OBJECT

public:
    explicit CategoryBarView(const QRectF& frame = QRectF());
};
