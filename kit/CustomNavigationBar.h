#pragma once

#include "platform/ui/NavigationBar.h"

#include <QPixmap>

// A navigation bar that draws only its background picture, stretched over the whole bar, and
// nothing at all without one.
class CustomNavigationBar final : public NavigationBar {
    Q_OBJECT

public:
    explicit CustomNavigationBar(const QRectF& frame = QRectF());

protected:
    void paintEvent(QPaintEvent* event) override;
};
