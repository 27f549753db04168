#include "platform/ui/MarginLine.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// How far a colour of the band may stray from the edge's and still count as the same: the
// shading of a ground or a bar, not a glyph's stroke against its ground.
constexpr int kSteadyDifference = 16;

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kSteadyDifference && std::abs(qGreen(a) - qGreen(b)) <= kSteadyDifference
        && std::abs(qBlue(a) - qBlue(b)) <= kSteadyDifference;
}

} // namespace

QImage MarginLine::of(const QImage& band, Side side, qreal shortestRun)
{
    if (band.isNull())
        return {};
    const QImage image = band.convertToFormat(QImage::Format_RGB32);
    const bool down = side == Side::Left || side == Side::Right;
    const int length = down ? image.height() : image.width();
    const int depth = down ? image.width() : image.height();
    // The pixel `in` lines in from the edge, `along` the edge.
    const auto pixel = [&](int along, int in) -> QRgb {
        switch (side) {
        case Side::Left:
            return image.pixel(in, along);
        case Side::Right:
            return image.pixel(depth - 1 - in, along);
        case Side::Top:
            return image.pixel(along, in);
        case Side::Bottom:
            return image.pixel(along, depth - 1 - in);
        }
        return 0;
    };
    std::vector<QRgb> colours(size_t(length), 0);
    std::vector<bool> steady(size_t(length), false);
    bool anySteady = false;
    for (int along = 0; along < length; ++along) {
        const QRgb edge = pixel(along, 0);
        bool holds = true;
        for (int in = 1; in < depth && holds; ++in)
            holds = near(pixel(along, in), edge);
        colours[size_t(along)] = edge;
        steady[size_t(along)] = holds;
        anySteady = anySteady || holds;
    }
    // A stroke of text cut by the edge along its length (一) is steady across the band but
    // thin: only a run of steady lines of one colour as long as `shortestRun` is a ground or a bar.
    const int shortest = std::max(1, int(std::lround(shortestRun * image.devicePixelRatio())));
    anySteady = false;
    for (int start = 0; start < length;) {
        if (!steady[size_t(start)]) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < length && steady[size_t(end)] && near(colours[size_t(end)], colours[size_t(end - 1)]))
            ++end;
        const bool longEnough = end - start >= shortest || (start == 0 && end == length);
        for (int along = start; along < end; ++along)
            steady[size_t(along)] = longEnough;
        anySteady = anySteady || longEnough;
        start = end;
    }
    if (!anySteady)
        return {};
    // Each unsteady line takes the colour of the nearest steady one (the one before on a tie).
    constexpr int kNone = std::numeric_limits<int>::max();
    std::vector<int> before(size_t(length), kNone);
    for (int along = 0, last = -1; along < length; ++along) {
        if (steady[size_t(along)])
            last = along;
        if (last >= 0)
            before[size_t(along)] = last;
    }
    QImage line(down ? QSize(1, length) : QSize(length, 1), QImage::Format_RGB32);
    for (int along = length - 1, next = -1; along >= 0; --along) {
        if (steady[size_t(along)])
            next = along;
        const int from = before[size_t(along)];
        int source = from;
        if (from == kNone || (next >= 0 && next - along < along - from))
            source = next;
        const QRgb colour = colours[size_t(source)];
        if (down)
            line.setPixel(0, along, colour);
        else
            line.setPixel(along, 0, colour);
    }
    return line;
}
