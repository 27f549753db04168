#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class ActionSheet;
class BarButtonItem;
class AlertView;
class CollectionView;
struct IndexPath;
class QWidget;
class ScrollView;
class TableView;
class View;
class Window;

namespace corvex::test {

// How a drag ends: the finger lifts while still moving (a list glides on), or rests first so
// the content stays where it was put.
enum class DragRelease { Moving, AfterRest };

// Finds views of a shown window and touches them the way a user would (real mouse events
// through the window, so overlays, hidden views and gestures all play their part).
class ScreenDriver final {
public:
    explicit ScreenDriver(QWidget* root);

    // The first visible view showing `text` (label, button title, text field), or null.
    [[nodiscard]] View* findByText(const QString& text) const;
    [[nodiscard]] QList<View*> findAllByText(const QString& text) const;
    // The first visible view with this name (object name), or null.
    [[nodiscard]] View* findByName(const QString& name) const;
    // What a view shows: a label's text, a button's title, a field's text.
    [[nodiscard]] static QString textOf(const QWidget* view);

    // A tap in the middle of the view (or at a point in its coordinates).
    bool tap(QWidget* view) const;
    bool tapAt(QWidget* view, const QPointF& point) const;
    bool tapText(const QString& text) const;
    // Taps button `index` of an alert on screen; true when the tap reached it and the alert
    // went. An alert under a newer one cannot be reached, as on a phone.
    bool tapAlertButton(AlertView* alert, int index) const;
    // The same for an action sheet, once it has slid up into the window.
    bool tapSheetButton(ActionSheet* sheet, int index) const;
    // Taps what a navigation bar of the window shows for the item (its button or its own view);
    // false, without a tap, when no shown bar has it inside the window or something covers it.
    bool tapBarItem(BarButtonItem* item) const;
    // Slides the list by hand until the row (or item) shows whole enough to be touched, then
    // taps its middle. False when the list cannot bring it into view or the tap had no window.
    bool tapRow(TableView* table, const IndexPath& indexPath) const;
    bool tapItem(CollectionView* collection, const IndexPath& indexPath) const;
    // Drags the list until that rectangle (content coordinates) is in view; false if it cannot.
    bool dragIntoView(ScrollView* scroll, const QRectF& contentRect) const;
    // A press held for `seconds` of the virtual clock, then released.
    void longPress(QWidget* view, double seconds = 0.6) const;
    // A drag in window coordinates in small steps, one a frame (16 ms of the events' clock).
    void drag(const QPointF& from, const QPointF& to, int steps = 10, DragRelease release = DragRelease::Moving) const;
    // A hand's drag in window coordinates: pressed at the first point, held still for `hold`
    // seconds of the virtual clock, then moved through the other points one move each, released
    // at the last (a mouse's first moves are small and rarely straight).
    void dragThrough(const QList<QPointF>& points, double hold = 0) const;
    // A quick flick in window coordinates: the way from `from` to `to` in `milliseconds`, in
    // moves a frame apart, lifted while moving; its speed is the way over the time.
    void flick(const QPointF& from, const QPointF& to, int milliseconds = 100) const;
    // Slides a list up until its end shows and on past it, as a user asking for more; and down
    // past its top, as a user pulling it to refresh. Neither waits for the content to settle.
    void dragPastEnd(ScrollView* scroll) const;
    void dragPastTop(ScrollView* scroll) const;
    // Types into a text field or text view.
    static void type(QWidget* field, const QString& text);
    // Keys pressed and released on the window, for whatever has the keyboard there.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void typeKeys(const QString& text) const;
    // The mouse's back button (the thumb button), pressed and released over the middle of the window.
    void pressMouseBackButton() const;
    // Turns the mouse wheel over the middle of the view, one event a notch as a mouse sends
    // them: positive notches away from the user (up), or to the left for a sideways wheel.
    void turnWheel(QWidget* view, int notches, Qt::Orientation orientation = Qt::Vertical) const;
    // The same over a point of the view (its coordinates), for a view taller than the window.
    void turnWheelAt(QWidget* view, const QPointF& point, int notches, Qt::Orientation orientation = Qt::Vertical) const;
    // A touchpad's scroll over the middle of the view: `events` events of `pixels` each, as a
    // two-finger swipe sends them (positive y away from the user, showing what lies above).
    void scrollPixels(QWidget* view, const QPoint& pixels, int events = 1) const;

    [[nodiscard]] QWidget* root() const { return m_root; }

private:
    [[nodiscard]] QPointF toWindow(QWidget* view, const QPointF& point) const;
    QWidget* m_root;
};

} // namespace corvex::test
