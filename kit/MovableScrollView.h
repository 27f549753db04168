#pragma once

#include "platform/ui/ScrollView.h"

// A scroll view in which a drag that starts on a button (or on an inner scroll view tagged 1)
// scrolls instead of pressing it.
class MovableScrollView final : public ScrollView {
    Q_OBJECT

public:
    explicit MovableScrollView(const QRectF& frame = QRectF());

    [[nodiscard]] bool touchesShouldBegin(View* contentView) const override;
    [[nodiscard]] bool touchesShouldCancelInContentView(View* view) const override;
};
