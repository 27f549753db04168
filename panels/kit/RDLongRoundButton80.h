#pragma once

#include "kit/CXFadeButton.h"

// A capsule digit key of the set-top box panel; the code that makes it gives it its frame.
// It styles and sizes itself when made, from the screen width at that moment.
class RDLongRoundButton80 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDLongRoundButton80(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
