/*
 * Styles the small round key with the shared circle pictures, a 14-point title and a square size.
 * The width is 96/750 of the screen width: 750 gives 96, and 375 gives 48.
 */
#include "panels/kit/RDRoundButton72.h"

#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr qreal kTitleFontSize = 14;
constexpr qreal keyWidth(qreal w) { return w * 96 / 750; }

} // namespace

RDRoundButton72::RDRoundButton72(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDRoundButton72::costomize();
}

void RDRoundButton72::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("icon_circle")}, {kHighlighted, QStringLiteral("icon_circle_hl")}};
    look.fontSize = kTitleFontSize;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
}
