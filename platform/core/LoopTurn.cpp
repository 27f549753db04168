#include "platform/core/LoopTurn.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace {

struct Turns {
    quint64 number = 1;
    // The application the next turn's step was posted to: a later application (tests make one
    // after another) posts its own, as the one posted to is gone with its queue.
    QPointer<QCoreApplication> advancePostedTo;
};

Turns& turns()
{
    static Turns state;
    return state;
}

} // namespace

bool LoopTurn::applies()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

quint64 LoopTurn::current()
{
    Turns& state = turns();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && state.advancePostedTo != app) {
        state.advancePostedTo = app;
        QMetaObject::invokeMethod(
            app,
            [] {
                Turns& posted = turns();
                ++posted.number;
                posted.advancePostedTo = nullptr;
            },
            Qt::QueuedConnection);
    }
    return state.number;
}
