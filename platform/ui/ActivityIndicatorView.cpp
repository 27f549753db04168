/*
 * Draws a twelve-tick spinner and turns it with a repeating scheduler task. Each run of the task
 * moves the phase on by one and asks for a repaint, and paintEvent() shades every tick from that
 * phase. The task id is kept so that stopAnimating() and the destructor can cancel it.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

constexpr int kTicks = 12;
constexpr double kTickInterval = 1.0 / kTicks; // one turn a second
constexpr qreal kInnerRadius = 0.28;          // of the size
constexpr qreal kOuterRadius = 0.48;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(QRectF(0, 0, kSize, kSize))
    , m_style(style)
{
    setUserInteractionEnabled(false);
    // Hidden until started, which matches hidesWhenStopped being on by default.
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (m_turn)
        Scheduler::instance().cancel(m_turn);
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    QPointer<ActivityIndicatorView> self(this);
    // The QPointer keeps a run that arrives after destruction from touching the view.
    m_turn = Scheduler::instance().every(kTickInterval, [self] {
        if (!self)
            return;
        // The phase wraps through 0–11, one step per tick interval.
        self->m_phase = (self->m_phase + 1) % kTicks;
        self->update();
    });
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    Scheduler::instance().cancel(m_turn);
    m_turn = 0;
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Hidden only when hiding is asked for and the spinner is not turning.
    setHidden(hides && !m_animating);
}

void ActivityIndicatorView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = bounds();
    const qreal size = std::min(all.width(), all.height());
    const QPointF centre = all.center();
    const QColor base = m_style == Style::White ? QColor(Qt::white) : QColor(128, 128, 128);
    for (int i = 0; i < kTicks; ++i) {
        QColor tick = base;
        // The newest tick brightest, the others fading behind it.
        tick.setAlphaF(0.25 + 0.75 * double((i - m_phase + kTicks) % kTicks) / (kTicks - 1));
        // The stroke is 9% of the side, so 1.8 at the default 20.
        painter.setPen(QPen(tick, size * 0.09, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * M_PI * i / kTicks;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // At size 20, each tick runs from 5.6 to 9.6 out from the centre.
        painter.drawLine(centre + direction * size * kInnerRadius, centre + direction * size * kOuterRadius);
    }
}
