#pragma once

#include "kit/CXFadeButton.h"

// A small round key (the middle keys of the rocker groups, the direction pad's arrows, the corner keys of the cursor group).
// It styles and sizes itself when made, from the screen width at that moment.
class RDRoundButton72 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDRoundButton72(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
