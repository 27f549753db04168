#pragma once

#include "platform/ui/PanGestureRecognizer.h"

// A pan that starts at the left edge of its view and moves right (the back swipe).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
    Q_OBJECT

public:
    static constexpr qreal kEdgeWidth = 20;

    explicit ScreenEdgePanGestureRecognizer(Action action = {});

protected:
    [[nodiscard]] bool canBeginWithMovement(const QPointF& delta) const override;
};
