/*
 * Styles the rounded square key once, when it is made. It builds one KeyButtonLook with a picture
 * for each state and a square size scaled from the current screen width, then hands it to
 * applyKeyButtonLook.
 */
#include "panels/kit/RDSquareButton176.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);
constexpr unsigned kSelected = unsigned(ControlState::Selected);
// Highlighted-while-selected is a separate state value, the two flags ORed together, so it needs
// its own picture entry. Here it reuses the highlighted picture.
constexpr unsigned kHighlightedSelected = unsigned(ControlState::Highlighted) | unsigned(ControlState::Selected);
// The key is 88 design units wide, times the factor ScreenMetrics::scale gives for screen width w
// against the panel design width.
constexpr qreal keyWidth(qreal w) { return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * 88; }

} // namespace

RDSquareButton176::RDSquareButton176(const QRectF& frame)
    : CXFadeButton(frame)
{
    // The call is qualified so this class's version runs, and the look is fixed from the screen
    // width at construction time.
    RDSquareButton176::costomize();
}

void RDSquareButton176::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("RoundCornerSquareButton")}, {kHighlighted, QStringLiteral("RoundCornerSquareButtonHL")},
             {kHighlightedSelected, QStringLiteral("RoundCornerSquareButtonHL")},
             {kSelected, QStringLiteral("RoundCornerSquareButtonSL")}};
    const qreal w = keyScreenWidth();
    look.width = keyWidth(w);
    // The height follows the computed width, which keeps the key square at every screen size.
    look.heightRule = KeyButtonLook::HeightRule::EqualsWidth;
    applyKeyButtonLook(this, look);
}
