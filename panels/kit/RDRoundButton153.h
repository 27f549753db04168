#pragma once

#include "kit/CXFadeButton.h"

// The large round key (the pad's OK key, the light panel's top keys).
// It styles and sizes itself when made, from the screen width at that moment.
class RDRoundButton153 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDRoundButton153(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
