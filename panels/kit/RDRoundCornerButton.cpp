/*
 * Styles the rounded-rectangle key with a picture for each state, a faded white title when
 * disabled and a fixed size from the screen width. The width is 79 design units times the scale
 * factor, and the height keeps the 168:89 ratio. At k equal to 1 the key is 79 wide and about
 * 41.85 high.
 */
#include "panels/kit/RDRoundCornerButton.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr unsigned kSelected = unsigned(ControlState::Selected);
// ControlState values combine as bits, so this entry covers a key that is both pressed and
// selected.
constexpr unsigned kHighlightedSelected = unsigned(ControlState::Highlighted) | unsigned(ControlState::Selected);
constexpr qreal keyWidth(qreal w) { return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * 79; }
constexpr qreal keyHeight(qreal width) { return width * 89 / 168; }

} // namespace

RDRoundCornerButton::RDRoundCornerButton(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDRoundCornerButton::costomize();
}

void RDRoundCornerButton::costomize()
{
    KeyButtonLook look;
    // All three non-normal states use the highlight picture, so a selected key looks pressed
    // whether it is touched or not.
    look.backgrounds = {{kNormal, QStringLiteral("btn_rc_rect")}, {kHighlighted, QStringLiteral("btn_rc_rect_hl")},
             {kSelected, QStringLiteral("btn_rc_rect_hl")}, {kHighlightedSelected, QStringLiteral("btn_rc_rect_hl")}};
    look.disabledTitle = KeyButtonLook::DisabledTitle::WhiteFaded;
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    look.heightRule = KeyButtonLook::HeightRule::Fixed;
    look.height = keyHeight(keyWidth(w));
    applyKeyButtonLook(this, look);
}
