#pragma once

#include "kit/CXFadeButton.h"

// A round digit key made in code; pressed it takes the larger round key's highlight.
// It styles and sizes itself when made, from the screen width at that moment.
class RDRoundButton150 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDRoundButton150(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
