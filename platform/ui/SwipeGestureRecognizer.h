/*
 * Declares a recogniser for a swipe in one configured direction; along and across measure how far
 * a move from the start point goes in that direction and sideways.
 */
#pragma once

#include "platform/ui/GestureRecognizer.h"

// A quick straight move in one direction.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    enum class Direction { Right, Left, Up, Down };

    explicit SwipeGestureRecognizer(Action action = {});
    [[nodiscard]] Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }

protected:
    void began(const QPointF& point, qint64 timeMs) override;
    void moved(const QPointF& point, qint64 timeMs) override;
    void ended(const QPointF& point, qint64 timeMs) override;

private:
    [[nodiscard]] qreal along(const QPointF& delta) const;
    [[nodiscard]] qreal across(const QPointF& delta) const;
    // Right until setDirection is called.
    Direction m_direction = Direction::Right;
};
