/*
 * Styles the capsule digit key with its normal and highlighted pictures and a faded white title
 * when disabled. No width is set and the height rule is None, so the key keeps whatever size its
 * frame was given.
 */
#include "panels/kit/RDLongRoundButton80.h"

#include "panels/kit/KeyButtonLook.h"

namespace {

constexpr unsigned kNormal = unsigned(ControlState::Normal);
constexpr unsigned kHighlighted = unsigned(ControlState::Highlighted);

} // namespace

RDLongRoundButton80::RDLongRoundButton80(const QRectF& frame)
    : CXFadeButton(frame)
{
    RDLongRoundButton80::costomize();
}

void RDLongRoundButton80::costomize()
{
    KeyButtonLook look;
    look.backgrounds = {{kNormal, QStringLiteral("btn_long_round_80")}, {kHighlighted, QStringLiteral("btn_long_round_80_hl")}};
    look.disabledTitle = KeyButtonLook::DisabledTitle::WhiteFaded;
    look.heightRule = KeyButtonLook::HeightRule::None;
    applyKeyButtonLook(this, look);
}
