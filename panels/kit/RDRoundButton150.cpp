/*
 * Styles a round digit key. It uses a 150 circle picture when normal, a faded white title when
 * disabled, and a square size. The width is 75 design units times the scale factor, so at k equal
 * to 1 the key is 75 by 75.
 */
#include "panels/kit/RDRoundButton150.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr qreal keyWidth(qreal w) { return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * 75; }

} // namespace

RDRoundButton150::RDRoundButton150(const QRectF& frame)
    : CXFadeButton(frame)
{
    // The qualified call runs this class's own version directly, with no virtual dispatch.
    RDRoundButton150::costomize();
}

void RDRoundButton150::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("btn_circle_150")}, {kHighlighted, QStringLiteral("btn_circle_153_hl")}};
    look.disabledTitle = KeyButtonLook::DisabledTitle::WhiteFaded;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
}
