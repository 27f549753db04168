#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class GestureRecognizer;
class View;

// Answers a recogniser asks of its owner before it acts. Every answer has a default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked when the gesture is about to begin (or, for a tap, to be recognised).
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer);
    // Asked when a touch starts on `touched` (the view under the finger).
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View* touched);
    // Whether both may be recognised at once; by default a recognised gesture excludes others.
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer* recognizer,
                                                                GestureRecognizer* other);
};

// Turns the touches of a view (mouse or touch screen) into one gesture. Discrete gestures (tap,
// swipe) end at once when recognised; continuous ones (long press, pan) begin, change and end.
// Actions run on each state change that reaches the owner.
class GestureRecognizer : public QObject {
    Q_OBJECT

public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer*)>;

    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    void addTarget(Action action);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] View* view() const;
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // When recognised, the touched view stops following the touch (default true).
    [[nodiscard]] bool cancelsTouchesInView() const { return m_cancelsTouches; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouches = cancels; }
    [[nodiscard]] GestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    // This recogniser waits until `other` fails, and fails when `other` is recognised.
    void requireGestureRecognizerToFail(GestureRecognizer* other);
    [[nodiscard]] bool requiresFailureOf(const GestureRecognizer* other) const;

    // Where the touch is, in the coordinates of `view` (the window's when null).
    [[nodiscard]] QPointF locationInView(const View* view) const;

    // Used by the touch dispatcher and by View.
    void attachToView(View* view);
    void detachFromView();
    void touchBegan(const QPointF& windowPoint, qint64 timeMs);
    void touchMoved(const QPointF& windowPoint, qint64 timeMs);
    void touchEnded(const QPointF& windowPoint, qint64 timeMs);
    void touchCancelled();
    // The dispatcher grants or refuses what the recogniser asked for.
    [[nodiscard]] bool wantsToBegin() const { return m_wantsToBegin; }
    void grant();
    void fail();
    void finishSequence();
    [[nodiscard]] bool isActive() const { return m_state == State::Began || m_state == State::Changed; }
    [[nodiscard]] bool hasRecognized() const { return m_recognized; }
    [[nodiscard]] virtual bool isTap() const { return false; }

protected:
    // A point of the window's touches (in the window's points) in `view`'s points.
    [[nodiscard]] QPointF windowPointInView(const QPointF& windowPoint, const View* view) const;

    virtual void began(const QPointF& point, qint64 timeMs) = 0;
    virtual void moved(const QPointF& point, qint64 timeMs) = 0;
    virtual void ended(const QPointF& point, qint64 timeMs) = 0;
    virtual void reset() {}

    // For subclasses: ask to begin (continuous) or to be recognised (discrete).
    void requestBegin();
    void requestRecognize();
    // A continuous gesture moves on or ends.
    void change();
    void end();
    [[nodiscard]] QPointF startPoint() const { return m_start; }
    [[nodiscard]] QPointF currentPoint() const { return m_current; }
    [[nodiscard]] bool isTouchDown() const { return m_touchDown; }

private:
    void setState(State state);
    void fire();

    QList<Action> m_actions;
    QPointer<QObject> m_viewObject;
    View* m_view = nullptr;
    GestureRecognizerDelegate* m_delegate = nullptr;
    QList<QPointer<GestureRecognizer>> m_mustFail;
    State m_state = State::Possible;
    QPointF m_start;
    QPointF m_current;
    bool m_enabled = true;
    bool m_cancelsTouches = true;
    bool m_wantsToBegin = false;
    bool m_discrete = false;
    bool m_recognized = false;
    bool m_touchDown = false;
};
