#pragma once

#include "kit/CXFadeButton.h"

#include <QColor>

// A colour key of the light panel: a round key showing a disc of its colour.
// It styles and sizes itself when made, from the screen width at that moment.
class RDColorButton80 final : public CXFadeButton {
    Q_OBJECT

public:
    explicit RDColorButton80(const QRectF& frame = QRectF());

    // The look: background pictures per state, title colour and font, own width and height.
    virtual void costomize();
    // Shows a disc of the colour (its alpha included) as the key's picture in the normal state.
    void setColor(const QColor& color);
};
