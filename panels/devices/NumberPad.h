#pragma once

#include "panels/devices/PanelDescription.h"

#include <QList>
#include <QRectF>

class Button;
class View;

// The twelve-key pads the panels build in code, four rows of three. Sizes follow the screen
// width W, read when the pad is built.
class NumberPad final {
public:
    NumberPad() = delete;

    // The frame of key `index` (row index / 3, column index % 3) inside the pad view.
    [[nodiscard]] static QRectF keyFrame(NumberPadKind kind, int index, qreal w);
    // The digit font size at W for a key sized `designSize` on a 414-point screen.
    [[nodiscard]] static qreal fontSize(qreal designSize, qreal w);
    // The pad's height: four rows with their gaps.
    [[nodiscard]] static qreal padHeight(NumberPadKind kind, qreal w);

    // Builds the keys into the pad view and returns them in pad order, null where a key has an
    // empty title (no button is made there). The long pad is built
    // only while the pad view is empty (a second call adds nothing and returns no keys).
    static QList<Button*> build(View* padView, NumberPadKind kind, const QList<PadKey>& keys, qreal w);
};
