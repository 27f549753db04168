/*
 * Drives a QVariantAnimation by hand from a Scheduler repeating task. On each tick, the
 * animation's time is set from the Scheduler clock, and its valueChanged moves the layer's centre
 * x while keeping y. start begins ticking; finish cancels the task and hands out the completion
 * once.
 */
#include "platform/ui/TextLayerAnimation.h"

#include "platform/ui/View.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr double kTextFrameInterval = 1.0 / 60.0;

} // namespace

TextLayerAnimation::TextLayerAnimation(View* layer, qreal fromCenterX, qreal toCenterX, double duration,
                                       Completion completion, QObject* parent)
    : QObject(parent)
    , m_layer(layer)
    , m_animation(new QVariantAnimation(this))
    , m_completion(std::move(completion))
    , m_duration(std::max(0.0, duration))
{
    m_animation->setStartValue(fromCenterX);
    m_animation->setEndValue(toCenterX);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    // Qt durations are whole milliseconds; e.g. 0.25 s becomes 250.
    m_animation->setDuration(int(m_duration * 1000.0));
    // The animation is never started on Qt's own timer: the Scheduler's clock sets its time,
    // so it runs on the virtual clock in tests like every other delay of the app.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_layer)
            m_layer->setCenter(QPointF(value.toReal(), m_layer->center().y()));
    });
}

TextLayerAnimation::~TextLayerAnimation()
{
    if (m_tick)
        Scheduler::instance().cancel(m_tick);
}

void TextLayerAnimation::start()
{
    // A second start, or one after finish cleared the completion, does nothing.
    if (m_tick || !m_completion)
        return;
    m_start = Scheduler::instance().now();
    m_animation->setCurrentTime(0);
    if (m_layer)
        m_layer->setCenter(QPointF(m_animation->startValue().toReal(), m_layer->center().y()));
    m_tick = Scheduler::instance().every(kTextFrameInterval, [this] { step(); });
}

void TextLayerAnimation::step()
{
    if (!m_layer) {
        finish(false);
        return;
    }
    const double elapsed = Scheduler::instance().now() - m_start;
    // Elapsed is capped at the duration, so the last tick sets exactly the end value before
    // finishing.
    m_animation->setCurrentTime(int(std::min(elapsed, m_duration) * 1000.0));
    if (elapsed >= m_duration)
        finish(true);
}

void TextLayerAnimation::stop()
{
    if (m_tick)
        finish(false);
}

void TextLayerAnimation::finish(bool finished)
{
    if (m_tick) {
        Scheduler::instance().cancel(m_tick);
        m_tick = 0;
    }
    // The completion is taken out before it runs, so a stop or start from inside it finds nothing
    // left to call.
    const Completion completion = std::exchange(m_completion, nullptr);
    if (completion)
        completion(finished);
}
