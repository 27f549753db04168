#pragma once

#include "platform/ui/FocusRing.h"

#include <QList>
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
// still leaves it. Keys inside other content (a web page) are left alone, and so is every key while
// nothing has the focus, so Enter on an alert and Escape work as before. A press of the mouse
// takes the drawn focus away: it shows only for the keyboard.
class KeyboardFocus final : public QObject {
    Q_OBJECT

public:
    // Listens at the application for the keys that reach a window; once.
    static void install();

    // The view that has the keyboard's focus, or null.
    [[nodiscard]] static View* focusedView();
    // The controls of the window that Tab goes through, in its order.
    [[nodiscard]] static QList<View*> order(Window* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Step { Next, Previous };
    enum class Way { Up, Down, Left, Right };

    KeyboardFocus();
    static KeyboardFocus& shared();

    bool handleKey(Window* window, QKeyEvent* key);
    void tab(Window* window, Step step);
    void arrow(Window* window, Way way, ulong timestamp);
    void press(Window* window, View* view, ulong timestamp);
    void slide(Slider* slider, bool forward, ulong timestamp);
    void focus(View* view);
    // The view whose text has the keyboard now (a text field being edited), or null.
    [[nodiscard]] static View* editedView(Window* window);

    QPointer<View> m_focused;
    QPointer<FocusRing> m_ring;
    bool m_pressing = false;
};
