/*
 * Counts the watched widget's paint events through an event filter that lets every event through
 * unchanged.
 */
#include "tests/support/PaintCounter.h"

#include <QEvent>
#include <QWidget>

namespace corvex::test {

PaintCounter::PaintCounter(QWidget* watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return false;
}

} // namespace corvex::test
