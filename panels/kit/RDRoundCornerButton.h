#pragma once

#include "kit/CXFadeButton.h"

// The rounded-rectangle key of the extra keys grid.
// It styles and sizes itself when made, from the screen width at that moment.
class RDRoundCornerButton final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDRoundCornerButton(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
};
