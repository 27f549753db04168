/*
 * A button that animates its highlight changes as a 0.25-second view transition and sets a faded
 * title colour for the disabled state as soon as it is constructed.
 */
#include "kit/CXFadeButton.h"

CXFadeButton::CXFadeButton(const QRectF& frame)
    : Button(frame)
{
    // Buttons made in code get the same disabled colour as buttons loaded from a layout.
    awakeFromNib();
}

void CXFadeButton::awakeFromNib()
{
    QColor disabled(Qt::white);
    disabled.setAlphaF(0.3);
    setTitleColor(disabled, ControlState::Disabled);
}

void CXFadeButton::setHighlighted(bool highlighted)
{
    // A call that keeps the same state returns early, so no transition runs.
    if (highlighted == isHighlighted())
        return;
    View::transition(this, kFadeDuration, [this, highlighted] { Button::setHighlighted(highlighted); });
}
