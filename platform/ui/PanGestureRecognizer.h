#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <vector>

// A drag: begins once the touch moved a few points, reports its translation and velocity.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    explicit PanGestureRecognizer(Action action = {});

    // Distance moved since the gesture began (points), in any view's coordinates alike.
    [[nodiscard]] QPointF translationInView(const View* view = nullptr) const;
    // Points per second over the last moves (the last tenth of a second), so one uneven step
    // of the mouse does not decide how fast a flick was; zero after the finger rested.
    [[nodiscard]] QPointF velocityInView(const View* view = nullptr) const;

protected:
    // Whether a first move of `delta` may start the pan (subclasses restrict direction or edge).
    [[nodiscard]] virtual bool canBeginWithMovement(const QPointF& delta) const;
    void began(const QPointF& point, qint64 timeMs) override;
    void moved(const QPointF& point, qint64 timeMs) override;
    void ended(const QPointF& point, qint64 timeMs) override;
    void reset() override;

private:
    enum class SampleKind { Press, Move };
    struct Sample {
        QPointF point;
        qint64 timeMs = 0;
        SampleKind kind = SampleKind::Move;
    };
    void addSample(const QPointF& point, qint64 timeMs, SampleKind kind = SampleKind::Move);
    [[nodiscard]] QPointF velocityOfSamples() const;

    QPointF m_origin;
    QPointF m_last;
    QPointF m_velocity;
    qint64 m_lastTime = 0;
    // The recent moves, oldest first; only those within the velocity window are kept.
    std::vector<Sample> m_samples;
};
