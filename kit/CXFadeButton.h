#pragma once

#include "platform/ui/Button.h"

// A button whose pressed and normal looks cross-fade (the key buttons of the remote panels).
// Disabled, its title is white at 30 % opacity.
class CXFadeButton : public Button {
    Q_OBJECT

public:
    static constexpr double kFadeDuration = 0.25;

    explicit CXFadeButton(const QRectF& frame = QRectF());

    // What loading from a layout does after the base: the disabled title colour.
    virtual void awakeFromNib();
    void setHighlighted(bool highlighted) override;
};
