/*
 * Holds the state machine every gesture shares: the dispatcher's touch calls update the start and
 * current points and reach the subclass's began, moved and ended hooks. A subclass asks to begin
 * or to be recognised, the dispatcher grants or refuses, and finishSequence readies the next
 * touch. Only changes made through setState run the actions; dropping to Failed is silent.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

bool GestureRecognizerDelegate::gestureRecognizerShouldBegin(GestureRecognizer*)
{
    return true;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldReceiveTouch(GestureRecognizer*, View*)
{
    return true;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer*)
{
    return false;
}

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        m_actions.append(std::move(action));
}

GestureRecognizer::~GestureRecognizer()
{
    // The dispatcher forgets this recogniser first; the view is told to drop it only while the
    // QPointer shows the view still exists.
    TouchDispatcher::instance().forget(this);
    if (m_viewObject && m_view)
        m_view->removeGestureRecognizer(this);
}

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        m_actions.append(std::move(action));
}

View* GestureRecognizer::view() const
{
    return m_viewObject ? m_view : nullptr;
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Switching off mid-touch settles the gesture. An active one is cancelled with its actions,
    // which leaves the active states. touchCancelled then only fails a Possible one and lifts the
    // finger.
    if (!enabled && m_touchDown) {
        if (isActive())
            setState(State::Cancelled);
        touchCancelled();
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(GestureRecognizer* other)
{
    if (other && other != this && !requiresFailureOf(other))
        m_mustFail.append(other);
}

bool GestureRecognizer::requiresFailureOf(const GestureRecognizer* other) const
{
    for (const auto& r : m_mustFail) {
        if (r == other)
            return true;
    }
    return false;
}

QPointF GestureRecognizer::locationInView(const View* view) const
{
    return windowPointInView(m_current, view);
}

QPointF GestureRecognizer::windowPointInView(const QPointF& windowPoint, const View* view) const
{
    const View* own = this->view();
    if (!own || !view)
        return windowPoint;
    // Touches come in the points of the window of the recogniser's view; views are placed in
    // their window's pixels.
    const QWidget* top = own->window();
    const auto* topView = qobject_cast<const View*>(top);
    // Window points go to the top window's pixels (unchanged when that window is not a View), then
    // to global coordinates, then into the target's pixels and points.
    const QPointF global = top->mapToGlobal(topView ? topView->pixelsFromPoint(windowPoint) : windowPoint);
    return view->pointFromPixels(view->mapFromGlobal(global));
}

void GestureRecognizer::attachToView(View* view)
{
    m_view = view;
    m_viewObject = view;
    setParent(view);
}

void GestureRecognizer::detachFromView()
{
    m_view = nullptr;
    m_viewObject = nullptr;
}

void GestureRecognizer::touchBegan(const QPointF& windowPoint, qint64 timeMs)
{
    m_state = State::Possible;
    m_wantsToBegin = false;
    m_recognized = false;
    m_touchDown = true;
    m_start = windowPoint;
    m_current = windowPoint;
    began(windowPoint, timeMs);
}

void GestureRecognizer::touchMoved(const QPointF& windowPoint, qint64 timeMs)
{
    m_current = windowPoint;
    // Once settled, the subclass hears no more, but the current point still follows the finger for
    // locationInView.
    if (m_state == State::Failed || m_state == State::Cancelled || m_state == State::Ended)
        return;
    moved(windowPoint, timeMs);
}

void GestureRecognizer::touchEnded(const QPointF& windowPoint, qint64 timeMs)
{
    m_current = windowPoint;
    m_touchDown = false;
    if (m_state == State::Failed || m_state == State::Cancelled || m_state == State::Ended)
        return;
    ended(windowPoint, timeMs);
}

void GestureRecognizer::touchCancelled()
{
    m_touchDown = false;
    if (isActive())
        setState(State::Cancelled);
    else if (m_state == State::Possible)
        m_state = State::Failed;
    m_wantsToBegin = false;
}

void GestureRecognizer::requestBegin()
{
    // One request per sequence, only while Possible; m_discrete records whether grant must end the
    // gesture or begin it.
    if (m_state != State::Possible || m_wantsToBegin)
        return;
    m_wantsToBegin = true;
    m_discrete = false;
    TouchDispatcher::instance().resolve();
}

void GestureRecognizer::requestRecognize()
{
    if (m_state != State::Possible || m_wantsToBegin)
        return;
    m_wantsToBegin = true;
    m_discrete = true;
    TouchDispatcher::instance().resolve();
}

void GestureRecognizer::grant()
{
    m_wantsToBegin = false;
    m_recognized = true;
    setState(m_discrete ? State::Ended : State::Began);
}

void GestureRecognizer::fail()
{
    m_wantsToBegin = false;
    // Refused while active means Cancelled, with actions; refused while Possible means Failed,
    // without them.
    if (isActive()) {
        setState(State::Cancelled);
        return;
    }
    if (m_state == State::Possible)
        m_state = State::Failed;
}

void GestureRecognizer::change()
{
    if (isActive())
        setState(State::Changed);
}

void GestureRecognizer::end()
{
    if (isActive())
        setState(State::Ended);
    else if (m_state == State::Possible && !m_wantsToBegin)
        m_state = State::Failed;
}

void GestureRecognizer::finishSequence()
{
    // A sequence that never settled is marked Failed before the subclass's reset; then the state
    // returns to Possible for the next touch.
    if (m_state == State::Possible)
        m_state = State::Failed;
    m_wantsToBegin = false;
    m_touchDown = false;
    reset();
    m_state = State::Possible;
}

void GestureRecognizer::setState(State state)
{
    m_state = state;
    fire();
}

void GestureRecognizer::fire()
{
    // An action may destroy this recogniser or add targets, so the loop walks a copy of the list
    // and stops once the QPointer shows this object is gone.
    QPointer<GestureRecognizer> self(this);
    const auto actions = m_actions;
    for (const auto& action : actions) {
        if (!self)
            return;
        action(this);
    }
}
