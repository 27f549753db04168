#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class GestureRecognizer;
class QMouseEvent;
class QWidget;
class View;

// Feeds the touches that reach a window to the gesture recognisers of the touched view and its
// superviews, and settles which of them wins. One touch at a time (a mouse or one finger).
//
// It listens at the application, not on one native window: Qt replaces a shown window's native
// window (and its QWindow) when content of another kind joins it, for example the first web
// page, and a listener tied to the old one would hear nothing afterwards.
class TouchDispatcher final : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] static TouchDispatcher& instance();

    // Settles pending wishes to begin; recognisers call it when their state may have changed.
    void resolve();
    // The view under the finger of the current touch, or null.
    [[nodiscard]] View* touchedView() const;
    void forget(GestureRecognizer* recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TouchDispatcher();
    void dispatch(QWidget* topLevel, QMouseEvent* mouse);
    void finish();
    void cancelTouchedView();

    QList<QPointer<GestureRecognizer>> m_active;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_topLevel;
    bool m_down = false;
    // Where the current touch began and where it is now, in the window's points.
    QPointF m_pressPoint;
    QPointF m_lastPoint;
};
