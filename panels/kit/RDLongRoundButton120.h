#pragma once

#include "kit/CXFadeButton.h"

// The wide capsule play/pause key.
// It styles and sizes itself when made, from the screen width at that moment.
class RDLongRoundButton120 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDLongRoundButton120(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
