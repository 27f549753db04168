#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QVariantAnimation;

// Moves a text layer (any view, usually a label) linearly so that its centre's x goes from one
// value to another over a duration on the Scheduler's clock, once. The completion runs exactly
// once: with true when the move ran to its end, with false when stop() ended it early (or the
// layer went away), so whoever started it can always clean up there.
class TextLayerAnimation final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool finished)>;

    TextLayerAnimation(View* layer, qreal fromCenterX, qreal toCenterX, double duration, Completion completion,
                       QObject* parent = nullptr);
    ~TextLayerAnimation() override;

    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return m_tick != 0; }
    [[nodiscard]] double duration() const { return m_duration; }
    [[nodiscard]] View* layer() const { return m_layer; }

private:
    void step();
    void finish(bool finished);

    QPointer<View> m_layer;
    QVariantAnimation* m_animation = nullptr;
    Completion m_completion;
    double m_duration = 0;
    double m_start = 0;
    Scheduler::TaskId m_tick = 0;
};
