#pragma once

#include "kit/CXFadeButton.h"

#include <QColor>

// The camera's shutter key: a thin ring whose face is a disc its panel sets per state.
// It styles and sizes itself when made, from the screen width at that moment.
class RDShotButton133 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDShotButton133(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
    // Shows a disc of the colour as the key's picture in the given state.
    void setCircleColor(const QColor& color, ControlState state);
};
