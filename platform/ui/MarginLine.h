#pragma once

#include <QImage>

// The line of colours a margin beside the window's content goes on with, read from a band of the
// content's pixels along one of its edges: for each row (or column) along that edge, the colour
// at the edge where it holds steady across the band over a stretch of the edge (a ground, a bar),
// and where it does not (text, an icon or a photograph cut by the edge, a stroke of a glyph cut
// along its length) the steady colour nearest along the edge. Stretched across the margin it
// continues the screen's grounds and bars, and never draws text cut by the edge out into
// stripes.
namespace MarginLine {

enum class Side { Left, Right, Top, Bottom };

// `band`: the content's pixels along `side`, the edge itself its outermost line; a colour
// holds steady where it does across the band for at least `shortestRun` (in the band's
// device-independent pixels) along the edge. A column (left, right) or a row (top, bottom)
// of the band's length; null when nothing along the edge holds steady.
[[nodiscard]] QImage of(const QImage& band, Side side, qreal shortestRun);

} // namespace MarginLine
