#include "platform/ui/AfterFirstPaint.h"

#include "platform/core/Scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void AfterFirstPaint::run(QWidget* window, std::function<void()> task)
{
    if (window && task)
        new AfterFirstPaint(window, std::move(task));
}

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> task)
    : QObject(window)
    , m_window(window)
    , m_task(std::move(task))
{
    // Watched on the application, not on the window: a window whose views are all opaque gets no
    // paint of its own (Qt paints only the views that cover it), so the first picture shows as
    // the first paint of any widget in the window. The filter goes at that first paint.
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType() || !m_window)
        return false;
    // A grab of a window never shown paints too, but shows nothing to the user.
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window || !m_window->isVisible())
        return false;
    m_seen = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Two turns of the scheduler: the first lets the paint finish and whatever it scheduled run,
    // the second runs the task.
    QPointer<AfterFirstPaint> self(this);
    Scheduler::instance().runOnMain([self] {
        Scheduler::instance().runOnMain([self] {
            if (!self)
                return;
            const auto task = std::move(self->m_task);
            self->deleteLater();
            task();
        });
    });
    return false;
}
