/*
 * Styles the wide capsule key with its own normal and highlighted pictures and a fixed size
 * derived from the screen width. The width is 140.5 design units times the scale factor. The
 * height keeps the 281:123 ratio, so a key 140.5 wide at k equal to 1 is 61.5 high.
 */
#include "panels/kit/RDLongRoundButton120.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr qreal keyWidth(qreal w) { return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * 140.5; }
constexpr qreal keyHeight(qreal width) { return width * 123 / 281; }

} // namespace

RDLongRoundButton120::RDLongRoundButton120(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDLongRoundButton120::costomize();
}

void RDLongRoundButton120::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("btn_long_round_120")}, {kHighlighted, QStringLiteral("btn_long_round_120_hl")}};
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    // With Fixed, the look takes the explicit height below instead of copying the width.
    look.heightRule = KeyButtonLook::HeightRule::Fixed;
    look.height = keyHeight(keyWidth(w));
    applyKeyButtonLook(this, look);
}
