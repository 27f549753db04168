/*
 * Builds the light panel's colour key. costomize gives it the shared circle pictures, a 14-point
 * title and a square size from the screen width, and setColor later paints a disc into the
 * normal-state picture. At a screen width of 640 the key is 80 across and the disc 60, which
 * leaves 10 on each side.
 */
#include "panels/kit/RDColorButton80.h"

#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KeyImages.h"

#include <QPixmap>

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr qreal kTitleFontSize = 14;
constexpr qreal keyWidth(qreal w) { return w * 80 / 640; }
constexpr qreal discSide(qreal w) { return w * 60 / 640; }

} // namespace

RDColorButton80::RDColorButton80(const QRectF& frame)
    : CXFadeButton(frame)
{
    // The qualified call runs this class's own version directly, with no virtual dispatch.
    RDColorButton80::costomize();
}

void RDColorButton80::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("icon_circle")}, {kHighlighted, QStringLiteral("icon_circle_hl")}};
    look.fontSize = kTitleFontSize;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
}

void RDColorButton80::setColor(const QColor& color)
{
    setImage(QPixmap::fromImage(keyDiscImage(color, discSide(keyScreenWidth()))), ControlState::Normal);
}
