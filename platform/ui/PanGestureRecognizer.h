#pragma once

#include "platform/ui/GestureRecognizer.h"

// A drag: begins once the touch moved a few points, reports its translation and velocity.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    explicit PanGestureRecognizer(Action action = {});

    // Distance moved since the gesture began (points), in any view's coordinates alike.
    [[nodiscard]] QPointF translationInView(const View* view = nullptr) const;
    void setTranslation(const QPointF& translation, const View* view = nullptr);
    // Points per second of the last move.
    [[nodiscard]] QPointF velocityInView(const View* view = nullptr) const;

protected:
    // Whether a first move of `delta` may start the pan (subclasses restrict direction or edge).
    [[nodiscard]] virtual bool canBeginWithMovement(const QPointF& delta) const;
    void began(const QPointF& point, qint64 timeMs) override;
    void moved(const QPointF& point, qint64 timeMs) override;
    void ended(const QPointF& point, qint64 timeMs) override;
    void reset() override;

private:
    QPointF m_origin;
    QPointF m_last;
    QPointF m_velocity;
    qint64 m_lastTime = 0;
};
