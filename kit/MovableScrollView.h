#pragma once

#include "platform/ui/ScrollView.h"

// The kit's scroll view for content made of buttons. Every scroll view lets a drag that starts
// on a button (or on an inner scroll view) scroll instead of pressing it; this one is kept for
// the screens that name it.
class MovableScrollView final : public ScrollView {
    Q_OBJECT

public:
    explicit MovableScrollView(const QRectF& frame = QRectF());
};
