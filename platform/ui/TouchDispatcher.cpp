#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

View* nearestView(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w))
            return view;
    }
    return nullptr;
}

// The widget a native window belongs to, found from the window as it is now. A window without a
// native window of its own (the offscreen scene of an embedded Qt Quick view) is none of ours.
QWidget* widgetOf(QWindow* handle)
{
    if (!handle || !handle->handle())
        return nullptr;
    return QWidget::find(handle->winId());
}

bool simultaneous(GestureRecognizer* a, GestureRecognizer* b)
{
    if (a->delegate() && a->delegate()->gestureRecognizerShouldRecognizeSimultaneously(a, b))
        return true;
    return b->delegate() && b->delegate()->gestureRecognizerShouldRecognizeSimultaneously(b, a);
}

// Whether the touch began on a view inside `owner` (a recogniser's view) that keeps a drag gone
// `travel` so far (one that follows the finger itself, text selected along its lines), or on
// one of its parts (a cell's label).
bool beganOnKeeper(View* touched, const View* owner, const QPointF& travel)
{
    for (QWidget* w = touched; w && w != owner; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w); view && view->keepsDrag(travel))
            return true;
    }
    return false;
}

} // namespace

TouchDispatcher& TouchDispatcher::instance()
{
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

TouchDispatcher::TouchDispatcher()
{
    QCoreApplication::instance()->installEventFilter(this);
}

View* TouchDispatcher::touchedView() const
{
    return nearestView(m_target);
}

void TouchDispatcher::forget(GestureRecognizer* recognizer)
{
    m_active.removeAll(recognizer);
}

bool TouchDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Only what reaches a native window: the same event passed on to a widget comes here again.
    auto* handle = qobject_cast<QWindow*>(watched);
    if (!handle)
        return false;
    QWidget* topLevel = widgetOf(handle);
    if (!topLevel)
        return false;
    // What a recogniser does may replace this very native window (a first web page opened by a
    // tap): the event then has nobody left to go to, and Qt must not touch the old window again.
    const QPointer<QWindow> alive(handle);
    dispatch(topLevel, static_cast<QMouseEvent*>(event));
    return alive.isNull();
}

void TouchDispatcher::dispatch(QWidget* topLevel, QMouseEvent* mouse)
{
    const auto type = mouse->type();
    // Recognisers work in the window's points, whatever its size; the widgets are found in pixels.
    const QPointF pixels = mouse->position();
    const auto* topView = qobject_cast<View*>(topLevel);
    const QPointF point = topView ? topView->pointFromPixels(pixels) : pixels;
    const qint64 time = qint64(mouse->timestamp());

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return;
        finish();
        m_down = true;
        m_pressPoint = point;
        m_lastPoint = point;
        m_topLevel = topLevel;
        QWidget* target = topLevel->childAt(pixels.toPoint());
        m_target = target ? target : topLevel;
        View* touched = nearestView(m_target);
        m_active.clear();
        for (QWidget* w = m_target; w; w = w->parentWidget()) {
            auto* view = qobject_cast<View*>(w);
            if (!view || !view->isUserInteractionEnabled())
                continue;
            for (GestureRecognizer* r : view->gestureRecognizers()) {
                if (!r->isEnabled())
                    continue;
                if (r->delegate() && !r->delegate()->gestureRecognizerShouldReceiveTouch(r, touched))
                    continue;
                m_active.append(r);
            }
        }
        const auto active = m_active;
        for (const auto& r : active) {
            if (r)
                r->touchBegan(point, time);
        }
        resolve();
        return;
    }
    if (!m_down || topLevel != m_topLevel)
        return;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton))
            return;
        m_lastPoint = point;
        const auto active = m_active;
        for (const auto& r : active) {
            if (r)
                r->touchMoved(point, time);
        }
        resolve();
        return;
    }
    if (mouse->button() != Qt::LeftButton)
        return;
    m_lastPoint = point;
    const auto active = m_active;
    for (const auto& r : active) {
        if (r)
            r->touchEnded(point, time);
    }
    resolve();
    m_down = false;
    // Recognisers settle after the touched view saw the release.
    QMetaObject::invokeMethod(this, [this] { if (!m_down) finish(); }, Qt::QueuedConnection);
}

void TouchDispatcher::resolve()
{
    bool changed = true;
    while (changed) {
        changed = false;
        const auto active = m_active;
        for (const auto& rp : active) {
            GestureRecognizer* r = rp;
            if (!r || !r->wantsToBegin())
                continue;
            bool waiting = false;
            bool refused = false;
            for (const auto& op : active) {
                GestureRecognizer* o = op;
                if (!o || o == r)
                    continue;
                if (r->requiresFailureOf(o)) {
                    if (o->hasRecognized())
                        refused = true;
                    else if (o->state() == GestureRecognizer::State::Possible)
                        waiting = true;
                    continue;
                }
                if (o->hasRecognized() && o->state() != GestureRecognizer::State::Failed && !simultaneous(r, o))
                    refused = true;
            }
            if (refused) {
                r->fail();
                changed = true;
                continue;
            }
            if (waiting)
                continue;
            // A tap on a control belongs to the control, not to a recogniser of a superview; so
            // does a drag on a slider, which follows the finger itself (a slider in a table row
            // keeps a sideways drag from the row's swipe).
            if (auto* control = qobject_cast<Control*>(touchedView());
                control && control != r->view() && control->isEnabled() && (r->isTap() || qobject_cast<Slider*>(control))) {
                r->fail();
                changed = true;
                continue;
            }
            if (beganOnKeeper(touchedView(), r->view(), m_lastPoint - m_pressPoint)) {
                r->fail();
                changed = true;
                continue;
            }
            if (r->delegate() && !r->delegate()->gestureRecognizerShouldBegin(r)) {
                r->fail();
                changed = true;
                continue;
            }
            for (const auto& op : active) {
                GestureRecognizer* o = op;
                if (o && o != r && o->state() == GestureRecognizer::State::Possible && !o->requiresFailureOf(r)
                    && !simultaneous(r, o))
                    o->fail();
            }
            if (r->cancelsTouchesInView())
                cancelTouchedView();
            r->grant();
            changed = true;
        }
    }
}

void TouchDispatcher::cancelTouchedView()
{
    for (QWidget* w = m_target; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w)) {
            if (view->isTrackingTouch()) {
                view->cancelTouches();
                return;
            }
        }
    }
}

void TouchDispatcher::finish()
{
    const auto active = m_active;
    m_active.clear();
    for (const auto& r : active) {
        if (r)
            r->finishSequence();
    }
    m_target = nullptr;
}
