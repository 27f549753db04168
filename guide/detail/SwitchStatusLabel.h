#pragma once

#include "platform/ui/Label.h"

#include <QRectF>
#include <QString>

// The grey strip across the top of the player that says which channel the TV is switching to:
// white centred text, shown for a second, then faded out in half a second, after which it leaves
// its superview and deletes itself.
class SwitchStatusLabel final : public Label {
    Q_OBJECT

public:
    static constexpr qreal kHeight = 30;
    static constexpr double kShowSeconds = 1.0;
    static constexpr double kFadeSeconds = 0.5;

    SwitchStatusLabel(const QRectF& frame, const QString& text);

    // Starts the wait and the fade; call once the strip lies in its superview.
    void fadeAway();
};
