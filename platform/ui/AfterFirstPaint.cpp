#include "platform/ui/AfterFirstPaint.h"

#include "platform/core/Scheduler.h"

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
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        m_window->removeEventFilter(this);
        // Two turns of the scheduler: the first lets the paint finish and whatever it scheduled
        // run, the second runs the task.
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
    }
    return QObject::eventFilter(watched, event);
}
