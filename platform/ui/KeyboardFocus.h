#pragma once

#include "platform/ui/FocusMemory.h"
#include "platform/ui/FocusRing.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QKeyEvent;
class QWindow;
class Slider;
class View;
class Window;

// The desktop's keyboard over the phone's views. Tab and Shift+Tab move a drawn focus through
// the controls of the screen on view in reading order (lines from the top, each from the left):
// buttons and other enabled controls, text fields, editable text, list rows, grid items and views
// that answer a tap. Only what a tap could reach now counts: a control hidden, disabled, scrolled
// out of its list's or pager's view, or lying under another screen, an alert, a sheet or an
// overlay is passed over, so an alert or a sheet holds the focus while it is up (Tab goes round
// inside it). Space and Enter press the focused view with a tap in its middle through the window,
// so it does exactly what a tap does, once. The arrow keys move the focus through a list's rows
// and a grid's items, bringing the next one into view, and elsewhere to the nearest control that
// way; sideways on a slider they drag its thumb a tenth of its track (Space leaves it alone). A
// paged view (a guide's pages, a carousel) is one stop: the arrows along its pages, Page Up, Page
// Down and Space turn them as a swipe does (past its last page an arrow goes on to the next
// control that way), and Enter presses it only where it answers a tap itself (a carousel's
// picture). A text field or text view that has the focus keeps its Space, Enter and arrows; Tab
// still leaves it. A web page is one stop: Tab gives it the keys, it walks its own links and
// fields with them and hands them back past its last one. Keys inside it are left alone, and so
// is every key while nothing has the focus, so Enter on an alert and Escape work as before. A
// press of the mouse takes the drawn focus away: it shows only for the keyboard.
//
// What only a gesture reaches has a key: the context-menu key or Shift+F10 holds a press on the
// focused view as long as a long press takes, Delete deletes the focused item where the screen
// deletes (a row's swipe to delete, an item's own delete), and Alt+Up and Alt+Down move it one
// place in its list. The focus stays on its item when the list is drawn anew (a press that
// changed a row), and when what covered the focused view goes away (a screen, an alert, a
// chooser) it goes back to the control that had it before.
class KeyboardFocus final : public QObject {
    Q_OBJECT

public:
    // Which way Tab goes: Tab, or Shift+Tab.
    enum class Step { Next, Previous };

    // The property that takes a view and what it holds out of the keyboard's order: a second way
    // to what the ring reaches already (a list's letter index).
    static constexpr const char* kOutOfOrder = "keyboardOutOfOrder";
    // The property that makes a view one stop whose content has a keyboard order of its own (a
    // web page): Tab reaching it gives the content the keys, with which it walks its own order,
    // until it tells ownOrderEnded().
    static constexpr const char* kOwnOrder = "keyboardOwnOrder";

    // Listens at the application for the keys that reach a window; once.
    static void install();

    // The view that has the keyboard's focus, or null.
    [[nodiscard]] static View* focusedView();
    // The controls of the window that Tab goes through, in its order.
    [[nodiscard]] static QList<View*> order(Window* window);
    // The content of `view` (of kOwnOrder) passed its last stop (Next) or its first (Previous):
    // the focus goes on from the view to the next control, or to the one before.
    static void ownOrderEnded(View* view, Step step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Way { Up, Down, Left, Right };

    KeyboardFocus();
    static KeyboardFocus& shared();

    bool handleKey(Window* window, QKeyEvent* key);
    // The keys that stand for a gesture; false when the key is none of them.
    bool handleGestureKey(Window* window, QKeyEvent* key);
    void tab(Window* window, Step step);
    void arrow(Window* window, Way way, ulong timestamp);
    void press(Window* window, View* view, ulong timestamp);
    void slide(Slider* slider, bool forward, ulong timestamp);
    // A press held on the view for as long as the long press that would see it takes.
    void hold(Window* window, View* view, ulong timestamp);
    void focus(View* view);
    // Gives the content of a view of kOwnOrder the keys, at its first stop or its last.
    void enter(View* view, Step step);
    // Puts the focus back where it belongs after what had it went: on the same item of a list
    // drawn anew, else on the newest control left under something that has gone. False while that
    // control is still covered (what covered it is on its way out).
    bool settle();
    // The same once the window had its say, again for a while until it holds.
    void settleSoon();
    // The view whose text has the keyboard now (a text field being edited), or null.
    [[nodiscard]] static View* editedView(Window* window);

    QPointer<View> m_focused;
    // The focused view's address, only ever compared: an event of an object being destroyed
    // names it when no cast may touch it any more.
    const QObject* m_focusedAddress = nullptr;
    QMetaObject::Connection m_focusedGone;
    FocusMemory m_memory;
    QPointer<FocusRing> m_ring;
    quint64 m_settleTask = 0;
    int m_settleTries = 0;
    quint64 m_holdTask = 0;
    bool m_pressing = false;
};
