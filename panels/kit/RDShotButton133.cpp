/*
 * Makes a round key without background pictures. costomize turns it into a circle by rounding the
 * corners to half its width and adds a faint white ring. setCircleColor puts a coloured disc into
 * the picture for any state the caller names. At a screen width of 1242 the key is 400 across and
 * the disc 300, leaving 50 on each side.
 */
#include "panels/kit/RDShotButton133.h"

#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KeyImages.h"

#include <QPixmap>

namespace {

constexpr qreal kTitleFontSize = 14;
constexpr qreal keyWidth(qreal w) { return w * 400 / 1242; }
constexpr qreal discSide(qreal w) { return w * 300 / 1242; }
constexpr qreal kRingWidth = 1.0;
constexpr qreal kRingAlpha = 0.33;

} // namespace

RDShotButton133::RDShotButton133(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDShotButton133::costomize();
}

void RDShotButton133::costomize()
{
    KeyButtonLook look;
    look.fontSize = kTitleFontSize;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
    // Half the width as corner radius turns the square key into a circle.
    setCornerRadius(keyWidth(w) * 0.5);
    setBorderWidth(kRingWidth);
    QColor ring(Qt::white);
    // An alpha of 0.33 makes the ring about one third opaque over whatever lies behind it.
    ring.setAlphaF(kRingAlpha);
    setBorderColor(ring);
}

void RDShotButton133::setCircleColor(const QColor& color, ControlState state)
{
    setImage(QPixmap::fromImage(keyDiscImage(color, discSide(keyScreenWidth()))), state);
}
