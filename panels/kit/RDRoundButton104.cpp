/*
 * Styles a round play-control key with its circle pictures, a 14-point title and a square size.
 * The width is 205/1242 of the screen width: a 1242-wide screen gives a 205 key, and a 375-wide
 * one about 61.9.
 */
#include "panels/kit/RDRoundButton104.h"

#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr qreal kTitleFontSize = 14;
constexpr qreal keyWidth(qreal w) { return w * 205 / 1242; }

} // namespace

RDRoundButton104::RDRoundButton104(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDRoundButton104::costomize();
}

void RDRoundButton104::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("btn_circle_104")}, {kHighlighted, QStringLiteral("btn_circle_104_hl")}};
    look.fontSize = kTitleFontSize;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
}
