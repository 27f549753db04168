#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/GestureRecognizer.h"

// A touch held still for a while (0.5 s by default); then it reports moves until released.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    explicit LongPressGestureRecognizer(Action action = {});
    ~LongPressGestureRecognizer() override;

    void setMinimumPressDuration(double seconds) { m_duration = seconds; }
    [[nodiscard]] double minimumPressDuration() const { return m_duration; }

protected:
    void began(const QPointF& point, qint64 timeMs) override;
    void moved(const QPointF& point, qint64 timeMs) override;
    void ended(const QPointF& point, qint64 timeMs) override;
    void reset() override;

private:
    double m_duration = 0.5;
    qreal m_allowable = 10;
    Scheduler::TaskId m_timer = 0;
};
