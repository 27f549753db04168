#pragma once

#include "kit/CXFadeButton.h"

// The rounded square key (power and toggle keys); selected it shows its "on" face.
// It styles and sizes itself when made, from the screen width at that moment.
class RDSquareButton176 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDSquareButton176(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
