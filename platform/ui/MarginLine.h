#pragma once

#include <QImage>

// The line of colours a margin beside the window's content goes on with, read from a band of the
// content's pixels along one of its edges: for each row (or column) along that edge, the colour
// at the edge where it holds steady across the band, and where it does not (text, an icon or a
// photograph cut by the edge) the steady colour nearest along the edge. Stretched across the
// margin it continues the screen's grounds and bars, and never draws text cut by the edge out
// into stripes.
class MarginLine final {
public:
    enum class Side { Left, Right, Top, Bottom };

    MarginLine() = delete;

    // `band`: the content's pixels along `side`, the edge itself its outermost line. A column
    // (left, right) or a row (top, bottom) of the band's length; null when no line of the band
    // holds steady.
    [[nodiscard]] static QImage of(const QImage& band, Side side);
};
