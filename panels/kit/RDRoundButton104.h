#pragma once

#include "kit/CXFadeButton.h"

// A round play-control key (previous, next, backward, forward).
// It styles and sizes itself when made, from the screen width at that moment.
class RDRoundButton104 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDRoundButton104(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
