#include "platform/core/EventDispatcherPolicy.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QtGlobal>

namespace {

constexpr auto kNoGlibVariable = "QT_NO_GLIB";

// Whether the variable is there because chooseBeforeApplication() put it there.
bool& setByPolicy()
{
    static bool set = false;
    return set;
}

} // namespace

void EventDispatcherPolicy::chooseBeforeApplication()
{
    if (qEnvironmentVariableIsSet(kNoGlibVariable))
        return;
    qputenv(kNoGlibVariable, QByteArray("1"));
    setByPolicy() = true;
}

void EventDispatcherPolicy::settleAfterApplication()
{
    if (!setByPolicy())
        return;
    qunsetenv(kNoGlibVariable);
    setByPolicy() = false;
}

bool EventDispatcherPolicy::servesGlibContext()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Qt's GLib loop, and those of the window system plugins built on it, derive from this one.
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}
