#pragma once

#include "platform/ui/GestureRecognizer.h"

// A touch that goes down and up without moving more than a few points.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    explicit TapGestureRecognizer(Action action = {});
    [[nodiscard]] bool isTap() const override { return true; }

protected:
    void began(const QPointF& point, qint64 timeMs) override;
    void moved(const QPointF& point, qint64 timeMs) override;
    void ended(const QPointF& point, qint64 timeMs) override;
};
