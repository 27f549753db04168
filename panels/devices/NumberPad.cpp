#include "panels/devices/NumberPad.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/RDLongRoundButton80.h"
#include "panels/kit/RDRoundButton150.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 4;

// Round pad: side W x 0.2 in single precision, rows side + 10 apart, 42 points from the edges.
constexpr qreal kRoundInset = 42;
constexpr qreal kRoundRowGap = 10;
qreal roundSide(qreal w) { return qreal(float(w) * 0.2f); }

// Long pad: width W x 94 / 375 (the single-precision value 0.25066668), height width x 106 / 188,
// rows height + 6 apart, 26 points from the edges.
constexpr qreal kLongInset = 26;
constexpr qreal kLongRowGap = 6;
qreal longWidth(qreal w) { return w * qreal(0.25066668f); }
qreal longHeight(qreal w) { return longWidth(w) * 106 / 188; }

qreal columnX(int column, qreal side, qreal inset, qreal w)
{
    const qreal gap = (w - kColumns * side) / 4;
    switch (column) {
    case 0: return inset;
    case 1: return side + 2 * gap;
    default: return w - inset - side;
    }
}

} // namespace

QRectF NumberPad::keyFrame(NumberPadKind kind, int index, qreal w)
{
    const int row = index / kColumns;
    const int column = index % kColumns;
    switch (kind) {
    case NumberPadKind::Round12: {
        const qreal s = roundSide(w);
        return QRectF(columnX(column, s, kRoundInset, w), row * (s + kRoundRowGap), s, s);
    }
    case NumberPadKind::Long12: {
        const qreal s = longWidth(w);
        const qreal h = longHeight(w);
        return QRectF(columnX(column, s, kLongInset, w), row * (h + kLongRowGap), s, h);
    }
    case NumberPadKind::None:
        break;
    }
    return {};
}

qreal NumberPad::fontSize(qreal designSize, qreal w)
{
    return ScreenMetrics::scale(w, ScreenMetrics::kWideDesignWidth) * designSize;
}

qreal NumberPad::padHeight(NumberPadKind kind, qreal w)
{
    if (kind == NumberPadKind::None)
        return 0;
    return keyFrame(kind, (kRows - 1) * kColumns, w).bottom();
}

QList<Button*> NumberPad::build(View* padView, NumberPadKind kind, const QList<PadKey>& keys, qreal w)
{
    QList<Button*> buttons;
    if (!padView || kind == NumberPadKind::None)
        return buttons;
    if (kind == NumberPadKind::Long12 && !padView->subviews().isEmpty())
        return buttons;
    for (int i = 0; i < keys.size(); ++i) {
        // An empty title leaves its place free (a pad with a lone "0" in its last row).
        if (keys.at(i).title.isEmpty()) {
            buttons.append(nullptr);
            continue;
        }
        const QRectF frame = keyFrame(kind, i, w);
        Button* key = kind == NumberPadKind::Round12 ? static_cast<Button*>(new RDRoundButton150(frame))
                                                     : static_cast<Button*>(new RDLongRoundButton80(frame));
        key->setFrame(frame);
        key->setName(QStringLiteral("padKey%1").arg(i));
        key->setTag(i);
        // The font first: the title is then laid out once, in the font it keeps.
        key->setTitleFont(systemFont(fontSize(keys.at(i).fontSize, w)));
        key->setTitle(keys.at(i).title);
        padView->addSubview(key);
        buttons.append(key);
    }
    return buttons;
}
